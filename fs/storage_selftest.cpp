// Self-tests of the image's storage, run over the serial port by the end-to-end tests:
// "selftest sd" mounts the card and prints its whole tree (the same lines as the host
// tool's "tree"), "selftest sdwrite" writes files for the host tool to read back.
#include "fs/storage_selftest.h"

#include <vector>

#include "fs/fs_tree.h"
#include "fs/veskfs.h"
#include "kernel/console.h"
#include "kernel/selftest.h"

using namespace kernel;

namespace veskfs {
namespace {

void run_sd() {
    storage_mount();
    Volume& card = card_volume();
    if (!card.mounted) return;
    console_write("tree:\n");
    console_write(fs_tree_text(card, "").c_str());
    console_write("end of tree\n");
}

void run_sdwrite() {
    storage_mount();
    const char note[] = "written in the image\n";
    std::vector<uint8_t> pattern(10000);
    for (size_t i = 0; i < pattern.size(); i++) pattern[i] = static_cast<uint8_t>(i * 31 + i / 251);
    Volume& card = card_volume();
    auto* text = reinterpret_cast<const uint8_t*>(note);
    bool ok = write_file(card, "home/vesk/Documents/from-image.txt", text, sizeof note - 1) == Status::ok &&
              write_file(card, "home/vesk/Documents/pattern.bin", pattern.data(), pattern.size()) == Status::ok;
    console_write(ok ? "sdwrite: ok\n" : "sdwrite: failed\n");
}

}  // namespace

void register_storage_selftests() {
    selftest_register("sd", run_sd);
    selftest_register("sdwrite", run_sdwrite);
}

}  // namespace veskfs
