// The execution form's instruction loop: threaded dispatch over small instructions,
// operands read in place from the call's window, reference counts touched only for
// words that name an object.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "lang/interp_ops.h"
#include "runtime/builtins.h"
#include "runtime/rt_table.h"
#include "runtime/state_store.h"
#include "runtime/value_object.h"

using namespace runtime;

namespace lang {

namespace {

constexpr uint64_t kLateBit = uint64_t{1} << 31;

// A window word seen as the Value it holds, without touching its count.
const Value& as_value(const uint64_t& w) { return *reinterpret_cast<const Value*>(&w); }
const Value* as_values(const uint64_t* w) { return reinterpret_cast<const Value*>(w); }

// Stores an owned word into a slot, dropping what the slot held.
inline void put(uint64_t* slots, uint32_t d, uint64_t w) {
    uint64_t old = slots[d];
    slots[d] = w;
    word_release(old);
}

inline uint64_t number_result(double r, double x, double y) {
    return r == r ? number_word(double_to_word(r)) : fp_result(r, x, y);
}

// fmod, with whole numbers taking integer division (exact, so the result is identical;
// a zero keeps the sign of the dividend as fmod's does).
inline double remainder_of(double x, double y) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (x > -kExact && x < kExact && y > -kExact && y < kExact) {
        auto xi = static_cast<int64_t>(x), yi = static_cast<int64_t>(y);
        if (static_cast<double>(xi) == x && static_cast<double>(yi) == y && yi != 0) {
            // A 32-bit division is several times quicker where both fit.
            bool narrow = xi == static_cast<int32_t>(xi) && yi == static_cast<int32_t>(yi) && yi != -1;
            int64_t r = narrow ? static_cast<int32_t>(xi) % static_cast<int32_t>(yi) : xi % yi;
            return r != 0 ? static_cast<double>(r) : std::copysign(0.0, x);
        }
    }
    return std::fmod(x, y);
}

inline bool truthy(uint64_t w) {
    if (w == kTrueWord) return true;
    if (w == kFalseWord) return false;
    return value_truthy(as_value(w));
}

// Argument words gathered for a builtin; borrowed from the window, which nothing else
// changes while the builtin runs.
struct Args {
    uint64_t inline_words[8];
    std::unique_ptr<uint64_t[]> heap;
    uint64_t* words = inline_words;
    Args(const uint64_t* slots, const uint32_t* which, uint32_t count) {
        if (count > 8) {
            heap = std::make_unique<uint64_t[]>(count);
            words = heap.get();
        }
        for (uint32_t k = 0; k < count; k++) words[k] = slots[which[k]];
    }
    const Value* values() const { return as_values(words); }
};

bool check_bounds(Interpreter& in) {
    if (in.steps_left-- == 0) interp_set_error(in, "step limit reached");
    if (interp_refused(in)) interp_set_error(in, "out of memory");
    interp_check_break(in);
    return !in.pending_error;
}

Value call_value(Interpreter& in, const uint64_t* slots, const ExecInstr& x, const uint32_t* which) {
    const Value& callee = as_value(slots[x.a]);
    if (!callee.is_func()) {
        interp_set_error(in, "call of a value that is not a function (" + value_to_text(callee) + ")");
        return Value::none();
    }
    uint64_t index = callee.payload() & 0xffffffff;
    if (!(index & kLateBit)) return exec_call(in, static_cast<uint32_t>(index), slots, which, x.n);
    Args args(slots, which, x.n);
    return interp_builtin(in, in.late_names[index & ~kLateBit], args.values(), x.n);
}

uint64_t make_list(const uint64_t* slots, const uint32_t* which, uint32_t count) {
    Value list = list_new();
    for (uint32_t k = 0; k < count; k++) list = list_append(list, as_value(slots[which[k]]));
    return list.release_bits();
}

// Calls of the interpreter's own names, kernel calls and builtins. Inlined into the
// loop: as a call of its own it cost every builtin call about a tenth more.
[[gnu::always_inline]] inline uint64_t call_native(const ExecFunction& f, const ExecInstr& x,
                                                   const uint64_t* slots, const uint32_t* which) {
    Args args(slots, which, x.n);
    switch (x.op) {
    case ExecOp::CallOwn:
        return answer_own(static_cast<OwnName>(x.sub), args.values(), x.n).release_bits();
    case ExecOp::CallKernel: return kernel_call(f.names[x.a], args.values(), x.n).release_bits();
    case ExecOp::CallCore:
        return builtin_core_run(static_cast<int>(x.a), args.values(), x.n).release_bits();
    default: {
        const std::string& name = f.names[x.a];
        return builtin_call(name.data(), name.size(), args.values(), x.n).release_bits();
    }
    }
}

// A builtin resolved when the function was built. Its own scope, inlined: the Args
// must not outlive it into the next instruction's jump.
[[gnu::always_inline]] inline uint64_t call_resolved(const ExecFunction& f, const ExecInstr& x,
                                                     const uint64_t* slots, const uint32_t* which) {
    Args args(slots, which, x.n);
    return builtin_run(f.targets[x.a], args.values(), x.n).release_bits();
}

Value read_global(GlobalRead& g) {
    if (!g.found) g.found = global_lookup(g.name);
    return g.found ? *g.found : Value::none();
}

}  // namespace

