/*
 * Lowers expression trees to register code made of basic blocks. lower_block and lower_expr call
 * each other down the tree, appending to cx.current_block and returning an operand that says where
 * the value is; control flow creates blocks and moves current_block along. LowerCtx carries the
 * shared state: the function being built, the map from names to registers, the scopes with their
 * undo records, and the closures lifted out so far. Register 0 holds the function's result,
 * parameters follow from 1, and later registers are numbered after them. After lowering a child,
 * go by current_block, since the child may have ended in another block.
 */
#include "lang/lower.h"

#include <string>

namespace lang {

namespace {

// Appends one local for each number handed out, so next_register must not be advanced elsewhere or
// the two lists drift apart. Here is_var is 1 for named variables and for registers written at
// more than one place, and 0 for temporaries.
uint64_t new_register(LowerCtx& cx, std::optional<std::string> name, uint8_t is_var) {
    IrLocal local;
    local.name = std::move(name);
    local.is_var = is_var;
    cx.builder->locals.push_back(std::move(local));
    return cx.next_register++;
}

uint64_t temporary(LowerCtx& cx) { return new_register(cx, std::nullopt, 0); }

void emit(LowerCtx& cx, IrInstr instr) {
    push_instr(*cx.builder, cx.current_block, std::move(instr));
}

void emit_move(LowerCtx& cx, uint64_t dest, IrOperand src) {
    IrInstr i;
    i.opcode = Opcode::Move;
    i.dest = dest;
    i.a = std::move(src);
    emit(cx, std::move(i));
}

void emit_binary(LowerCtx& cx, uint64_t dest, uint8_t op, IrOperand lhs, IrOperand rhs) {
    IrInstr i;
    i.opcode = Opcode::Binary;
    i.dest = dest;
    i.op = op;
    i.a = std::move(lhs);
    i.b = std::move(rhs);
    emit(cx, std::move(i));
}

void emit_index(LowerCtx& cx, uint64_t dest, IrOperand list, IrOperand index) {
    IrInstr i;
    i.opcode = Opcode::Index;
    i.dest = dest;
    i.a = std::move(list);
    i.b = std::move(index);
    emit(cx, std::move(i));
}

void emit_call(LowerCtx& cx, uint64_t dest, IrOperand callee, std::vector<IrOperand> args) {
    IrInstr i;
    i.opcode = Opcode::Call;
    i.dest = dest;
    i.a = std::move(callee);
    i.args = std::move(args);
    emit(cx, std::move(i));
}

void emit_declare(LowerCtx& cx, uint64_t reg) {
    IrInstr i;
    i.opcode = Opcode::Declare;
    i.dest = reg;
    emit(cx, std::move(i));
}

uint64_t emit_list(LowerCtx& cx, std::vector<IrOperand> items) {
    uint64_t t = temporary(cx);
    IrInstr i;
    i.opcode = Opcode::List;
    i.dest = t;
    i.args = std::move(items);
    emit(cx, std::move(i));
    return t;
}

// Asked before a closing jump is added, so that a terminator already set is not replaced.
bool block_open(const LowerCtx& cx) {
    return cx.builder->blocks[cx.current_block].term.kind == IrTerminator::Open;
}

void terminate(LowerCtx& cx, IrTerminator t) {
    set_terminator(*cx.builder, cx.current_block, std::move(t));
}

// The two stacks grow together here and shrink together in leave_scope; bind_local relies on their
// tops belonging to the same scope.
void push_scope(LowerCtx& cx) {
    cx.scopes.emplace_back();
    cx.undo_frames.emplace_back();
}

const uint8_t kOpAdd = static_cast<uint8_t>(BinOpKind::Add);
const uint8_t kOpEq = static_cast<uint8_t>(BinOpKind::Eq);
const uint8_t kOpLt = static_cast<uint8_t>(BinOpKind::Lt);

// A local hides a global of the same name. A global is fetched by a runtime call at each use, and
// a name that is neither is taken to be a function. globals may be null, in which case the second
// step is skipped.
IrOperand lower_ident(const std::string& name, LowerCtx& cx) {
    auto v = cx.var_registers.find(name);
    if (v != cx.var_registers.end()) return IrOperand::reg_of(v->second);
    if (cx.globals && cx.globals->count(name)) {
        uint64_t r = temporary(cx);
        emit_call(cx, r, IrOperand::fn_name("__vesk_global"), {IrOperand::str(name)});
        return IrOperand::reg_of(r);
    }
    return IrOperand::fn_name(name);
}

void append_captures(LowerCtx& cx, const std::vector<std::string>& captures,
                     std::vector<IrOperand>& args) {
    // The order must match the extra parameters that lift_closure binds. Registers are looked up
    // at the call, so the values passed are those the names hold then; a name no longer bound
    // still gets a none operand, to keep later positions right.
    for (const std::string& c : captures) {
        auto v = cx.var_registers.find(c);
        args.push_back(v != cx.var_registers.end() ? IrOperand::reg_of(v->second)
                                                   : IrOperand::none());
    }
}

// Lifts a closure into a function of its own; gives its name and captures.
ClosureBinding lift_closure(const Expr& closure, LowerCtx& cx) {
    ClosureBinding b;
    // Captures become extra parameters after the declared ones. With parameters a and b and
    // capture x, the registers are 1, 2 and 3, and callers must pass x as the third argument.
    b.captures = convert_closure(*closure.a, closure.names, cx);
    // The counter is shared through a pointer with the contexts of nested closures, so their names
    // differ; it moves on before the body is lowered, which gives inner closures higher numbers.
    b.fn_name = "__closure_" + std::to_string((*cx.closure_counter)++);
    uint64_t nparams = closure.names.size();
    IrFunction fn = new_fn_builder(b.fn_name, nparams + b.captures.size());
    fn.params = closure.names;
    LowerCtx inner = new_lower_ctx(fn, fn.param_count, cx.globals, cx.closure_counter);
    for (uint64_t i = 0; i < nparams; i++) bind_name(inner, closure.names[i], i + 1);
    for (uint64_t i = 0; i < b.captures.size(); i++) {
        bind_name(inner, b.captures[i], nparams + 1 + i);
    }
    IrOperand result = lower_expr(*closure.a, inner);
    // A closure body is a single expression, so its value becomes the result in register 0.
    emit_move(inner, 0, std::move(result));
    terminate(inner, IrTerminator::exit());
    // inner holds a pointer to fn, so fn may be moved away only now that the body is finished.
    // Functions lifted inside the body follow it into the enclosing list.
    cx.lifted.push_back(std::move(fn));
    for (IrFunction& f : inner.lifted) cx.lifted.push_back(std::move(f));
    return b;
}

std::vector<IrOperand> lower_args(const std::vector<Expr>& args, LowerCtx& cx) {
    std::vector<IrOperand> out;
    out.reserve(args.size());
    for (const Expr& a : args) out.push_back(lower_expr(a, cx));
    return out;
}

// Calls to a closure written in place, or to a name bound to a capturing closure, go straight to
// the lifted function with the captures added after the written arguments. Any other callee is
// lowered to an operand first, before its arguments.
IrOperand lower_call(const Expr& e, LowerCtx& cx) {
    const Expr& callee = *e.a;
    if (callee.kind == ExprKind::Closure) {
        ClosureBinding b = lift_closure(callee, cx);
        std::vector<IrOperand> args = lower_args(e.list, cx);
        append_captures(cx, b.captures, args);
        uint64_t r = temporary(cx);
        emit_call(cx, r, IrOperand::fn_name(b.fn_name), std::move(args));
        return IrOperand::reg_of(r);
    }
    if (callee.kind == ExprKind::Ident) {
        auto bound = cx.closure_bindings.find(callee.text);
        if (bound != cx.closure_bindings.end()) {
            ClosureBinding b = bound->second;  // the map may change while arguments lower
            std::vector<IrOperand> args = lower_args(e.list, cx);
            append_captures(cx, b.captures, args);
            uint64_t r = temporary(cx);
            emit_call(cx, r, IrOperand::fn_name(b.fn_name), std::move(args));
            return IrOperand::reg_of(r);
        }
    }
    IrOperand fn = lower_expr(callee, cx);
    std::vector<IrOperand> args = lower_args(e.list, cx);
    uint64_t t = temporary(cx);
    emit_call(cx, t, std::move(fn), std::move(args));
    return IrOperand::reg_of(t);
}

std::string join_path(const std::vector<std::string>& segments) {
    std::string out;
    for (size_t i = 0; i < segments.size(); i++) {
        if (i > 0) out += "::";
        out += segments[i];
    }
    return out;
}

// The receiver becomes the first argument, and the function name is built from how the receiver is
// spelled, not from its type: push on an identifier items calls items.push, while on the result of
// a call it is value.push.
IrOperand lower_method_call(const Expr& e, LowerCtx& cx) {
    const Expr& receiver = *e.a;
    std::vector<IrOperand> args;
    args.push_back(lower_expr(receiver, cx));
    for (const Expr& a : e.list) args.push_back(lower_expr(a, cx));
    std::string owner = receiver.kind == ExprKind::Ident  ? receiver.text
                        : receiver.kind == ExprKind::Path ? join_path(receiver.names)
                                                          : "value";
    uint64_t t = temporary(cx);
    emit_call(cx, t, IrOperand::fn_name(owner + "." + e.text), std::move(args));
    return IrOperand::reg_of(t);
}

IrOperand value_or_none(std::optional<IrOperand> v) {
    return v ? std::move(*v) : IrOperand::none();
}

// The branches of an if with its else-ifs, one after the other: each false condition
// falls through to the next test. A loop rather than recursion, since a chain of
// else-ifs is as long as the source makes it.
void lower_if_chain(const Expr& e, uint64_t result, uint64_t join, LowerCtx& cx) {
    const Expr* cond = e.a.get();
    const Block* then = &e.body;
    size_t next_elseif = 0;
    for (;;) {
        // From the second turn on this test is emitted in the false block of the one before, so a
        // condition runs only after the earlier ones have failed.
        IrOperand c = lower_expr(*cond, cx);
        uint64_t t = new_block(*cx.builder);
        uint64_t f = new_block(*cx.builder);
        terminate(cx, IrTerminator::branch(std::move(c), t, f));
        cx.current_block = t;
        IrOperand v = value_or_none(lower_block(*then, cx));
        if (block_open(cx)) {
            // Every branch that reaches its end stores its value in the same register before
            // jumping to join, which is what makes the if usable as a value.
            emit_move(cx, result, std::move(v));
            terminate(cx, IrTerminator::jump(join));
        }
        cx.current_block = f;
        if (next_elseif < e.elseifs.size()) {
            cond = e.elseifs[next_elseif].cond.get();
            then = &e.elseifs[next_elseif].body;
            next_elseif++;
            continue;
        }
        // Without an else, the result is none when no condition holds.
        IrOperand ev = e.else_body ? value_or_none(lower_block(*e.else_body, cx))
                                   : IrOperand::none();
        if (block_open(cx)) {
            emit_move(cx, result, std::move(ev));
            terminate(cx, IrTerminator::jump(join));
        }
        return;
    }
}

IrOperand lower_if(const Expr& e, LowerCtx& cx) {
    uint64_t result = new_register(cx, std::nullopt, 1);
    uint64_t join = new_block(*cx.builder);
    lower_if_chain(e, result, join, cx);
    cx.current_block = join;
    return IrOperand::reg_of(result);
}

// The condition has a block of its own that the body jumps back to, so it is evaluated again
// before each round. No scope is opened: a Bind in the body of a name from the current scope
// writes that same register, and the condition sees the new value.
IrOperand lower_while(const Expr& e, LowerCtx& cx) {
    uint64_t cb = new_block(*cx.builder);
    uint64_t bb = new_block(*cx.builder);
    uint64_t xb = new_block(*cx.builder);
    terminate(cx, IrTerminator::jump(cb));
    cx.current_block = cb;
    IrOperand cond = lower_expr(*e.a, cx);
    uint64_t c = temporary(cx);
    emit_move(cx, c, std::move(cond));
    terminate(cx, IrTerminator::branch(IrOperand::reg_of(c), bb, xb));
    cx.current_block = bb;
    lower_block(e.body, cx);
    if (block_open(cx)) terminate(cx, IrTerminator::jump(cb));
    cx.current_block = xb;
    return IrOperand::none();
}

// Test block C, body block B, exit block X of a counting loop: C tests counter < end.
struct LoopBlocks {
    uint64_t test, body, exit;
};

// Leaves current_block at the body, so the caller can emit the body directly. The end operand is
// read again in each test, so it should be a register that the body does not write.
LoopBlocks loop_head(LowerCtx& cx, uint64_t counter, IrOperand end) {
    LoopBlocks lb{new_block(*cx.builder), new_block(*cx.builder), new_block(*cx.builder)};
    terminate(cx, IrTerminator::jump(lb.test));
    cx.current_block = lb.test;
    uint64_t t = temporary(cx);
    emit_binary(cx, t, kOpLt, IrOperand::reg_of(counter), std::move(end));
    terminate(cx, IrTerminator::branch(IrOperand::reg_of(t), lb.body, lb.exit));
    cx.current_block = lb.body;
    return lb;
}

// Must follow the body and pair with the push_scope in lower_for, since it closes that scope. It
// ends with current_block at the exit block, where the code after the loop goes.
void loop_tail(LowerCtx& cx, const LoopBlocks& lb, uint64_t counter) {
    if (block_open(cx)) {
        emit_binary(cx, counter, kOpAdd, IrOperand::reg_of(counter), IrOperand::num(1.0));
        terminate(cx, IrTerminator::jump(lb.test));
    }
    cx.current_block = lb.exit;
    leave_scope(cx);
}

IrOperand lower_for(const Expr& e, LowerCtx& cx) {
    const Expr& iter = *e.a;
    if (iter.kind == ExprKind::Range) {
        // Both ends are lowered before the loop variable is bound, so they may refer to an outer
        // variable of the same name.
        IrOperand from = lower_expr(*iter.a, cx);
        IrOperand to = lower_expr(*iter.b, cx);
        push_scope(cx);
        uint64_t v = new_register(cx, e.text, 1);
        bind_name(cx, e.text, v);
        emit_move(cx, v, std::move(from));
        // The end is copied once, so changing a variable it came from does not move the limit. The
        // test is less-than: from 0 to 3 runs with 0, 1 and 2, and from 3 to 3 does not run.
        uint64_t end = temporary(cx);
        emit_move(cx, end, std::move(to));
        LoopBlocks lb = loop_head(cx, v, IrOperand::reg_of(end));
        lower_block(e.body, cx);
        loop_tail(cx, lb, v);
        return IrOperand::none();
    }
    IrOperand list = lower_expr(iter, cx);
    uint64_t l = temporary(cx);
    emit_move(cx, l, std::move(list));
    // The length is taken once before the loop, so the number of rounds is settled there; for a
    // length of 0 the first test, 0 < 0, fails and the body is skipped.
    uint64_t n = temporary(cx);
    emit_call(cx, n, IrOperand::fn_name("len"), {IrOperand::reg_of(l)});
    push_scope(cx);
    // The position has a nameless register apart from the loop variable, so binding that variable
    // again in the body does not disturb the walk.
    uint64_t i = new_register(cx, std::nullopt, 1);
    emit_move(cx, i, IrOperand::num(0.0));
    uint64_t v = new_register(cx, e.text, 1);
    bind_name(cx, e.text, v);
    LoopBlocks lb = loop_head(cx, i, IrOperand::reg_of(n));
    emit_index(cx, v, IrOperand::reg_of(l), IrOperand::reg_of(i));
    lower_block(e.body, cx);
    loop_tail(cx, lb, i);
    return IrOperand::none();
}

IrOperand literal_operand(const Pattern& p) {
    switch (p.kind) {
    case PatternKind::Str: return IrOperand::str(p.text);
    case PatternKind::Number: return IrOperand::num(p.number);
    default: return IrOperand::boolean_const(p.boolean);
    }
}

IrOperand lower_match(const Expr& e, LowerCtx& cx) {
    IrOperand subject = lower_expr(*e.a, cx);
    uint64_t s = temporary(cx);
    // An identifier lowers to the variable's own register, so the subject is copied to keep the
    // tested value fixed while arms run.
    emit_move(cx, s, std::move(subject));
    uint64_t r = new_register(cx, std::nullopt, 1);
    // The value of the whole match when no arm applies.
    emit_move(cx, r, IrOperand::none());
    uint64_t join = new_block(*cx.builder);
    for (const MatchArm& arm : e.arms) {
        switch (arm.pattern.kind) {
        case PatternKind::Str:
        case PatternKind::Number:
        case PatternKind::Bool: {
            uint64_t t = temporary(cx);
            emit_binary(cx, t, kOpEq, IrOperand::reg_of(s), literal_operand(arm.pattern));
            uint64_t yes = new_block(*cx.builder);
            uint64_t no = new_block(*cx.builder);
            terminate(cx, IrTerminator::branch(IrOperand::reg_of(t), yes, no));
            cx.current_block = yes;
            // The body is lowered before emit_move runs, so the move lands in the block where the
            // body ended, even if that is no longer yes.
            emit_move(cx, r, lower_expr(arm.body, cx));
            if (block_open(cx)) terminate(cx, IrTerminator::jump(join));
            // The next arm's test goes here, which makes the arms apply in source order.
            cx.current_block = no;
            break;
        }
        case PatternKind::Ident:
        case PatternKind::Wildcard:
            if (arm.pattern.kind == PatternKind::Ident) {
                uint64_t b = bind_local(cx, arm.pattern.text);
                emit_move(cx, b, IrOperand::reg_of(s));
            }
            emit_move(cx, r, lower_expr(arm.body, cx));
            terminate(cx, IrTerminator::jump(join));
            cx.current_block = join;
            // A name or wildcard matches whatever is left, so the arms after it are not lowered at
            // all.
            return IrOperand::reg_of(r);
        case PatternKind::Constructor:
        case PatternKind::Variant: break;
        }
    }
    if (block_open(cx)) terminate(cx, IrTerminator::jump(join));
    cx.current_block = join;
    return IrOperand::reg_of(r);
}

void free_in_block(const Block& b, const NameSet& bound, NameSet& free) {
    // Names bound by the block's own statements are not taken out, so they can be reported as
    // free; convert_closure keeps such a name only if the enclosing function has a register for
    // it.
    for (const Stmt& s : b) collect_free_vars(*s.value, bound, free);
}

void add_free(const std::string& name, const NameSet& bound, NameSet& free) {
    if (!bound.count(name)) free.insert(name);
}

}  // namespace

// With two parameters the first free register is 3, as 0 is the result and 1 and 2 are taken. The
// context keeps pointers, so builder, globals and closure_counter must outlive it, and builder
// must already have its first block. One scope is opened at once because binding a name needs a
// top of the stack.
LowerCtx new_lower_ctx(IrFunction& builder, uint64_t param_count,
                       const NameSet* globals, uint64_t* closure_counter) {
    LowerCtx cx;
    cx.scopes.emplace_back();
    cx.undo_frames.emplace_back();
    cx.builder = &builder;
    cx.globals = globals;
    cx.next_register = param_count + 1;
    cx.closure_counter = closure_counter;
    builder.blocks[0].term = IrTerminator{};
    return cx;
}

// For a register that already exists, such as a parameter. Entering the name in the innermost
// scope makes a later bind_local there write the same register instead of making a new one.
void bind_name(LowerCtx& cx, const std::string& name, uint64_t reg) {
    cx.var_registers[name] = reg;
    cx.scopes.back().insert(name);
}

// Binding a name again in its own scope reuses its register; in an inner scope it gets a new one.
// If x is in register 3 and an inner scope binds it as 7, the undo record holds 3, and leave_scope
// points x back to it.
uint64_t bind_local(LowerCtx& cx, const std::string& name) {
    if (cx.scopes.back().count(name)) return cx.var_registers[name];
    std::optional<uint64_t> previous;
    auto v = cx.var_registers.find(name);
    if (v != cx.var_registers.end()) previous = v->second;
    uint64_t r = new_register(cx, name, 1);
    cx.var_registers[name] = r;
    cx.scopes.back().insert(name);
    cx.undo_frames.back().push_back(UndoRecord{name, previous});
    return r;
}

void leave_scope(LowerCtx& cx) {
    std::vector<UndoRecord>& frame = cx.undo_frames.back();
    for (auto u = frame.rbegin(); u != frame.rend(); ++u) {
        // No previous register means the name was unknown before the scope, so it is removed
        // rather than restored.
        if (u->previous) {
            cx.var_registers[u->name] = *u->previous;
        } else {
            cx.var_registers.erase(u->name);
        }
    }
    cx.undo_frames.pop_back();
    cx.scopes.pop_back();
}

void collect_free_vars(const Expr& e, const NameSet& bound, NameSet& free) {
    switch (e.kind) {
    case ExprKind::Ident: add_free(e.text, bound, free); return;
    case ExprKind::Path:
        // Each segment counts as a possible variable; those without a register are filtered out in
        // convert_closure.
        for (const std::string& s : e.names) add_free(s, bound, free);
        return;
    case ExprKind::Closure: {
        // A copy, so the parameters hide outer names inside this closure and nowhere else.
        NameSet inner = bound;
        inner.insert(e.names.begin(), e.names.end());
        collect_free_vars(*e.a, inner, free);
        return;
    }
    case ExprKind::Match:
        collect_free_vars(*e.a, bound, free);
        for (const MatchArm& arm : e.arms) {
            if (arm.pattern.kind == PatternKind::Ident) {
                NameSet inner = bound;
                inner.insert(arm.pattern.text);
                collect_free_vars(arm.body, inner, free);
            } else {
                collect_free_vars(arm.body, bound, free);
            }
        }
        return;
    default: break;
    }
    // The remaining kinds share this walk over whatever children the node has, so a new kind that
    // binds names needs its own case above.
    if (e.a) collect_free_vars(*e.a, bound, free);
    if (e.b) collect_free_vars(*e.b, bound, free);
    free_in_block(e.body, bound, free);
    for (const ElseIf& ei : e.elseifs) {
        collect_free_vars(*ei.cond, bound, free);
        free_in_block(ei.body, bound, free);
    }
    if (e.else_body) free_in_block(*e.else_body, bound, free);
    for (const Expr& x : e.list) collect_free_vars(x, bound, free);
}

// Keeps the free names that have a register in the enclosing function; globals and functions are
// left out because the lifted body can reach them by name. With parameter a and a body adding a,
// local x and global g, the captures are just x. It changes nothing in the context, so lower_block
// can also call it as a mere test.
std::vector<std::string> convert_closure(const Expr& body, const std::vector<std::string>& params,
                                         const LowerCtx& enclosing) {
    NameSet bound(params.begin(), params.end());
    NameSet free;
    collect_free_vars(body, bound, free);
    std::vector<std::string> captures;
    for (const std::string& name : free) {
        if (enclosing.var_registers.count(name)) captures.push_back(name);
    }
    return captures;
}

IrOperand lower_expr(const Expr& e, LowerCtx& cx) {
    switch (e.kind) {
    case ExprKind::Str: {
        // A string is moved into a declared temporary, unlike numbers and booleans, which are
        // returned as constant operands.
        uint64_t t = temporary(cx);
        emit_declare(cx, t);
        emit_move(cx, t, IrOperand::str(e.text));
        return IrOperand::reg_of(t);
    }
    case ExprKind::Number: return IrOperand::num(e.number);
    case ExprKind::Bool: return IrOperand::boolean_const(e.boolean);
    case ExprKind::Unit:
    case ExprKind::Await: return IrOperand::none();
    case ExprKind::Ref: return lower_expr(*e.a, cx);
    case ExprKind::Ident: return lower_ident(e.text, cx);
    case ExprKind::Path: return IrOperand::fn_name(join_path(e.names));
    case ExprKind::Do: return value_or_none(lower_block(e.body, cx));
    case ExprKind::BinOp: {
        IrOperand a = lower_expr(*e.a, cx);
        IrOperand b = lower_expr(*e.b, cx);
        uint64_t t = temporary(cx);
        emit_binary(cx, t, static_cast<uint8_t>(e.op), std::move(a), std::move(b));
        return IrOperand::reg_of(t);
    }
    case ExprKind::Array: return IrOperand::reg_of(emit_list(cx, lower_args(e.list, cx)));
    // Outside a for loop a range is just a list of its two ends: 1 to 5 becomes a list holding 1
    // and 5, not the numbers between. lower_for handles a range directly and does not come through
    // here.
    case ExprKind::Range: {
        std::vector<IrOperand> ends;
        ends.push_back(lower_expr(*e.a, cx));
        ends.push_back(lower_expr(*e.b, cx));
        return IrOperand::reg_of(emit_list(cx, std::move(ends)));
    }
    case ExprKind::Index: {
        IrOperand base = lower_expr(*e.a, cx);
        IrOperand index = lower_expr(*e.b, cx);
        uint64_t t = temporary(cx);
        emit_index(cx, t, std::move(base), std::move(index));
        return IrOperand::reg_of(t);
    }
    case ExprKind::Asm: {
        uint64_t t = temporary(cx);
        emit_declare(cx, t);
        IrInstr i;
        i.opcode = Opcode::Asm;
        i.dest = t;
        i.text = e.text;
        emit(cx, std::move(i));
        return IrOperand::reg_of(t);
    }
    case ExprKind::Call: return lower_call(e, cx);
    case ExprKind::MethodCall: return lower_method_call(e, cx);
    case ExprKind::If: return lower_if(e, cx);
    case ExprKind::While: return lower_while(e, cx);
    case ExprKind::For: return lower_for(e, cx);
    case ExprKind::Match: return lower_match(e, cx);
    case ExprKind::Closure: return IrOperand::fn_name(lift_closure(e, cx).fn_name);
    }
    return IrOperand::none();
}

// The value is that of the last statement if it is an expression. It is reset on each turn, so a
// block that is empty or ends in a binding or a return gives nothing, which callers turn into
// none.
std::optional<IrOperand> lower_block(const Block& stmts, LowerCtx& cx) {
    std::optional<IrOperand> value;
    for (const Stmt& s : stmts) {
        value.reset();
        if (s.kind == StmtKind::Expr) {
            value = lower_expr(*s.value, cx);
        } else if (s.kind == StmtKind::Bind) {
            const Expr& v = *s.value;
            // A capturing closure is remembered by name so that lower_call can add its captures;
            // one without captures needs no such record and is bound like any other value.
            if (v.kind == ExprKind::Closure && !convert_closure(*v.a, v.names, cx).empty()) {
                ClosureBinding b = lift_closure(v, cx);
                std::string fn = b.fn_name;
                cx.closure_bindings[s.name] = std::move(b);
                uint64_t r = bind_local(cx, s.name);
                emit_move(cx, r, IrOperand::fn_name(fn));
            } else {
                // Lowered before the name is bound, so binding x to x + 1 in an inner scope reads
                // the outer x and writes the new register.
                IrOperand val = lower_expr(v, cx);
                uint64_t r = bind_local(cx, s.name);
                emit_move(cx, r, std::move(val));
            }
        } else {
            IrOperand val = lower_expr(*s.value, cx);
            emit_move(cx, 0, std::move(val));
            terminate(cx, IrTerminator::exit());
            // Statements after a return still need a block to go into; this one is not the target
            // of any jump, and the finished block stays as it is.
            cx.current_block = new_block(*cx.builder);
        }
    }
    return value;
}

}  // namespace lang
