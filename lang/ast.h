// The syntax tree of one source file: plain owned data, no positions, no types.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lang {

enum class ExprKind : uint8_t {
    Str, Number, Bool, Unit, Ident, Do, If, For, While, Match, Call, MethodCall, Path, Range,
    Ref, Await, BinOp, Array, Index, Closure, Asm,
};

enum class BinOpKind : uint8_t { Add, Sub, Mul, Div, Rem, Eq, Ne, Lt, Gt, Le, Ge, And, Or };

enum class StmtKind : uint8_t { Bind, Expr, Return };

enum class PatternKind : uint8_t { Wildcard, Str, Number, Bool, Ident, Constructor, Variant };

enum class ItemKind : uint8_t { Bind, Fn, Mod, Type, Form, Choose, Use };

struct Expr;
struct Stmt;
struct MatchArm;
using ExprPtr = std::unique_ptr<Expr>;
using Block = std::vector<Stmt>;

struct Stmt {
    StmtKind kind = StmtKind::Expr;
    std::string name;  // Bind
    ExprPtr value;     // always set; a bare return holds Unit
};

struct ElseIf {
    ExprPtr cond;
    Block body;
};

// One node for every expression kind; each kind uses the fields its comment names.
struct Expr {
    ExprKind kind = ExprKind::Unit;
    BinOpKind op = BinOpKind::Add;       // BinOp
    bool boolean = false;                // Bool
    uint32_t height = 1;                 // levels of nesting below and including this node
    double number = 0;                   // Number
    std::string text;                    // Str, Ident, Asm; For var; MethodCall method
    ExprPtr a;   // If/While cond, For iter, Match subject, Call callee, MethodCall receiver,
                 // Range start, Ref/Await operand, BinOp left, Index target, Closure body
    ExprPtr b;   // Range end, BinOp right, Index index
    Block body;                          // Do, If then, For/While body
    std::vector<ElseIf> elseifs;         // If
    std::optional<Block> else_body;      // If
    std::vector<Expr> list;              // Call/MethodCall args, Array items
    std::vector<std::string> names;      // Path segments, Closure params
    std::vector<MatchArm> arms;          // Match
};

struct Pattern {
    PatternKind kind = PatternKind::Wildcard;
    bool boolean = false;
    double number = 0;
    std::string text;                   // Str, Ident, Constructor/Variant name
    std::unique_ptr<Pattern> inner;     // Constructor
    std::vector<Pattern> items;         // Variant
};

struct MatchArm {
    Pattern pattern;
    Expr body;
};

struct Item {
    ItemKind kind = ItemKind::Bind;
    bool is_async = false;                 // Fn
    std::string name;                      // all but Use
    ExprPtr value;                         // Bind
    std::vector<std::string> params;       // Fn
    Block body;                            // Fn
    std::vector<Item> items;               // Mod
    std::string target;                    // Type
    std::vector<std::string> fields;       // Form
    std::vector<std::pair<std::string, uint64_t>> variants;  // Choose
    std::string path;                      // Use
    std::optional<std::string> alias;      // Use
};

std::string_view expr_kind_name(ExprKind k);
std::string_view binop_name(BinOpKind k);

// One-line debug text of an expression, every nested node written out.
std::string expr_debug_fmt(const Expr& e);
std::string stmt_debug_fmt(const Stmt& s);
std::string pattern_debug_fmt(const Pattern& p);
// A number as debug text shows it: "1.0", "0.1", "1e16", "1.5e-5", "NaN", "inf".
std::string debug_number_fmt(double v);

// A deep copy; trees are never shared.
Expr clone_expr(const Expr& e);
Block clone_block(const Block& b);

}  // namespace lang