namespace {

// Opens a call's window: arguments retained, constants copied in (its registers are
// none already). Null, with the error pending, past the depth limit.
[[gnu::always_inline]] inline uint64_t* enter(Interpreter& in, uint32_t fn, const uint64_t* base,
                                              const uint32_t* which, uint64_t count, StackMark& mark) {
    if (in.depth >= kMaxCallDepth) {
        interp_set_error(in, "call depth over " + std::to_string(kMaxCallDepth) + " in " +
                                 in.program->functions[fn].name + "()");
        return nullptr;
    }
    in.depth++;
    const ExecFunction& f = in.exec[fn];
    uint32_t n = f.registers;
    uint32_t constants = f.window_constant_words;
    uint64_t* S = stack_push(in.stack, n + constants, mark);
    uint64_t given = f.params < count ? f.params : count;
    for (uint64_t k = 0; k < given; k++) {
        uint64_t w = base[which[k]];
        word_retain(w);
        S[k + 1] = w;
    }
    if (constants) memcpy(S + n, f.constants.data(), constants * 8);
    return S;
}

// Releases a call's registers (`owning`, and `plain` that are only cleared) and gives
// its window back with every word none again; the result is S[0]'s reference.
[[gnu::always_inline]] inline uint64_t leave_window(Interpreter& in, const ExecFunction& f, uint64_t* S,
                                                    const StackMark& mark, const uint32_t* owning,
                                                    const uint32_t* owning_end, const uint32_t* plain,
                                                    const uint32_t* plain_end) {
    uint64_t result = S[0];
    S[0] = kNoneWord;
    for (; owning != owning_end; owning++) {
        uint64_t w = S[*owning];
        S[*owning] = kNoneWord;
        word_release(w);
    }
    for (; plain != plain_end; plain++) S[*plain] = kNoneWord;
    if (f.window_constant_words) std::fill_n(S + f.registers, f.window_constant_words, kNoneWord);
    stack_pop(in.stack, S, mark);
    in.depth--;
    return result;
}

}  // namespace

