#include "lang/ast.h"

namespace lang {

namespace {

ExprPtr clone_ptr(const ExprPtr& e) { return e ? std::make_unique<Expr>(clone_expr(*e)) : nullptr; }

Pattern clone_pattern(const Pattern& p) {
    Pattern out;
    out.kind = p.kind;
    out.boolean = p.boolean;
    out.number = p.number;
    out.text = p.text;
    if (p.inner) out.inner = std::make_unique<Pattern>(clone_pattern(*p.inner));
    for (const Pattern& x : p.items) out.items.push_back(clone_pattern(x));
    return out;
}

}  // namespace

Block clone_block(const Block& b) {
    Block out;
    out.reserve(b.size());
    for (const Stmt& s : b) out.push_back(Stmt{s.kind, s.name, clone_ptr(s.value)});
    return out;
}

Expr clone_expr(const Expr& e) {
    Expr out;
    out.kind = e.kind;
    out.op = e.op;
    out.boolean = e.boolean;
    out.height = e.height;
    out.number = e.number;
    out.text = e.text;
    out.a = clone_ptr(e.a);
    out.b = clone_ptr(e.b);
    out.body = clone_block(e.body);
    for (const ElseIf& ei : e.elseifs) out.elseifs.push_back(ElseIf{clone_ptr(ei.cond), clone_block(ei.body)});
    if (e.else_body) out.else_body = clone_block(*e.else_body);
    for (const Expr& x : e.list) out.list.push_back(clone_expr(x));
    out.names = e.names;
    for (const MatchArm& arm : e.arms) out.arms.push_back(MatchArm{clone_pattern(arm.pattern), clone_expr(arm.body)});
    return out;
}

}  // namespace lang
