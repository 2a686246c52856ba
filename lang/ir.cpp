/*
 * Makes the pieces of the intermediate form: operands and terminators by kind, and functions that
 * grow block by block. A function starts with block 0, new_block adds further ones, push_instr
 * fills them, and set_terminator or emit_return ends them. Blocks are named by index and the index
 * is not range-checked, so it has to be 0 or one that new_block gave for the same function.
 */
#include "lang/ir.h"

namespace lang {

IrOperand IrOperand::num(double v) {
    IrOperand o;
    o.kind = OperandKind::NumConst;
    o.number = v;
    return o;
}

IrOperand IrOperand::str(std::string s) {
    IrOperand o;
    o.kind = OperandKind::StrConst;
    o.text = std::move(s);
    return o;
}

IrOperand IrOperand::boolean_const(bool b) {
    IrOperand o;
    o.kind = OperandKind::BoolConst;
    o.boolean = b;
    return o;
}

IrOperand IrOperand::fn_name(std::string name) {
    IrOperand o;
    o.kind = OperandKind::FnName;
    o.text = std::move(name);
    return o;
}

IrOperand IrOperand::none() { return IrOperand{}; }

IrOperand IrOperand::reg_of(uint64_t r) {
    IrOperand o;
    o.kind = OperandKind::Register;
    o.reg = r;
    return o;
}

IrTerminator IrTerminator::jump(uint64_t block) {
    IrTerminator t;
    t.kind = Jump;
    t.next_block = block;
    return t;
}

// Only the true side becomes a case; the other target is stored as default_block.
IrTerminator IrTerminator::branch(IrOperand cond, uint64_t if_true, uint64_t otherwise) {
    IrTerminator t;
    t.kind = Branch;
    t.cases.push_back(IrCase{true, if_true});
    t.cond = std::move(cond);
    t.default_block = otherwise;
    return t;
}

IrTerminator IrTerminator::exit() {
    IrTerminator t;
    t.kind = Exit;
    return t;
}

IrFunction new_fn_builder(std::string_view name, uint64_t param_count) {
    IrFunction f;
    f.name = std::string(name);
    f.param_count = param_count;
    f.blocks.emplace_back();
    f.blocks[0].term = IrTerminator::exit();
    return f;
}

IrFunction new_main_builder() { return new_fn_builder("__main__", 0); }

// Growing the vector can move the blocks, so a reference to an IrBlock taken earlier is invalid
// afterwards, while indexes stay good. The new block is Open until a terminator is set.
uint64_t new_block(IrFunction& f) {
    f.blocks.emplace_back();
    return f.blocks.size() - 1;
}

void push_instr(IrFunction& f, uint64_t block, IrInstr instr) {
    f.blocks[block].instrs.push_back(std::move(instr));
}

void set_terminator(IrFunction& f, uint64_t block, IrTerminator term) {
    f.blocks[block].term = std::move(term);
}

void emit_return(IrFunction& f, uint64_t block, std::optional<IrOperand> value) {
    IrBlock& b = f.blocks[block];
    if (b.term.kind != IrTerminator::Open) return;
    if (value) {
        IrInstr mv;
        mv.opcode = Opcode::Move;
        // The result travels in register 0; without a value, that register is not written here.
        mv.dest = 0;
        mv.a = std::move(*value);
        b.instrs.push_back(std::move(mv));
    }
    b.term = IrTerminator::exit();
}

}  // namespace lang
