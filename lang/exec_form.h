// The execution form: what the interpreter actually runs, built once per run from each
// IrFunction. Instructions are small and fixed-size, operands are slot numbers into the
// call's window (registers first, then the function's constants as ready words), names
// are resolved to what they call, and the lowering's Move pairs, declarations and
// compare-then-branch sequences are folded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"

struct Interpreter;
struct IrFunction;

enum class ExecOp : uint8_t {
    // The two-operand operators, in the order of their operator codes.
    Add, Sub, Mul, Div, Rem, Eq, Ne, Lt, Gt, Le, Ge, And, Or,
    // A compare whose result only decides a branch, in the order of Eq..Ge.
    JumpEq, JumpNe, JumpLt, JumpGt, JumpLe, JumpGe,
    Move, SetNone, Unary, Index, IndexStore, List, Asm,
    CallProgram,  // a: function index
    CallOwn,      // sub: the interpreter's own name
    CallKernel,   // a: name
    CallCore,     // a: core builtin id
    CallBuiltin,  // a: name
    CallNone,     // a builtin this run may not call
    CallValue,    // a: slot of the callee
    Global,       // a: global read
    Jump, Branch, Return,
    Check,        // bounded runs: steps and heap after each instruction
};

struct ExecInstr {
    ExecOp op;
    uint8_t sub = 0;  // Unary operator; CallOwn: which name
    uint32_t d = 0;   // destination slot; jumps: the target when true
    uint32_t a = 0, b = 0;
    uint32_t e = 0;   // calls and lists: first entry in arg_slots; jumps: the target when false;
                      // IndexStore: the item slot
    uint32_t n = 0;   // calls and lists: argument count
};

struct GlobalRead {
    std::string name;
    const Value* found = nullptr;  // the table entry once it exists; entries are never removed
};

struct ExecFunction {
    std::vector<ExecInstr> code;
    std::vector<uint64_t> constants;  // slots registers..registers+constants.size()-1
    std::vector<uint32_t> arg_slots;
    std::vector<std::string> names;
    std::vector<GlobalRead> globals;
    uint32_t registers = 0;
    uint32_t params = 0;  // argument registers, 1..params
};

// One stack of value words per run, in chunks that never move: each active call's
// registers and constants are a window on it.
struct ValueStack {
    std::vector<std::unique_ptr<uint64_t[]>> chunks;
    std::vector<uint64_t> sizes;
    size_t chunk = 0;   // the chunk in use
    uint64_t used = 0;  // words of it in use
};

struct StackMark {
    size_t chunk;
    uint64_t used;
};

// Moves on to a chunk with room for `words` and gives the window at its start.
uint64_t* stack_push_chunk(ValueStack& s, uint64_t words);

// A window of `words` words; `mark` is what stack_pop needs to give it back.
inline uint64_t* stack_push(ValueStack& s, uint64_t words, StackMark& mark) {
    mark = {s.chunk, s.used};
    if (s.chunks.empty() || s.used + words > s.sizes[s.chunk]) return stack_push_chunk(s, words);
    uint64_t* window = s.chunks[s.chunk].get() + s.used;
    s.used += words;
    return window;
}
inline void stack_pop(ValueStack& s, const StackMark& mark) {
    s.chunk = mark.chunk;
    s.used = mark.used;
}

// Builds the execution form of f for this run (literals, function values and names are
// resolved through `in`).
ExecFunction build_exec_function(Interpreter& in, const IrFunction& f);
