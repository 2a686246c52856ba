// The interpreter: runs an IrProgram function by function, with call by name (program
// functions first, then its own kernel-call and localized names, then the builtins),
// function values, a call-depth limit and one pending error that stops the whole run.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/exec_form.h"
#include "lang/ir.h"
#include "runtime/value.h"

namespace lang {

constexpr uint64_t kMaxCallDepth = 400;

struct Interpreter {
    std::vector<std::string> late_names;
    std::optional<std::string> pending_error;
    const IrProgram* program = nullptr;
    std::map<std::string, uint32_t, std::less<>> function_index;
    std::map<std::string, runtime::Value, std::less<>> literal_cache;
    uint64_t depth = 0;
    uint64_t run_id = 0;                   // tells this run's operand caches from others'
    std::vector<uint64_t> register_counts;  // per function
    // Bounds for runs of untrusted source (the fuzz target); unlimited otherwise.
    uint64_t steps_left = UINT64_MAX;              // instructions still allowed
    // Set by the run context when it refuses an allocation past its heap budget; the
    // run then stops at the next loop head or call.
    const bool* out_of_memory = nullptr;
    // A run from the console: Ctrl-C ends it at the next loop head or call, with the
    // keys looked at every few hundred of those (kernel::key_break_poll), or right
    // after a builtin whose wait it cut short.
    bool interruptible = false;
    uint32_t break_countdown = 1;
    bool (*builtin_allowed)(std::string_view) = nullptr;  // others give none
    // What runs: one execution form per function, and the run's value stack, whose
    // windows are the active calls' register files. The plain walk over the IR stays
    // for tests that compare the two.
    std::vector<ExecFunction> exec;
    ValueStack stack;
    // Callers waiting inside the instruction loop, one per call depth at most.
    std::unique_ptr<ExecFrame[]> frames;
    ExecFrame* frame_top = nullptr;
    bool walk_ir = false;
};

// Prepares a run of program: the function index (a later function of a name wins), the
// register file sizes and the execution forms. The bounds and builtin_allowed are read
// here, so they are set before.
void interp_start(Interpreter& in, const IrProgram& program);
runtime::Value interp_call(Interpreter& in, uint32_t fn, const runtime::Value* args, uint64_t count);
runtime::Value interp_operand(Interpreter& in, const IrOperand& o, const runtime::Value* regs, uint64_t n);
runtime::Value interp_builtin(Interpreter& in, std::string_view name, const runtime::Value* args, uint64_t count);

}  // namespace lang
