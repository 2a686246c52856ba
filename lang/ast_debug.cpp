#include <cmath>

#include "lang/ast.h"
#include "runtime/number_text.h"
#include "lang/token.h"

using namespace runtime;

namespace lang {

namespace {

constexpr std::string_view kExprNames[] = {
    "Str", "Number", "Bool", "Unit", "Ident", "Do", "If", "For", "While", "Match", "Call",
    "MethodCall", "Path", "Range", "Ref", "Await", "BinOp", "Array", "Index", "Closure", "Asm",
};

constexpr std::string_view kOpNames[] = {
    "Add", "Sub", "Mul", "Div", "Rem", "Eq", "Ne", "Lt", "Gt", "Le", "Ge", "And", "Or",
};

void put_expr(std::string& out, const Expr& e);
void put_stmt(std::string& out, const Stmt& s);
void put_pattern(std::string& out, const Pattern& p);

void put_text(std::string& out, std::string_view s) { append_debug_quoted(out, s, '"'); }

template <class T, class F>
void put_list(std::string& out, const std::vector<T>& xs, F put) {
    out += '[';
    for (size_t i = 0; i < xs.size(); i++) {
        if (i > 0) out += ", ";
        put(out, xs[i]);
    }
    out += ']';
}

void put_block(std::string& out, const Block& b) { put_list(out, b, put_stmt); }
void put_exprs(std::string& out, const std::vector<Expr>& xs) { put_list(out, xs, put_expr); }
void put_texts(std::string& out, const std::vector<std::string>& xs) {
    put_list(out, xs, [](std::string& o, const std::string& s) { put_text(o, s); });
}

void put_arm(std::string& out, const MatchArm& arm) {
    out += "MatchArm { pattern: ";
    put_pattern(out, arm.pattern);
    out += ", body: ";
    put_expr(out, arm.body);
    out += " }";
}

void put_elseif(std::string& out, const ElseIf& e) {
    out += '(';
    put_expr(out, *e.cond);
    out += ", ";
    put_block(out, e.body);
    out += ')';
}

void put_expr(std::string& out, const Expr& e) {
    out += kExprNames[static_cast<size_t>(e.kind)];
    switch (e.kind) {
    case ExprKind::Unit: return;
    case ExprKind::If:
        out += " { cond: ";
        put_expr(out, *e.a);
        out += ", then: ";
        put_block(out, e.body);
        out += ", elseifs: ";
        put_list(out, e.elseifs, put_elseif);
        out += ", else_body: ";
        if (e.else_body) {
            out += "Some(";
            put_block(out, *e.else_body);
            out += ')';
        } else {
            out += "None";
        }
        out += " }";
        return;
    case ExprKind::For:
        out += " { var: ";
        put_text(out, e.text);
        out += ", iter: ";
        put_expr(out, *e.a);
        out += ", body: ";
        put_block(out, e.body);
        out += " }";
        return;
    case ExprKind::While:
        out += " { cond: ";
        put_expr(out, *e.a);
        out += ", body: ";
        put_block(out, e.body);
        out += " }";
        return;
    case ExprKind::MethodCall:
        out += " { receiver: ";
        put_expr(out, *e.a);
        out += ", method: ";
        put_text(out, e.text);
        out += ", args: ";
        put_exprs(out, e.list);
        out += " }";
        return;
    default: break;
    }
    out += '(';
    switch (e.kind) {
    case ExprKind::Str:
    case ExprKind::Ident:
    case ExprKind::Asm: put_text(out, e.text); break;
    case ExprKind::Number: out += debug_number_fmt(e.number); break;
    case ExprKind::Bool: out += e.boolean ? "true" : "false"; break;
    case ExprKind::Do: put_block(out, e.body); break;
    case ExprKind::Match:
        put_expr(out, *e.a);
        out += ", ";
        put_list(out, e.arms, put_arm);
        break;
    case ExprKind::Call:
        put_expr(out, *e.a);
        out += ", ";
        put_exprs(out, e.list);
        break;
    case ExprKind::Path: put_texts(out, e.names); break;
    case ExprKind::Range:
    case ExprKind::Index:
        put_expr(out, *e.a);
        out += ", ";
        put_expr(out, *e.b);
        break;
    case ExprKind::Ref:
    case ExprKind::Await: put_expr(out, *e.a); break;
    case ExprKind::BinOp:
        out += kOpNames[static_cast<size_t>(e.op)];
        out += ", ";
        put_expr(out, *e.a);
        out += ", ";
        put_expr(out, *e.b);
        break;
    case ExprKind::Array: put_exprs(out, e.list); break;
    case ExprKind::Closure:
        put_texts(out, e.names);
        out += ", ";
        put_expr(out, *e.a);
        break;
    default: break;
    }
    out += ')';
}

void put_stmt(std::string& out, const Stmt& s) {
    switch (s.kind) {
    case StmtKind::Bind:
        out += "Bind(";
        put_text(out, s.name);
        out += ", ";
        break;
    case StmtKind::Expr: out += "Expr("; break;
    case StmtKind::Return: out += "Return("; break;
    }
    put_expr(out, *s.value);
    out += ')';
}

void put_pattern(std::string& out, const Pattern& p) {
    switch (p.kind) {
    case PatternKind::Wildcard: out += "Wildcard"; return;
    case PatternKind::Str:
        out += "Str(";
        put_text(out, p.text);
        break;
    case PatternKind::Number:
        out += "Number(";
        out += debug_number_fmt(p.number);
        break;
    case PatternKind::Bool: out += p.boolean ? "Bool(true" : "Bool(false"; break;
    case PatternKind::Ident:
        out += "Ident(";
        put_text(out, p.text);
        break;
    case PatternKind::Constructor:
        out += "Constructor(";
        put_text(out, p.text);
        out += ", ";
        if (p.inner) {
            out += "Some(";
            put_pattern(out, *p.inner);
            out += ')';
        } else {
            out += "None";
        }
        break;
    case PatternKind::Variant:
        out += "Variant(";
        put_text(out, p.text);
        out += ", ";
        put_list(out, p.items, put_pattern);
        break;
    }
    out += ')';
}

}  // namespace

std::string_view expr_kind_name(ExprKind k) { return kExprNames[static_cast<size_t>(k)]; }
std::string_view binop_name(BinOpKind k) { return kOpNames[static_cast<size_t>(k)]; }

std::string debug_number_fmt(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string out = std::signbit(v) ? "-" : "";
    if (v == 0) return out + "0.0";
    double mag = std::fabs(v);
    ShortestDigits d = shortest_digits(mag);
    std::string_view digits(d.digits, d.count);
    if (mag >= 1e16 || mag < 1e-4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(d.point - 1);
    } else if (d.point >= d.count) {
        out += digits;
        out.append(d.point - d.count, '0');
        out += ".0";
    } else if (d.point <= 0) {
        out += "0.";
        out.append(-d.point, '0');
        out += digits;
    } else {
        out += digits.substr(0, d.point);
        out += '.';
        out += digits.substr(d.point);
    }
    return out;
}

std::string expr_debug_fmt(const Expr& e) {
    std::string out;
    put_expr(out, e);
    return out;
}

std::string stmt_debug_fmt(const Stmt& s) {
    std::string out;
    put_stmt(out, s);
    return out;
}

std::string pattern_debug_fmt(const Pattern& p) {
    std::string out;
    put_pattern(out, p);
    return out;
}

}  // namespace lang
