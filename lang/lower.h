// Lowering: the syntax tree of one function body to the blocks and registers of one
// IrFunction. Never fails; what the interpreter cannot run becomes a run-time form.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lang/ast.h"
#include "lang/ir.h"

namespace lang {

using NameSet = std::set<std::string, std::less<>>;

struct ClosureBinding {
    std::string fn_name;
    std::vector<std::string> captures;
};

struct UndoRecord {
    std::string name;
    std::optional<uint64_t> previous;
};

struct LowerCtx {
    std::vector<NameSet> scopes;
    std::vector<std::vector<UndoRecord>> undo_frames;
    std::vector<IrFunction> lifted;
    IrFunction* builder = nullptr;
    const NameSet* globals = nullptr;  // owned by the compilation, shared by every context
    std::map<std::string, uint64_t, std::less<>> var_registers;
    uint64_t next_register = 1;
    uint64_t current_block = 0;
    std::map<std::string, ClosureBinding, std::less<>> closure_bindings;
    uint64_t* closure_counter = nullptr;  // closures lifted so far in the compilation
};

LowerCtx new_lower_ctx(IrFunction& builder, uint64_t param_count,
                       const NameSet* globals, uint64_t* closure_counter);
IrOperand lower_expr(const Expr& e, LowerCtx& cx);
std::optional<IrOperand> lower_block(const Block& stmts, LowerCtx& cx);
void bind_name(LowerCtx& cx, const std::string& name, uint64_t reg);
uint64_t bind_local(LowerCtx& cx, const std::string& name);
void leave_scope(LowerCtx& cx);

// The names a closure takes from the function around it: the free names of its body
// that are variables there, in byte order. Other free names (functions, builtins,
// globals, names bound inside the body) resolve inside the closure as anywhere else.
std::vector<std::string> convert_closure(const Expr& body, const std::vector<std::string>& params,
                                         const LowerCtx& enclosing);
void collect_free_vars(const Expr& e, const NameSet& bound, NameSet& free);

}  // namespace lang