// Calls between program functions stay inside this loop: the caller's place goes on
// the run's frame list and the callee's window opens, so a deep recursion costs no
// native stack and no native call per step.
Value exec_call(Interpreter& in, uint32_t fn, const uint64_t* base, const uint32_t* which,
                uint64_t count) {
    if (in.pending_error) return Value::none();
    // Arguments in a row are arguments picked 0, 1, 2, ...
    uint32_t in_row[8];
    std::unique_ptr<uint32_t[]> in_row_heap;
    if (!which) {
        uint64_t given = std::min<uint64_t>(count, in.exec[fn].params);
        uint32_t* picks = in_row;
        if (given > 8) picks = (in_row_heap = std::make_unique<uint32_t[]>(given)).get();
        for (uint32_t k = 0; k < given; k++) picks[k] = k;
        which = picks;
    }
    StackMark mark;
    uint64_t* S = enter(in, fn, base, which, count, mark);
    if (!S) return Value::none();
    ExecFrame* const floor = in.frame_top;
    ExecFunction* f = &in.exec[fn];
    const uint32_t* arg_slots = f->arg_slots.data();
    const uint64_t* K = f->constants.data();
    const ExecInstr* ip = f->code.data();
    uint64_t result;

    static const void* const kLabels[] = {
        &&add, &&sub, &&mul, &&div, &&rem, &&eq, &&ne, &&lt, &&gt, &&le, &&ge, &&and_, &&or_,
        &&jump_eq, &&jump_ne, &&jump_lt, &&jump_gt, &&jump_le, &&jump_ge,
        &&move, &&set_none, &&unary, &&index, &&index_store, &&list, &&asm_,
        &&call_program, &&call_own, &&call_kernel, &&call_core, &&call_builtin, &&call_none,
        &&call_value, &&global, &&jump, &&branch, &&ret, &&return_move, &&check, &&check_heap,
        &&add_k, &&sub_k, &&mul_k, &&div_k, &&rem_k, &&eq_k, &&ne_k, &&lt_k, &&gt_k, &&le_k, &&ge_k,
        &&jump_eq_k, &&jump_ne_k, &&jump_lt_k, &&jump_gt_k, &&jump_le_k, &&jump_ge_k, &&call_target,
        &&list_push,
    };
    static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == static_cast<size_t>(ExecOp::ListPush) + 1);
    // Each handler ends by going straight to the next instruction's handler.
#define VESK_NEXT goto* kLabels[static_cast<uint8_t>((++ip)->op)]
#define VESK_GOTO(pc) goto* kLabels[static_cast<uint8_t>((ip = f->code.data() + (pc))->op)]
    goto* kLabels[static_cast<uint8_t>(ip->op)];

#define VESK_ARITH(label, Y, op_code, expr)                                           \
    label: {                                                                          \
        uint64_t xw = S[ip->a], yw = Y[ip->b];                                        \
        if (word_is_number(xw) && word_is_number(yw)) {                               \
            double x = word_to_double(xw), y = word_to_double(yw);                    \
            put(S, ip->d, number_result(expr, x, y));                                 \
        } else if (op_code == 0 && (word_tag(xw) == TAG_STRING || word_tag(yw) == TAG_STRING)) { \
            put(S, ip->d, string_concat(as_value(xw), as_value(yw)).release_bits());  \
        } else {                                                                      \
            put(S, ip->d, interp_binary(op_code, as_value(xw), as_value(yw)).release_bits()); \
        }                                                                             \
        VESK_NEXT;                                                                    \
    }
