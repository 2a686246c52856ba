// The image's own check of serial key input: a test sends key bytes while this loop
// presents frames, and the events and typed text are printed for it to compare.
#include "runtime/input_selftest.h"

#include "board/timer.h"
#include "kernel/console.h"
#include "kernel/selftest.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;

namespace runtime {

namespace {

void run_keys_selftest() {
    console_write("gfxkeys ready\n");
    std::string events;
    std::string typed;
    uint64_t freq = board_counter_freq();
    uint64_t start = board_counter();
    bool done = false;
    // Bounded: gives up after ten seconds of counter time.
    while (!done && board_counter() - start < freq * 10) {
        present();
        input_frame();
        for (std::string_view e : run_context().input.key_events) {
            events += events.empty() ? "" : ",";
            events += e;
            if (e == "enter") done = true;
        }
    }
    typed = text_take();
    console_write("gfxkeys events ");
    console_write(events.data(), events.size());
    console_write("\ngfxkeys text ");
    for (char ch : typed) {
        if (ch == '\n') console_write("\\n");
        else if (ch == '\b') console_write("\\b");
        else console_write(&ch, 1);
    }
    console_write("\n");
}

}  // namespace

void register_keys_selftests() {
    selftest_register("gfxkeys", run_keys_selftest);
}

}  // namespace runtime
