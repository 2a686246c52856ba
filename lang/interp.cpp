/*
 * Runs IR programs. A run is prepared once, then each call goes either to the execution form's
 * loop or, with `walk_ir` set, through a plain walk over the IR blocks; both share the operators,
 * own names and kernel calls defined here. interp_start must come first, because operands keep
 * resolved words that count only under the current run id. Errors are not thrown: the first is
 * kept in `pending_error`, and the code between calls and instructions looks there and unwinds.
 */
#include "lang/interp.h"

#include "lang/interp_ops.h"

#include <cmath>
#include <memory>

#include "kernel/console.h"
#include "kernel/key_input.h"
#include "lang/ast.h"
#include "runtime/builtins.h"
#include "runtime/name_table.h"
#include "runtime/rt_table.h"

using namespace kernel;
using namespace runtime;

namespace lang {

namespace {

// Each start takes a fresh id, so words that operands cached under an earlier run no longer match
// and are resolved again.
uint64_t g_next_run_id = 1;

// Set in a function value's index when the rest indexes `late_names` instead of the program's
// functions: 0x80000002 is late_names[2]. The instruction loop tests the same bit, so the two
// constants must stay equal.
constexpr uint64_t kLateBit = uint64_t{1} << 31;

// The payload is a plain index with no object behind it, which is why interp_operand can adopt the
// same cached word again and again.
Value func_value(uint64_t index) { return Value::adopt(value_word(TAG_FUNC, index)); }

// One past the register number, so register 4 asks for 5 slots. Other operands give 0, which never
// raises the maximum in register_count.
uint64_t operand_register_bound(const IrOperand& o) {
    bool reg = o.kind == OperandKind::Register || o.kind == OperandKind::RegisterAlt;
    return reg ? o.reg + 1 : 0;
}

}  // namespace

// The first error wins: code that runs on before the next look at `pending_error` cannot replace
// it.
void interp_set_error(Interpreter& in, std::string text) {
    if (in.pending_error) return;
    // After a refused allocation, what went wrong next is only its consequence.
    if (in.out_of_memory && *in.out_of_memory) text = "out of memory";
    in.pending_error = std::move(text);
}

// The countdown is refilled whether or not a break was seen. A break becomes an ordinary pending
// error, so calls unwind from it as from any other.
void interp_poll_break(Interpreter& in) {
    in.break_countdown = kBreakEvery;
    if (kernel::key_break_poll()) interp_set_error(in, "interrupted");
}

// Slot 0 holds the result, parameters follow from 1, then the locals; anything the code names
// beyond that raises the count. Two parameters and one local give 4, and an instruction writing
// register 9 makes it 10. The result is at least 1, which walk_call relies on when it returns
// register 0.
uint64_t register_count(const IrFunction& f) {
    uint64_t n = f.param_count + 1 + f.locals.size();
    auto see = [&](uint64_t bound) { n = std::max(n, bound); };
    for (const IrBlock& b : f.blocks) {
        for (const IrInstr& i : b.instrs) {
            // `dest` counts only for opcodes below 22, the same limit run_instr uses when it
            // writes none for an opcode it has no case for. Change both together.
            if (static_cast<uint8_t>(i.opcode) < 22) see(i.dest + 1);
            see(operand_register_bound(i.a));
            see(operand_register_bound(i.b));
            see(operand_register_bound(i.c));
            for (const IrOperand& o : i.args) see(operand_register_bound(o));
        }
        if (b.term.kind == IrTerminator::Branch) see(operand_register_bound(b.term.cond));
    }
    return n;
}

// ---- names the interpreter answers itself ----

namespace {

// Several spellings share one id, and sorted_names orders them, so entries may be added anywhere.
// The array size must grow with them: too small does not compile, too large leaves blank entries
// in the table.
constexpr auto kOwnNames = sorted_names<OwnName>(std::array<NameEntry<OwnName>, 39>{{
    {"print", OwnName::Print}, {"println", OwnName::Print}, {"印", OwnName::Print},
    {"打印", OwnName::Print}, {"印刷", OwnName::Print}, {"출력", OwnName::Print},
    {"พิมพ์", OwnName::Print}, {"sin", OwnName::Sin}, {"cos", OwnName::Cos},
    {"floor", OwnName::Floor}, {"ceil", OwnName::Ceil}, {"sqrt", OwnName::Sqrt},
    {"abs", OwnName::Abs}, {"round", OwnName::Round}, {"time_now", OwnName::Time},
    {"当前时间", OwnName::Time}, {"経過時間", OwnName::Time}, {"현재시간", OwnName::Time},
    {"เวลาปัจจุบัน", OwnName::Time}, {"list_new", OwnName::ListNew},
    {"새목록", OwnName::ListNew}, {"新建列表", OwnName::ListNew}, {"新規リスト", OwnName::ListNew},
    {"รายการใหม่", OwnName::ListNew}, {"list_push", OwnName::ListPush},
    {"列表添加", OwnName::ListPush}, {"목록추가", OwnName::ListPush},
    {"リスト追加", OwnName::ListPush}, {"เพิ่มรายการ", OwnName::ListPush},
    {"list_get", OwnName::ListGet}, {"取元素", OwnName::ListGet}, {"要素取得", OwnName::ListGet},
    {"요소가져오기", OwnName::ListGet}, {"รับรายการ", OwnName::ListGet},
    {"list_set", OwnName::ListSet}, {"设元素", OwnName::ListSet}, {"要素設定", OwnName::ListSet},
    {"요소설정", OwnName::ListSet}, {"ตั้งรายการ", OwnName::ListSet},
}});

}  // namespace

OwnName own_name(std::string_view name) {
    const NameEntry<OwnName>* e = find_name(kOwnNames, name.data(), name.size());
    return e ? e->id : OwnName::None;
}

// answer_own reads the list operations' arguments without looking at `count`, so a caller has to
// compare against this first.
uint64_t own_min_args(OwnName n) {
    switch (n) {
    case OwnName::ListPush:
    case OwnName::ListGet: return 2;
    case OwnName::ListSet: return 3;
    default: return 0;
    }
}

namespace {

// Keeps the fraction: 1500000 microseconds give 1.5.
double seconds_since_boot() { return static_cast<double>(uptime_us()) / 1000000.0; }

// No argument gives none, a first argument that is not a number comes back unchanged, and further
// arguments are ignored.
Value math1(OwnName n, const Value* args, uint64_t count) {
    if (count == 0) return Value::none();
    if (!args[0].is_number()) return args[0];
    double x = args[0].as_number();
    double r = 0;
    switch (n) {
    case OwnName::Sin: r = std::sin(x); break;
    case OwnName::Cos: r = std::cos(x); break;
    case OwnName::Floor: r = std::floor(x); break;
    case OwnName::Ceil: r = std::ceil(x); break;
    case OwnName::Sqrt: r = std::sqrt(x); break;
    case OwnName::Abs: r = std::fabs(x); break;
    // Round shares the default, so a new own name without a case here or in answer_own would end
    // up rounding. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    default: r = std::round(x); break;
    }
    // fp_result takes two operands; a one-operand function passes its input as both.
    return Value::adopt(fp_result(r, x, x));
}

}  // namespace

// Needs at least own_min_args(n) arguments. The maths names check `count` themselves in math1.
Value answer_own(OwnName n, const Value* args, uint64_t count) {
    switch (n) {
    case OwnName::Print: return print_line(args, count);
    case OwnName::Time: return Value::number(seconds_since_boot());
    case OwnName::ListNew: return list_new();
    case OwnName::ListPush: return list_append(args[0], args[1]);
    case OwnName::ListGet: return Value::adopt(rt_index(args[0].bits(), args[1].bits()));
    case OwnName::ListSet: return index_store(args[0], args[1], args[2]);
    default: return math1(n, args, count);
    }
}

// The prefix alone decides, so an unknown name with it still goes to kernel_call and is reported
// there as not implemented instead of being tried as a builtin.
bool is_kernel_call(std::string_view name) {
    return name.starts_with("vesk_kernel_") || name.starts_with("vesk_sys_");
}

Value kernel_call(std::string_view name, const Value* args, uint64_t count) {
    if (name == "vesk_kernel_init" || name == "vesk_kernel_halt") return Value::number(0);
    if (name == "vesk_kernel_uptime_ms") {
        // Whole-number division drops the started millisecond: 1999 microseconds give 1.
        return Value::number(static_cast<double>(uptime_us() / 1000));
    }
    if (name == "vesk_kernel_serial_write" || name == "vesk_kernel_vga_write_str" ||
        name == "vesk_kernel_console_write") {
        // Only the first argument is written. A missing one or one that is not a string writes
        // nothing, and the call still answers 0.
        if (count > 0 && args[0].is_string()) {
            std::string_view bytes = string_bytes(args[0]);
            console_write(bytes.data(), bytes.size());
        }
        return Value::number(0);
    }
    builtin_not_implemented(name.data(), name.size());
    return Value::none();
}

namespace {

// What a name called by name reaches; resolved once per run and kept in the operand.
enum class Target : uint8_t { Program = 1, Kernel, Own, Builtin };

// Packs the Target kind into the high 32 bits and a function index or OwnName into the low ones:
// program function 5 becomes 0x100000005. The literal kinds must match the enum. The order of the
// tests is the precedence, so a program's own function hides a kernel call, own name or builtin of
// the same name.
uint64_t resolve_target(Interpreter& in, std::string_view name) {
    auto f = in.function_index.find(name);
    if (f != in.function_index.end()) return (uint64_t{1} << 32) | f->second;
    if (is_kernel_call(name)) return uint64_t{2} << 32;
    OwnName own = own_name(name);
    if (own != OwnName::None) return (uint64_t{3} << 32) | static_cast<uint64_t>(own);
    return uint64_t{4} << 32;
}

Value call_target(Interpreter& in, uint64_t target, std::string_view name, const Value* args,
                  uint64_t count) {
    auto low = static_cast<uint32_t>(target);
    switch (static_cast<Target>(target >> 32)) {
    case Target::Program: return interp_call(in, low, args, count);
    case Target::Kernel: return kernel_call(name, args, count);
    case Target::Own: {
        auto own = static_cast<OwnName>(low);
        // Too few arguments is no error here: list_get with one argument leaves the switch and is
        // tried as a builtin.
        if (count >= own_min_args(own)) return answer_own(own, args, count);
        break;
    }
    default: break;
    }
    // The filter covers only what reaches the builtins; program functions, kernel calls and own
    // names have returned by now. A refused name quietly gives none.
    if (in.builtin_allowed && !in.builtin_allowed(name)) return Value::none();
    Value result = builtin_call(name.data(), name.size(), args, count);
    interp_break_after_builtin(in);
    return result;
}

Value call_by_name(Interpreter& in, const IrOperand& callee, const Value* args, uint64_t count) {
    // Function indexes belong to one program, so the packed target is good for one run only.
    // interp_operand keeps a function word in this same field under the same run id, so within a
    // run an operand must be resolved by one of the two, not both.
    if (callee.run_id != in.run_id) {
        callee.cached = resolve_target(in, callee.text);
        callee.run_id = in.run_id;
    }
    return call_target(in, callee.cached, callee.text, args, count);
}

bool truthy_number(double d) { return d != 0; }  // NaN counts as nonzero

}  // namespace

// Two numbers are settled in the first switch and any other pair in the second. An operator code
// outside the enum gives none.
Value interp_binary(uint8_t op, const Value& a, const Value& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.as_number(), y = b.as_number();
        switch (static_cast<BinOpKind>(op)) {
        case BinOpKind::Add: return Value::adopt(fp_result(x + y, x, y));
        case BinOpKind::Sub: return Value::adopt(fp_result(x - y, x, y));
        case BinOpKind::Mul: return Value::adopt(fp_result(x * y, x, y));
        case BinOpKind::Div: return Value::adopt(fp_result(x / y, x, y));
        case BinOpKind::Rem: return Value::adopt(fp_result(std::fmod(x, y), x, y));
        case BinOpKind::Eq: return Value::boolean(x == y);
        case BinOpKind::Ne: return Value::boolean(x != y);
        case BinOpKind::Lt: return Value::boolean(x < y);
        case BinOpKind::Gt: return Value::boolean(x > y);
        case BinOpKind::Le: return Value::boolean(x <= y);
        case BinOpKind::Ge: return Value::boolean(x >= y);
        // Both operands are already values here, so And and Or skip no evaluation, and they give a
        // boolean, not one of the operands.
        case BinOpKind::And: return Value::boolean(truthy_number(x) && truthy_number(y));
        case BinOpKind::Or: return Value::boolean(truthy_number(x) || truthy_number(y));
        }
        return Value::none();
    }
    switch (static_cast<BinOpKind>(op)) {
    case BinOpKind::Add:
        // One string is enough to join the two; with no string, and not two numbers, the sum is
        // none.
        return a.is_string() || b.is_string() ? string_concat(a, b) : Value::none();
    case BinOpKind::Sub: return Value::adopt(rt_sub(a.bits(), b.bits()));
    case BinOpKind::Mul: return Value::adopt(rt_mul(a.bits(), b.bits()));
    case BinOpKind::Div: return Value::adopt(rt_div(a.bits(), b.bits()));
    case BinOpKind::Rem: return Value::adopt(rt_mod(a.bits(), b.bits()));
    case BinOpKind::Lt: return Value::adopt(rt_lt(a.bits(), b.bits()));
    case BinOpKind::Gt: return Value::adopt(rt_gt(a.bits(), b.bits()));
    case BinOpKind::Le: return Value::adopt(rt_le(a.bits(), b.bits()));
    case BinOpKind::Ge: return Value::adopt(rt_ge(a.bits(), b.bits()));
    case BinOpKind::Eq: return Value::boolean(value_equal(a, b));
    case BinOpKind::Ne: return Value::boolean(!value_equal(a, b));
    case BinOpKind::And: return Value::boolean(value_truthy(a) && value_truthy(b));
    case BinOpKind::Or: return Value::boolean(value_truthy(a) || value_truthy(b));
    }
    return Value::none();
}

