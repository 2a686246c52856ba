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

#include "runtime/builtins.h"
#include "runtime/value.h"

namespace lang {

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
    ReturnMove,   // a: the slot whose value the call returns
    Check,        // bounded runs: steps and heap after each instruction
    CheckHeap,    // runs with a heap budget: at function entry and loop heads
    // Add..Ge and the compare-branches with b a constant: b indexes the constants.
    AddK, SubK, MulK, DivK, RemK, EqK, NeK, LtK, GtK, LeK, GeK,
    JumpEqK, JumpNeK, JumpLtK, JumpGtK, JumpLeK, JumpGeK,
    CallTarget,   // a: a builtin resolved at build time, in targets
    ListPush,     // list_push(list, item): its two arguments in arg_slots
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
    const runtime::Value* found = nullptr;  // the table entry once it exists; entries are never removed
};

struct ExecFunction {
    std::vector<ExecInstr> code;
    std::vector<uint64_t> constants;  // slots registers..registers+constants.size()-1
    std::vector<uint32_t> arg_slots;
    std::vector<std::string> names;
    std::vector<GlobalRead> globals;
    std::vector<runtime::BuiltinTarget> targets;
    uint32_t registers = 0;
    uint32_t params = 0;  // argument registers, 1..params
    // Registers past 0 that the code or the arguments write: those that may come to
    // hold an object, and those that only ever hold numbers, booleans or none. A
    // register in neither stays none.
    std::vector<uint32_t> owning, plain;
    // With clears_per_return, each Return and ReturnMove clears only clears[e..e+b)
    // (released) and clears[e+b..e+b+n) (plain): the registers a way to it may have
    // written. A run that stops elsewhere (an error, a limit) clears owning and plain.
    std::vector<uint32_t> clears;
    bool clears_per_return = false;
    // The constants a call copies into its window, after the registers: all of them
    // when any instruction reads one from there, else none.
    uint32_t window_constant_words = 0;
};

// One stack of value words per run, in chunks that never move: each active call's
// registers and constants are a window on it. Words outside every window are none, so
// a new window's registers start as none without being written.
struct ValueStack {
    std::vector<std::unique_ptr<uint64_t[]>> chunks;
    std::vector<uint64_t> sizes;
    // Per chunk: the top of the chunk before it when a window moved on to this one,
    // where that chunk's top goes back to when the window is given back.
    std::vector<uint64_t*> resume;
    size_t chunk = 0;          // the chunk in use
    uint64_t* top = nullptr;   // its first free word
    uint64_t* limit = nullptr; // its end
};

// The chunk in use when a window was asked for: a window in that same chunk gives back
// the words from its own start, one at the start of a later chunk goes back to it.
struct StackMark {
    size_t chunk;
};

// Moves on to a chunk with room for `words` and gives the window at its start.
uint64_t* stack_push_chunk(ValueStack& s, uint64_t words);

// A window of `words` words; `mark` is what stack_pop needs to give it back.
inline uint64_t* stack_push(ValueStack& s, uint64_t words, StackMark& mark) {
    mark = {s.chunk};
    if (static_cast<uint64_t>(s.limit - s.top) < words) return stack_push_chunk(s, words);
    uint64_t* window = s.top;
    s.top += words;
    return window;
}
// Gives the window back; the caller has set its words to none again.
inline void stack_pop(ValueStack& s, uint64_t* window, const StackMark& mark) {
    if (mark.chunk != s.chunk) {
        s.top = s.resume[s.chunk];
        s.chunk = mark.chunk;
        s.limit = s.chunks[mark.chunk].get() + s.sizes[mark.chunk];
        return;
    }
    s.top = window;
}

// A program call waiting for its callee to return: the call instruction, the caller's
// window and function, and what stack_pop gives back when the caller returns.
struct ExecFrame {
    const ExecInstr* ip;
    uint64_t* S;
    ExecFunction* f;
    StackMark mark;
};

// Builds the execution form of f for this run (literals, function values and names are
// resolved through `in`).
ExecFunction build_exec_function(Interpreter& in, const IrFunction& f);

}  // namespace lang
