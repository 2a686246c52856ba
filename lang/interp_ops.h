// Pieces of the interpreter shared by its two instruction loops: the execution form's
// (what runs) and the plain walk over the IR (kept so tests can compare the two).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/key_input.h"
#include "lang/interp.h"

namespace lang {

enum class OwnName : uint8_t {
    None, Print, Sin, Cos, Floor, Ceil, Sqrt, Abs, Round, Time, ListNew, ListPush, ListGet, ListSet,
};

OwnName own_name(std::string_view name);
uint64_t own_min_args(OwnName n);
runtime::Value answer_own(OwnName n, const runtime::Value* args, uint64_t count);
bool is_kernel_call(std::string_view name);
runtime::Value kernel_call(std::string_view name, const runtime::Value* args, uint64_t count);
runtime::Value interp_binary(uint8_t op, const runtime::Value& a, const runtime::Value& b);
runtime::Value interp_unary(uint8_t op, const runtime::Value& v);
void interp_set_error(Interpreter& in, std::string text);
// Loop heads and calls of a console run: every kBreakEvery of them, whether Ctrl-C was
// typed; the run then ends with "interrupted".
constexpr uint32_t kBreakEvery = 256;
void interp_poll_break(Interpreter& in);
// Inline: every call of a console run passes here, and all but one in kBreakEvery
// only count down.
inline void interp_check_break(Interpreter& in) {
    if (in.interruptible && --in.break_countdown == 0) interp_poll_break(in);
}
// After a builtin, which may have waited (sleep, a fetch, a dialog) and cut its wait
// short on Ctrl-C: true when the run ends there, before the program does anything more.
// Asked after every call, so the common answer is one load of the kernel's flag.
inline bool interp_break_after_builtin(Interpreter& in) {
    if (!kernel::key_break_pending() || !in.interruptible) [[likely]] return false;
    interp_poll_break(in);
    return in.pending_error.has_value();
}
// Whether the run's heap budget refused an allocation. A refused value is none: no
// builtin is called after that, so nothing acts on it before the run ends.
inline bool interp_refused(const Interpreter& in) { return in.out_of_memory && *in.out_of_memory; }
// The register file length of f: its highest register named + 1, at least P + 1 + locals.
uint64_t register_count(const IrFunction& f);
// A call of program function fn through the execution form; argument k is
// base[slots[k]], or base[k] when slots is null.
runtime::Value exec_call(Interpreter& in, uint32_t fn, const uint64_t* base, const uint32_t* slots,
                uint64_t count);

constexpr std::string_view kAsmRefused = "asm (inline assembly is compiled, not interpreted)";

}  // namespace lang