// Code 0 negates, 2 and 3 hand the operand back unchanged, and every other code is logical not.
Value interp_unary(uint8_t op, const Value& v) {
    if (op == 0) {
        return v.is_number() ? Value::number(-v.as_number()) : value_neg(v);
    }
    if (op == 2 || op == 3) return v;
    return Value::boolean(!value_truthy(v));
}

namespace {

Value call_instr(Interpreter& in, const IrInstr& i, const Value* regs, uint64_t n) {
    // Small argument lists stay on the stack; the register file is the call's one
    // allocation.
    constexpr size_t kInline = 8;
    Value inline_args[kInline];
    std::unique_ptr<Value[]> heap_args;
    Value* args = inline_args;
    size_t count = i.args.size();
    if (count > kInline) {
        heap_args = std::make_unique<Value[]>(count);
        args = heap_args.get();
    }
    // Arguments are evaluated left to right, before a callee held in a register is read.
    for (size_t k = 0; k < count; k++) args[k] = interp_operand(in, i.args[k], regs, n);
    if (i.a.kind == OperandKind::FnName) return call_by_name(in, i.a, args, count);
    Value callee = interp_operand(in, i.a, regs, n);
    if (callee.is_func()) {
        uint64_t index = callee.payload() & 0xffffffff;
        // A function value made from a name the program does not define: it carries a place in
        // `late_names`, and the name is looked up now, at the call.
        if (index & kLateBit) {
            const std::string& name = in.late_names[index & ~kLateBit];
            return interp_builtin(in, name, args, count);
        }
        return interp_call(in, static_cast<uint32_t>(index), args, count);
    }
    interp_set_error(in, "call of a value that is not a function (" + value_to_text(callee) + ")");
    return Value::none();
}

Value list_instr(Interpreter& in, const IrInstr& i, const Value* regs, uint64_t n) {
    Value list = list_new();
    for (const IrOperand& o : i.args) list = list_append(list, interp_operand(in, o, regs, n));
    return list;
}

void run_instr(Interpreter& in, const IrInstr& i, Value* regs, uint64_t n) {
    // A write past the register file is dropped, as interp_operand reads none from there.
    auto put = [&](Value v) {
        if (i.dest < n) regs[i.dest] = std::move(v);
    };
    switch (i.opcode) {
    case Opcode::Move: put(interp_operand(in, i.a, regs, n)); return;
    case Opcode::Binary: {
        // Both operands are held as values of their own before the result is stored, so `dest` may
        // be one of the source registers.
        Value a = interp_operand(in, i.a, regs, n);
        Value b = interp_operand(in, i.b, regs, n);
        put(interp_binary(i.op, a, b));
        return;
    }
    case Opcode::Unary: put(interp_unary(i.op, interp_operand(in, i.a, regs, n))); return;
    case Opcode::Call: put(call_instr(in, i, regs, n)); return;
    case Opcode::List: put(list_instr(in, i, regs, n)); return;
    case Opcode::Index: {
        Value base = interp_operand(in, i.a, regs, n);
        Value index = interp_operand(in, i.b, regs, n);
        put(Value::adopt(rt_index(base.bits(), index.bits())));
        return;
    }
    case Opcode::Asm: {
        // Inline assembly is reported as not implemented, its result is none, and the run goes on.
        builtin_not_implemented(kAsmRefused.data(), kAsmRefused.size());
        put(Value::none());
        return;
    }
    case Opcode::IndexStore: {
        Value base = interp_operand(in, i.a, regs, n);
        Value index = interp_operand(in, i.b, regs, n);
        Value item = interp_operand(in, i.c, regs, n);
        // Writes into the list and stores nothing in a register; the value index_store returns is
        // dropped.
        index_store(base, index, item);
        return;
    }
    default:
        if (static_cast<uint8_t>(i.opcode) < 22) put(Value::none());
        return;
    }
}

}  // namespace

