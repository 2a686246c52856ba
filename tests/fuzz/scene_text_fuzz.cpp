// The scene text reader against arbitrary text: it never faults, and the scene it reads
// writes a text that reads back to the same scene (the same text again), so opening and
// saving a file changes it at most once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/utf8.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/rt_scene.h"
#include "runtime/run_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (kernel::kernel_ensure_init(), board::host_console_echo(false), true);
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!base::utf8_valid(text)) return 0;  // files are read only as UTF-8
    runtime::RunContext run;  // a fresh store, dropped whole with its scene
    runtime::RunContextScope scope(run);
    rt::sc_load_text("fuzz.vscene", text);
    std::string written = rt::sc_serialize();
    rt::sc_load_text("fuzz.vscene", written);
    if (rt::sc_serialize() != written) abort();
    return 0;
}
