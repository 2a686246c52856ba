// Compiles and runs arbitrary source with bounds on instructions and heap, and with
// builtins limited to ones whose work is bounded by their arguments' size: no crash,
// no hang, and the caller's environment put back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/host_board.h"
#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "lang/compile.h"
#include "lang/runner.h"
#include "runtime/state_store.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace lang;

namespace {

bool bounded_builtin(std::string_view name) {
    static constexpr std::string_view kAllowed[] = {
        "len", "str_len", "num_str", "to_number", "str_trim", "str_lower", "str_upper",
        "str_find", "str_slice", "str_starts_with", "str_ends_with", "abs", "sqrt", "sin",
        "cos", "exp", "pow", "log10", "floor", "ceil", "round", "min", "max", "list_new",
        "list_push", "list_get", "list_set", "get_args", "st_get", "st_set", "st_has", "st_add",
        "st_lpush", "st_lget", "st_lset", "st_llen", "st_ldel", "st_lclear", "__vesk_global",
        "__vesk_global_set",
    };
    for (std::string_view a : kAllowed) {
        if (a == name) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        host_console_echo(false);
        kernel_ensure_init();
        return true;
    }();
    (void)started;
    // Printed lines go to the serial log only: scrolling the framebuffer console for
    // each of them made a printing input take seconds.
    console_mirror = false;
    std::string_view src(reinterpret_cast<const char*>(data), size);
    CompileResult compiled = compile_program(src, "");
    if (compiled.ok) {
        std::optional<std::string> error;
        RunRequest rq;
        rq.args = {"fuzz"};
        rq.program = &compiled.program;
        rq.error = &error;
        rq.step_limit = 20000;
        rq.heap_limit = 64u << 20;
        rq.builtin_allowed = bounded_builtin;
        run_main(rq);
        if (!state_store().empty() || !global_table().empty()) __builtin_trap();
    }
    host_console_take();
    return 0;
}