void interp_start(Interpreter& in, const IrProgram& program) {
    // Only the address is kept, so the program must outlive the run.
    in.program = &program;
    in.run_id = g_next_run_id++;
    in.function_index.clear();
    in.register_counts.clear();
    in.exec.clear();
    for (size_t k = 0; k < program.functions.size(); k++) {
        // Of two functions with the same name, the later one is found by name.
        in.function_index[program.functions[k].name] = static_cast<uint32_t>(k);
        in.register_counts.push_back(register_count(program.functions[k]));
    }
    // A second loop, because building resolves names through `in`: `function_index` has to be
    // complete, or a call to a function further down would not find it.
    for (const IrFunction& f : program.functions) in.exec.push_back(build_exec_function(in, f));
    // Left uninitialised, since exec_call writes a frame before it reads it. It pushes one only
    // after the depth check has passed, so this size cannot be overrun.
    in.frames = std::make_unique_for_overwrite<ExecFrame[]>(kMaxCallDepth + 1);
    in.frame_top = in.frames.get();
}

Value interp_operand(Interpreter& in, const IrOperand& o, const Value* regs, uint64_t n) {
    switch (o.kind) {
    case OperandKind::IntConst: return Value::number(static_cast<double>(o.integer));
    case OperandKind::NumConst: return Value::number(o.number);
    case OperandKind::BoolConst: return Value::boolean(o.boolean);
    case OperandKind::Register:
    case OperandKind::RegisterAlt: return o.reg < n ? regs[o.reg] : Value::none();
    case OperandKind::StrConst: {
        // The cached word is borrowed, not adopted: its reference belongs to `literal_cache`, and
        // adopting it would give that reference away.
        if (o.run_id == in.run_id) return Value::borrow(o.cached);
        auto hit = in.literal_cache.find(o.text);
        if (hit == in.literal_cache.end()) {
            hit = in.literal_cache.emplace(o.text, make_string(o.text)).first;
        }
        // The cache holds the reference for the whole run, so the operand may keep the word.
        o.cached = hit->second.bits();
        o.run_id = in.run_id;
        return hit->second;
    }
    case OperandKind::FnName: {
        if (o.run_id == in.run_id) return Value::adopt(o.cached);
        auto f = in.function_index.find(o.text);
        uint64_t index;
        if (f != in.function_index.end()) {
            index = f->second;
        } else {
            // Each unknown name is listed once, so naming it again gives the same index. It is no
            // error yet; that is decided when the value is called.
            size_t k = 0;
            while (k < in.late_names.size() && in.late_names[k] != o.text) k++;
            if (k == in.late_names.size()) in.late_names.push_back(o.text);
            index = k | kLateBit;
        }
        Value v = func_value(index);
        o.cached = v.bits();
        o.run_id = in.run_id;
        return v;
    }
    default: return Value::none();
    }
}