// Each operator twice: b a window slot, and b a constant.
#define VESK_ARITH_BOTH(name, op_code, expr) \
    VESK_ARITH(name, S, op_code, expr)       \
    VESK_ARITH(name##_k, K, op_code, expr)
    VESK_ARITH_BOTH(add, 0, x + y)
    VESK_ARITH_BOTH(sub, 1, x - y)
    VESK_ARITH_BOTH(mul, 2, x * y)
    VESK_ARITH_BOTH(div, 3, x / y)
    VESK_ARITH_BOTH(rem, 4, remainder_of(x, y))
#undef VESK_ARITH_BOTH
#undef VESK_ARITH
#define VESK_COMPARE(label, jump_label, Y, op_code, expr)                                     \
    label: {                                                                                  \
        uint64_t xw = S[ip->a], yw = Y[ip->b];                                                \
        if (word_is_number(xw) && word_is_number(yw)) {                                       \
            double x = word_to_double(xw), y = word_to_double(yw);                            \
            put(S, ip->d, (expr) ? kTrueWord : kFalseWord);                                   \
        } else {                                                                              \
            put(S, ip->d, interp_binary(op_code, as_value(xw), as_value(yw)).release_bits()); \
        }                                                                                     \
        VESK_NEXT;                                                                            \
    }                                                                                         \
    jump_label: {                                                                             \
        uint64_t xw = S[ip->a], yw = Y[ip->b];                                                \
        bool t;                                                                               \
        if (word_is_number(xw) && word_is_number(yw)) {                                      \
            double x = word_to_double(xw), y = word_to_double(yw);                            \
            t = (expr);                                                                       \
        } else {                                                                              \
            t = interp_binary(op_code, as_value(xw), as_value(yw)).is_true();                 \
        }                                                                                     \
        VESK_GOTO(t ? ip->d : ip->e);                                                         \
    }
#define VESK_COMPARE_BOTH(name, op_code, expr)               \
    VESK_COMPARE(name, jump_##name, S, op_code, expr)        \
    VESK_COMPARE(name##_k, jump_##name##_k, K, op_code, expr)
    VESK_COMPARE_BOTH(eq, 5, x == y)
    VESK_COMPARE_BOTH(ne, 6, x != y)
    VESK_COMPARE_BOTH(lt, 7, x < y)
    VESK_COMPARE_BOTH(gt, 8, x > y)
    VESK_COMPARE_BOTH(le, 9, x <= y)
    VESK_COMPARE_BOTH(ge, 10, x >= y)
#undef VESK_COMPARE_BOTH
#undef VESK_COMPARE
and_:
or_:
    put(S, ip->d, interp_binary(static_cast<uint8_t>(ip->op), as_value(S[ip->a]), as_value(S[ip->b])).release_bits());
    VESK_NEXT;
move: {
    uint64_t w = S[ip->a];
    word_retain(w);
    put(S, ip->d, w);
    VESK_NEXT;
}
set_none:
    put(S, ip->d, kNoneWord);
    VESK_NEXT;
unary:
    put(S, ip->d, interp_unary(ip->sub, as_value(S[ip->a])).release_bits());
    VESK_NEXT;
index: {
    // A list and a whole number within it: the item's word, read here. Everything else
    // (fractions, negatives, NaN, out of range, strings) takes the general rule.
    uint64_t lw = S[ip->a], iw = S[ip->b];
    if (word_tag(lw) == TAG_LIST && word_payload(lw) != 0 && word_is_number(iw)) {
        const auto* cell = reinterpret_cast<const ListCell*>(static_cast<uintptr_t>(word_payload(lw)));
        double x = word_to_double(iw);
        if (x >= 0 && x < static_cast<double>(cell->visible)) {
            auto slot = static_cast<uint64_t>(x);
            if (static_cast<double>(slot) == x) {
                uint64_t w = cell->vector->items[slot].bits();
                word_retain(w);
                put(S, ip->d, w);
                VESK_NEXT;
            }
        }
    }
    put(S, ip->d, rt_index(lw, iw));
    VESK_NEXT;
}
index_store:
    index_store(as_value(S[ip->a]), as_value(S[ip->b]), as_value(S[ip->e]));
    VESK_NEXT;
list:
    put(S, ip->d, make_list(S, arg_slots + ip->e, ip->n));
    VESK_NEXT;
asm_:
    builtin_not_implemented(kAsmRefused.data(), kAsmRefused.size());
    put(S, ip->d, kNoneWord);
    VESK_NEXT;
call_program:
    fn = ip->a;
call_fn: {
    // What a nested exec_call would do: nothing once an error is pending.
    if (in.pending_error) {
        put(S, ip->d, kNoneWord);
        goto leave;
    }
    StackMark callee_mark;
    uint64_t* callee = enter(in, fn, S, arg_slots + ip->e, ip->n, callee_mark);
    if (!callee) {
        put(S, ip->d, kNoneWord);
        goto leave;
    }
    *in.frame_top++ = ExecFrame{ip, S, f, mark};  // depth-bounded: enter checked
    S = callee;
    mark = callee_mark;
    f = &in.exec[fn];
    arg_slots = f->arg_slots.data();
    K = f->constants.data();
    ip = f->code.data();
    goto* kLabels[static_cast<uint8_t>(ip->op)];
}
call_own:
call_kernel:
call_core:
call_builtin:
    if (interp_refused(in)) goto check_heap;
    put(S, ip->d, call_native(*f, *ip, S, arg_slots + ip->e));
    if (interp_break_after_builtin(in)) goto leave;
    VESK_NEXT;
call_target:
    if (interp_refused(in)) goto check_heap;
    put(S, ip->d, call_resolved(*f, *ip, S, arg_slots + ip->e));
    if (interp_break_after_builtin(in)) goto leave;
    VESK_NEXT;
call_none:
    put(S, ip->d, kNoneWord);
    VESK_NEXT;
list_push: {
    // `xs = list_push(xs, v)` grows xs itself when no other name holds it: the old list
    // would be dropped by this very write.
    const uint32_t* which = arg_slots + ip->e;
    if (ip->d == which[0] && list_push_in_place(S[which[0]], S[which[1]])) VESK_NEXT;
    put(S, ip->d, list_append(as_value(S[which[0]]), as_value(S[which[1]])).release_bits());
    VESK_NEXT;
}
call_value: {
    const Value& callee = as_value(S[ip->a]);
    if (callee.is_func() && !((callee.payload() & 0xffffffff) & kLateBit)) {
        fn = static_cast<uint32_t>(callee.payload() & 0xffffffff);
        goto call_fn;
    }
    if (interp_refused(in)) goto check_heap;
    put(S, ip->d, call_value(in, S, *ip, arg_slots + ip->e).release_bits());
    if (in.pending_error) goto leave;
    VESK_NEXT;
}
global:
    put(S, ip->d, read_global(f->globals[ip->a]).release_bits());
    VESK_NEXT;
jump:
    VESK_GOTO(ip->d);
branch:
    VESK_GOTO(truthy(S[ip->a]) ? ip->d : ip->e);
return_move: {
    uint64_t w = S[ip->a];
    word_retain(w);
    put(S, 0, w);
    goto ret;
}
check:
    if (!check_bounds(in)) goto leave;
    VESK_NEXT;
check_heap:
    if (interp_refused(in)) {
        interp_set_error(in, "out of memory");
        goto leave;
    }
    interp_check_break(in);
    if (in.pending_error) goto leave;
    VESK_NEXT;
ret:
    // A return clears what the ways to it may have written; any other way out, all.
    if (f->clears_per_return) {
        const uint32_t* owning = f->clears.data() + ip->e;
        const uint32_t* plain = owning + ip->b;
        result = leave_window(in, *f, S, mark, owning, plain, plain, plain + ip->n);
        goto left;
    }
leave:
    result = leave_window(in, *f, S, mark, f->owning.data(), f->owning.data() + f->owning.size(),
                          f->plain.data(), f->plain.data() + f->plain.size());
left:
    if (in.frame_top == floor) return Value::adopt(result);
    {
        const ExecFrame& caller = *--in.frame_top;
        ip = caller.ip;
        S = caller.S;
        f = caller.f;
        mark = caller.mark;
    }
    arg_slots = f->arg_slots.data();
    K = f->constants.data();
    put(S, ip->d, result);
    if (in.pending_error) goto leave;
    VESK_NEXT;
#undef VESK_NEXT
#undef VESK_GOTO
}

}  // namespace lang
