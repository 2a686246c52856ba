// `selftest vesk-demo`: the image runs the built-in demo through the same runner as
// the host's `vesk demo`, so the two transcripts can be compared.
#include "lang/demo_selftest.h"

#include "kernel/console.h"
#include "kernel/selftest.h"
#include "lang/runner.h"

using namespace kernel;

namespace lang {

namespace {

void run_demo() {
    if (auto error = run_source(demo_source())) {
        console_write(error->data(), error->size());
        console_write("\n");
    }
}

}  // namespace

void register_demo_selftests() {
    selftest_register("vesk-demo", run_demo);
}

}  // namespace lang