// Resolves the name afresh on each call, and can also reach a program function, a kernel call or
// an own name.
Value interp_builtin(Interpreter& in, std::string_view name, const Value* args, uint64_t count) {
    return call_target(in, resolve_target(in, name), name, args, count);
}

namespace {

// Runs one function straight from the IR, with a native call for each program call; exec_call does
// the same work without nesting.
Value walk_call(Interpreter& in, uint32_t fn, const Value* args, uint64_t count) {
    if (in.pending_error) return Value::none();
    const IrFunction& f = in.program->functions[fn];
    if (in.depth >= kMaxCallDepth) {
        interp_set_error(in, "call depth over " + std::to_string(kMaxCallDepth) + " in " + f.name + "()");
        return Value::none();
    }
    in.depth++;
    uint64_t n = in.register_counts[fn];
    std::unique_ptr<Value[]> regs = std::make_unique<Value[]>(n);
    // Surplus arguments are dropped, and parameters without one keep their initial value.
    for (uint64_t k = 0; k < f.param_count && k < count; k++) regs[k + 1] = args[k];
    uint64_t block = 0;
    while (block < f.blocks.size()) {
        const IrBlock& b = f.blocks[block];
        for (const IrInstr& i : b.instrs) {
            run_instr(in, i, regs.get(), n);
            // Tested after the instruction has run: with 3 steps left, three instructions pass and
            // the fourth runs, then sets the error.
            if (in.steps_left-- == 0) interp_set_error(in, "step limit reached");
            if (in.out_of_memory && *in.out_of_memory) interp_set_error(in, "out of memory");
            interp_check_break(in);
            if (in.pending_error) goto done;
        }
        switch (b.term.kind) {
        case IrTerminator::Jump: block = b.term.next_block; continue;
        case IrTerminator::Branch: {
            bool t = value_truthy(interp_operand(in, b.term.cond, regs.get(), n));
            // The default holds unless a case matches, and the first match wins. With a true
            // condition, a lone case for false leaves the default in place.
            block = b.term.default_block;
            for (const IrCase& c : b.term.cases) {
                if (c.when == t) {
                    block = c.next_block;
                    break;
                }
            }
            continue;
        }
        default: goto done;
        }
    }
// Every way out after the depth was raised comes through here, errors included, so the count stays
// balanced.
done:
    in.depth--;
    return std::move(regs[0]);
}

}  // namespace

Value interp_call(Interpreter& in, uint32_t fn, const Value* args, uint64_t count) {
    if (in.walk_ir) return walk_call(in, fn, args, count);
    // Reads the Value array as plain words, so Value must stay exactly one word wide. The null
    // pick list means arguments in a row. enter retains what it copies, so the caller keeps its
    // own references.
    return exec_call(in, fn, reinterpret_cast<const uint64_t*>(args), nullptr, count);
}

}  // namespace lang
