// The register intermediate form that lowering writes and the interpreter runs.
// Register 0 holds a function's result, registers 1..param_count its arguments, locals
// and temporaries follow.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lang {

enum class OperandKind : uint8_t {
    IntConst = 0,
    NumConst = 1,
    StrConst = 2,
    BoolConst = 3,
    FnName = 4,
    NoneText = 5,
    NoneConst = 6,
    Register = 7,
    RegisterAlt = 8,
};

struct IrOperand {
    OperandKind kind = OperandKind::NoneConst;
    bool boolean = false;
    int64_t integer = 0;
    double number = 0;
    uint64_t reg = 0;
    std::string text;
    // Filled by the interpreter during one run (literal string, function value, call
    // target), so that names and literals are looked up once per run, not per use.
    mutable uint64_t run_id = 0;
    mutable uint64_t cached = 0;

    static IrOperand num(double v);
    static IrOperand str(std::string s);
    static IrOperand boolean_const(bool b);
    static IrOperand fn_name(std::string name);
    static IrOperand none();
    static IrOperand reg_of(uint64_t r);
};

enum class Opcode : uint8_t {
    Move = 9,
    Binary = 10,
    Unary = 11,
    Call = 12,
    List = 13,
    Index = 15,
    Asm = 21,
    IndexStore = 23,
    Declare = 24,
};

struct IrInstr {
    Opcode opcode = Opcode::Move;
    uint8_t op = 0;        // Binary/Unary operator
    uint64_t dest = 0;     // opcodes below 22; Declare: the register declared
    IrOperand a;           // Move/Unary src, Binary lhs, Call callee, Index/IndexStore base
    IrOperand b;           // Binary rhs, Index/IndexStore index
    IrOperand c;           // IndexStore item
    std::vector<IrOperand> args;  // Call args, List elements
    std::string text;      // Asm
};

struct IrCase {
    bool when = true;
    uint64_t next_block = 0;
};

struct IrTerminator {
    enum Kind : uint8_t { Open, Jump, Branch, Exit } kind = Open;
    uint64_t next_block = 0;   // Jump
    std::vector<IrCase> cases;  // Branch
    IrOperand cond;             // Branch
    uint64_t default_block = 0;  // Branch

    static IrTerminator jump(uint64_t block);
    static IrTerminator branch(IrOperand cond, uint64_t if_true, uint64_t otherwise);
    static IrTerminator exit();
};

struct IrBlock {
    std::vector<IrInstr> instrs;
    IrTerminator term;
};

struct IrLocal {
    std::optional<std::string> name;
    std::optional<std::string> declared_type;  // never set by lowering
    uint8_t is_var = 0;
    uint8_t flag = 1;
};

struct IrFunction {
    std::string name;
    std::vector<std::string> params;
    uint64_t param_count = 0;
    std::vector<IrLocal> locals;
    std::vector<IrBlock> blocks;
};

struct IrProgram {
    std::vector<IrFunction> functions;
};

IrFunction new_fn_builder(std::string_view name, uint64_t param_count);
IrFunction new_main_builder();
uint64_t new_block(IrFunction& f);
void push_instr(IrFunction& f, uint64_t block, IrInstr instr);
void set_terminator(IrFunction& f, uint64_t block, IrTerminator term);
void emit_return(IrFunction& f, uint64_t block, std::optional<IrOperand> value);

}  // namespace lang
