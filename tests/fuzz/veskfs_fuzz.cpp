// Corrupted veskfs cards: the mount, the readers and a writer must stay in bounds
// whatever the superblock, index, history, folders and chunk indexes hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/sdcard.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace board;

using namespace veskfs;

namespace {

constexpr uint32_t kBase = 2048;

const HostCardSectors& base_card() {
    static HostCardSectors card = [] {
        host_console_echo(false);
        host_sdcard_attach_memory(kBase + kFsAreaSectors);
        HostCardSectors mbr;
        mbr[0].fill(0);
        mbr[0][510] = 0x55;
        mbr[0][511] = 0xAA;
        host_sdcard_restore(mbr);
        storage_mount();  // formats and writes the default home
        std::vector<uint8_t> big(530000);
        for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<uint8_t>(i * 13 + i / 4096);
        Volume& v = card_volume();
        write_file(v, "data/big.bin", big.data(), big.size());
        write_file(v, "data/mid.bin", big.data(), 9000);
        write_file(v, "data/deep/x/y.txt", reinterpret_cast<const uint8_t*>("leaf"), 4);
        host_console_take();
        return host_sdcard_snapshot();
    }();
    return card;
}

// Lists every folder and reads the first block of every file.
void walk(Volume& v, const std::string& folder, int depth) {
    FolderListing listing;
    read_dir_at(v, listing, folder);
    if (listing.status != ListStatus::read || depth > 8) return;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        std::string path = folder + (folder.empty() ? "" : "/") + std::string(reinterpret_cast<const char*>(e.name), e.name_len);
        if (e.is_folder) {
            walk(v, path, depth + 1);
        } else {
            uint8_t block[kBlockSize];
            read_path_object(v, path, block);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The base card stays shared: copying its thousands of sectors for every input
    // would take most of the run.
    host_sdcard_restore_shared(base_card());
    host_sdcard_power_cycle();
    sd_init();
    // The input is a list of patches: a 3-byte sector offset into the area's used part,
    // a byte offset within the sector, a length, then that many bytes.
    uint32_t used = kDataSector + 8 * 200;
    size_t at = 0;
    while (at + 5 <= size) {
        uint32_t sector = kBase + (uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16) % used;
        size_t offset = data[at + 3] * 2u;
        size_t len = data[at + 4];
        at += 5;
        uint8_t s[512];
        sd_read_blocks(sector, 1, s);
        for (size_t i = 0; i < len && at < size; i++, at++) s[(offset + i) % 512] = data[at];
        sd_rw_block(sector, s, true);
    }
    host_sdcard_power_cycle();
    storage_forget();
    storage_mount();
    Volume& v = card_volume();
    if (v.mounted) {
        // The write goes first: damage a read meets turns the card read-only, and the
        // writer must stay in bounds on whatever it meets itself.
        write_file(v, "data/deep/new.txt", reinterpret_cast<const uint8_t*>("new"), 3);
        walk(v, "", 0);
        read_file_fs(v, "data/mid.bin");
        read_file_fs(v, "home/vesk/Documents/Welcome.txt");
        static uint8_t part[12000];
        read_object_data(v, "data/big.bin", part, sizeof part);
        lookup_path(v, "data/deep/x/y.txt");
    }
    host_console_take();
    return 0;
}
