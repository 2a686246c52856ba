/*
 * Recursive-descent parser that turns a token vector into a list of items whose bodies are
 * expression trees. One TokenCursor is passed by reference through the calls and holds the shared
 * state: position, nesting depth and the first error. Failure travels up as false or a null
 * ExprPtr, callers give up at once, and parse_program then drops the items read so far.
 * Expressions descend through one function per precedence level, from or (loosest) through and,
 * comparison, additive, multiplicative, unary and postfix down to primary forms. Nodes with child
 * expressions pass through finish, which records and limits tree height.
 */
#include "lang/parser.h"

#include <algorithm>

#include "lang/lexer.h"
#include "runtime/number_text.h"

using namespace runtime;

namespace lang {

namespace {

using K = TokenKind;

// Stands in for any position past the end of the vector; being static, it lets current return a
// reference there too.
const Token kEofToken{};

// The reference points into the token vector, which parsing does not modify, so it stays valid
// after consume has moved the cursor on.
const Token& current(const TokenCursor& c) {
    return c.pos < c.tokens.size() ? c.tokens[c.pos] : kEofToken;
}

K peek(const TokenCursor& c) { return current(c).kind; }

// At the end of the tokens this does nothing, so a loop that consumes until some closing token
// must also test for Eof or it would spin.
void consume(TokenCursor& c) {
    if (c.pos < c.tokens.size()) c.pos++;
}

// Callers that ignore the result make the token optional, which is how commas between arguments,
// array items and match arms may be left out.
bool accept(TokenCursor& c, K kind) {
    if (peek(c) != kind) return false;
    consume(c);
    return true;
}

// The first error wins: later failures met while unwinding do not overwrite it, so the message
// names the place where parsing really stopped. The result is false in either case, so bool
// functions can return the call directly.
bool fail(TokenCursor& c, std::string_view message, const Token& t) {
    if (c.error.empty()) {
        c.error = std::string(message);
        c.error += token_debug_fmt(t);
    }
    return false;
}

bool fail_nesting(TokenCursor& c) {
    if (c.error.empty()) {
        c.error = "nesting too deep (more than " + std::to_string(kMaxNesting) + " levels)";
    }
    return false;
}

// Meant for kinds without a payload. Only the kind is set here, while expect_token also compares
// text, code or boolean for kinds that have them.
bool expect(TokenCursor& c, K kind) {
    Token t;
    t.kind = kind;
    return expect_token(c, t);
}

// Enters one level of recursion; false (with the error set) beyond the limit.
struct NestingGuard {
    TokenCursor& c;
    bool ok;
    // The depth goes up even when the limit is exceeded, because the destructor lowers it in both
    // cases and the two must balance. A depth equal to kMaxNesting is still accepted.
    explicit NestingGuard(TokenCursor& cur) : c(cur), ok(++cur.depth <= kMaxNesting) {
        if (!ok) fail_nesting(c);
    }
    ~NestingGuard() { c.depth--; }
};

// Correctly rounded; a literal too large for a double is infinite.
double number_of(const std::string& text) {
    double v = 0;
    // Text that parse_decimal refuses becomes 0 instead of a parse error.
    return parse_decimal(text, v) ? v : 0;
}

// Height of the tallest statement value, 0 for an empty block. It dereferences each value, which
// holds because parse_block gives up before storing a statement without one.
uint32_t block_height(const Block& b) {
    uint32_t h = 0;
    for (const Stmt& s : b) h = std::max(h, s.value->height);
    return h;
}

// Sets the node's height from its children and refuses trees deeper than the limit;
// chains such as a + b + c or a.b.c grow without recursion in the parser, so the
// height, not only the parser's own depth, is what bounds later walks.
ExprPtr finish(TokenCursor& c, ExprPtr e) {
    // Children must be attached and have their own heights before this runs. With children of
    // heights 3 and 5 the node gets 6. Patterns are not counted here, since parse_pattern limits
    // their nesting with its own guard.
    uint32_t h = 0;
    if (e->a) h = std::max(h, e->a->height);
    if (e->b) h = std::max(h, e->b->height);
    h = std::max(h, block_height(e->body));
    for (const ElseIf& ei : e->elseifs) h = std::max({h, ei.cond->height, block_height(ei.body)});
    if (e->else_body) h = std::max(h, block_height(*e->else_body));
    for (const Expr& x : e->list) h = std::max(h, x.height);
    for (const MatchArm& arm : e->arms) h = std::max(h, arm.body.height);
    e->height = h + 1;
    if (e->height > kMaxNesting) {
        fail_nesting(c);
        // Dropping the node frees the whole subtree, and the null result makes the caller's loop
        // or return end the parse.
        return nullptr;
    }
    return e;
}

ExprPtr make(ExprKind kind) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    return e;
}

ExprPtr make_binop(TokenCursor& c, BinOpKind op, ExprPtr left, ExprPtr right) {
    auto e = make(ExprKind::BinOp);
    e->op = op;
    e->a = std::move(left);
    e->b = std::move(right);
    return finish(c, std::move(e));
}

ExprPtr parse_and(TokenCursor& c);
ExprPtr parse_compare(TokenCursor& c);
ExprPtr parse_additive(TokenCursor& c);
ExprPtr parse_multiplicative(TokenCursor& c);
ExprPtr parse_unary(TokenCursor& c);
ExprPtr parse_postfix(TokenCursor& c);
ExprPtr parse_primary(TokenCursor& c);

// Pairs the token that spells an infix operator with the operator stored in the tree; each table
// below forms one precedence level.
struct OpToken {
    K token;
    BinOpKind op;
};

// One left-associative infix level: operands from `next`, operators from `ops`.
template <size_t N>
ExprPtr parse_infix(TokenCursor& c, ExprPtr (*next)(TokenCursor&), const OpToken (&ops)[N]) {
    // For a - b - c, left is first a, then Sub(a, b), then Sub(Sub(a, b), c), so operators of one
    // level group to the left. A null left, whether from the first operand or from make_binop
    // refusing the height, ends the loop and is returned as the failure.
    ExprPtr left = next(c);
    while (left) {
        const OpToken* hit = nullptr;
        for (const OpToken& o : ops) {
            if (peek(c) == o.token) hit = &o;
        }
        if (!hit) break;
        consume(c);
        ExprPtr right = next(c);
        if (!right) return nullptr;
        left = make_binop(c, hit->op, std::move(left), std::move(right));
    }
    return left;
}

// The Or token has two roles told apart by position: after an operand it is this operator, while
// at the start of an operand parse_primary_inner reads it as the opening of a closure's parameter
// list.
constexpr OpToken kOrOps[] = {{K::Or, BinOpKind::Or}};
constexpr OpToken kAndOps[] = {{K::And, BinOpKind::And}};
constexpr OpToken kCompareOps[] = {
    {K::EqEq, BinOpKind::Eq}, {K::Ne, BinOpKind::Ne}, {K::Lt, BinOpKind::Lt},
    {K::Gt, BinOpKind::Gt},   {K::Le, BinOpKind::Le}, {K::Ge, BinOpKind::Ge},
};
constexpr OpToken kAdditiveOps[] = {{K::Plus, BinOpKind::Add}, {K::Minus, BinOpKind::Sub}};
constexpr OpToken kMultiplicativeOps[] = {
    {K::Star, BinOpKind::Mul}, {K::Slash, BinOpKind::Div}, {K::Percent, BinOpKind::Rem}};

ExprPtr parse_and(TokenCursor& c) { return parse_infix(c, parse_compare, kAndOps); }
ExprPtr parse_compare(TokenCursor& c) { return parse_infix(c, parse_additive, kCompareOps); }
ExprPtr parse_additive(TokenCursor& c) {
    return parse_infix(c, parse_multiplicative, kAdditiveOps);
}
ExprPtr parse_multiplicative(TokenCursor& c) {
    return parse_infix(c, parse_unary, kMultiplicativeOps);
}

ExprPtr number_expr(double v) {
    auto e = make(ExprKind::Number);
    e->number = v;
    return e;
}

ExprPtr bool_expr(bool v) {
    auto e = make(ExprKind::Bool);
    e->boolean = v;
    return e;
}

ExprPtr parse_unary(TokenCursor& c) {
    // Ownership words leave no trace in the tree.
    while (peek(c) == K::Own || peek(c) == K::Lend || peek(c) == K::Share ||
           peek(c) == K::Move || peek(c) == K::Copy) {
        consume(c);
    }
    K k = peek(c);
    // Without a prefix operator this level adds nothing. With one, the operand is a postfix form,
    // so -a.b negates a.b, while -a * b multiplies the negated a by b.
    if (k != K::Minus && k != K::Not && k != K::Ampersand && k != K::Wait) return parse_postfix(c);
    consume(c);
    ExprPtr operand = parse_postfix(c);
    if (!operand) return nullptr;
    // Minus and not have no node kind of their own here: -x becomes 0 - x and not x becomes x ==
    // false, so later passes meet them only as BinOp nodes.
    if (k == K::Minus) return make_binop(c, BinOpKind::Sub, number_expr(0), std::move(operand));
    if (k == K::Not) return make_binop(c, BinOpKind::Eq, std::move(operand), bool_expr(false));
    auto e = make(k == K::Ampersand ? ExprKind::Ref : ExprKind::Await);
    e->a = std::move(operand);
    return finish(c, std::move(e));
}

// Collapses a::b::c into one flat node: the identifier a and b make the names [a, b], then c is
// appended to them. Any other left side contributes its debug text as the first name. The node has
// no child expressions, so it does not go through finish.
ExprPtr postfix_path(ExprPtr e, std::string name) {
    if (e->kind == ExprKind::Path) {
        e->names.push_back(std::move(name));
        return e;
    }
    auto p = make(ExprKind::Path);
    p->names.push_back(e->kind == ExprKind::Ident ? std::move(e->text) : expr_debug_fmt(*e));
    p->names.push_back(std::move(name));
    return p;
}

// Applies suffixes from left to right, each wrapping what has been read so far, so a.b(c)[d] is an
// Index over a MethodCall. As separators are optional in lists, a parenthesis or bracket right
// after an expression is taken as its suffix: [a (b)] holds one call, [a, (b)] two items.
ExprPtr parse_postfix(TokenCursor& c) {
    ExprPtr e = parse_primary(c);
    while (e) {
        K k = peek(c);
        if (k == K::Dot) {
            consume(c);
            auto m = make(ExprKind::MethodCall);
            if (!expect_ident(c, m->text)) return nullptr;
            // The argument list is optional, and x.f and x.f() give the same node with an empty
            // list.
            if (accept(c, K::LParen)) {
                if (!parse_args(c, m->list) || !expect(c, K::RParen)) return nullptr;
            }
            m->a = std::move(e);
            e = finish(c, std::move(m));
        } else if (k == K::ColonColon) {
            consume(c);
            std::string name;
            if (!expect_ident(c, name)) return nullptr;
            e = postfix_path(std::move(e), std::move(name));
        } else if (k == K::LParen) {
            consume(c);
            auto call = make(ExprKind::Call);
            if (!parse_args(c, call->list) || !expect(c, K::RParen)) return nullptr;
            call->a = std::move(e);
            e = finish(c, std::move(call));
        } else if (k == K::LBracket) {
            consume(c);
            auto ix = make(ExprKind::Index);
            ix->b = parse_expr(c);
            if (!ix->b || !expect(c, K::RBracket)) return nullptr;
            ix->a = std::move(e);
            e = finish(c, std::move(ix));
        } else if (k == K::DotDot) {
            consume(c);
            auto r = make(ExprKind::Range);
            // The right end is a single primary form, so a larger expression there needs
            // parentheses.
            r->b = parse_primary(c);
            if (!r->b) return nullptr;
            r->a = std::move(e);
            e = finish(c, std::move(r));
        } else {
            break;
        }
    }
    return e;
}

// The order of the three steps matters, since each consumes tokens. On failure the block may be
// left partly filled, and callers discard it.
bool braced_block(TokenCursor& c, Block& out) {
    return expect(c, K::LBrace) && parse_block(c, out) && expect(c, K::RBrace);
}

ExprPtr parse_if(TokenCursor& c) {
    consume(c);
    auto e = make(ExprKind::If);
    e->a = parse_expr(c);
    if (!e->a || !braced_block(c, e->body)) return nullptr;
    // Else-if branches go into a flat list rather than nested If nodes, so a long chain adds no
    // height: a hundred branches of height 2 still give a node of height 3. A plain else ends the
    // loop.
    while (accept(c, K::Else)) {
        if (accept(c, K::If)) {
            ElseIf ei;
            ei.cond = parse_expr(c);
            if (!ei.cond || !braced_block(c, ei.body)) return nullptr;
            e->elseifs.push_back(std::move(ei));
        } else {
            e->else_body.emplace();
            if (!braced_block(c, *e->else_body)) return nullptr;
            break;
        }
    }
    return finish(c, std::move(e));
}

ExprPtr parse_match(TokenCursor& c) {
    consume(c);
    auto e = make(ExprKind::Match);
    // The subject is a postfix form, so an infix expression here must be put in parentheses.
    e->a = parse_postfix(c);
    if (!e->a || !expect(c, K::LBrace)) return nullptr;
    while (peek(c) != K::RBrace && peek(c) != K::Eof) {
        MatchArm arm;
        if (!parse_pattern(c, arm.pattern) || !expect(c, K::FatArrow)) return nullptr;
        ExprPtr body = parse_expr(c);
        if (!body) return nullptr;
        // Arms hold their body by value, so the node is moved out of its pointer, and the height
        // that finish reads later moves with it.
        arm.body = std::move(*body);
        e->arms.push_back(std::move(arm));
        accept(c, K::Comma);
    }
    if (!expect(c, K::RBrace)) return nullptr;
    return finish(c, std::move(e));
}

ExprPtr parse_closure(TokenCursor& c) {
    consume(c);
    auto e = make(ExprKind::Closure);
    // The same Or token opens and closes the parameter list, so an empty list is two of them in a
    // row. The body is a full expression and reaches as far right as it can: in a closure over x
    // with body x + 1, the whole sum belongs to the closure.
    if (peek(c) != K::Or) {
        while (peek(c) != K::Or && peek(c) != K::Eof) {
            std::string name;
            if (!expect_ident(c, name)) return nullptr;
            e->names.push_back(std::move(name));
            accept(c, K::Comma);
        }
    }
    consume(c);
    e->a = parse_expr(c);
    if (!e->a) return nullptr;
    return finish(c, std::move(e));
}

ExprPtr parse_asm(TokenCursor& c) {
    consume(c);
    accept(c, K::Not);
    if (!expect(c, K::LParen)) return nullptr;
    // Checked before advancing so that the message shows the offending token itself.
    if (peek(c) != K::String) {
        fail(c, "asm!() expects a string literal, got ", current(c));
        return nullptr;
    }
    auto e = make(ExprKind::Asm);
    e->text = advance_token(c).text;
    if (!expect(c, K::RParen)) return nullptr;
    return e;
}

ExprPtr parse_primary_inner(TokenCursor& c) {
    const Token& t = current(c);
    switch (t.kind) {
    case K::Number: return number_expr(number_of(advance_token(c).text));
    case K::String: {
        auto e = make(ExprKind::Str);
        e->text = advance_token(c).text;
        return e;
    }
    case K::Bool: return bool_expr(advance_token(c).boolean);
    case K::Ident: {
        auto e = make(ExprKind::Ident);
        e->text = advance_token(c).text;
        return e;
    }
    case K::LParen: {
        consume(c);
        // Empty parentheses are the unit value. Otherwise the inner expression is returned as it
        // is, so grouping shows only in the shape of the tree.
        if (accept(c, K::RParen)) return make(ExprKind::Unit);
        ExprPtr inner = parse_expr(c);
        if (!inner || !expect(c, K::RParen)) return nullptr;
        return inner;
    }
    // A bare block in expression position yields the same Do node as one introduced by the do
    // word.
    case K::LBrace: {
        consume(c);
        auto e = make(ExprKind::Do);
        if (!parse_block(c, e->body) || !expect(c, K::RBrace)) return nullptr;
        return finish(c, std::move(e));
    }
    case K::Do: {
        consume(c);
        auto e = make(ExprKind::Do);
        if (!braced_block(c, e->body)) return nullptr;
        return finish(c, std::move(e));
    }
    case K::If: return parse_if(c);
    case K::While: {
        consume(c);
        auto e = make(ExprKind::While);
        e->a = parse_expr(c);
        if (!e->a || !braced_block(c, e->body)) return nullptr;
        return finish(c, std::move(e));
    }
    case K::For: {
        consume(c);
        auto e = make(ExprKind::For);
        if (!expect_ident(c, e->text) || !expect(c, K::In)) return nullptr;
        // A postfix form is enough for a range such as 0..10, because the dots are handled in
        // parse_postfix; the brace that follows is no suffix and ends it.
        e->a = parse_postfix(c);
        if (!e->a || !braced_block(c, e->body)) return nullptr;
        return finish(c, std::move(e));
    }
    case K::Match: return parse_match(c);
    case K::LBracket: {
        consume(c);
        auto e = make(ExprKind::Array);
        while (peek(c) != K::RBracket && peek(c) != K::Eof) {
            ExprPtr item = parse_expr(c);
            if (!item) return nullptr;
            e->list.push_back(std::move(*item));
            accept(c, K::Comma);
        }
        if (!expect(c, K::RBracket)) return nullptr;
        return finish(c, std::move(e));
    }
    case K::Or: return parse_closure(c);
    // Return exists only as a statement kind, so a return inside an expression, such as a match
    // arm's body, is wrapped in a Do block holding that one statement. A return at the start of a
    // statement is taken by parse_block and does not get here.
    case K::Return: {
        consume(c);
        Stmt s;
        s.kind = StmtKind::Return;
        K k = peek(c);
        s.value = (k == K::RBrace || k == K::Semicolon || k == K::Eof) ? make(ExprKind::Unit)
                                                                        : parse_expr(c);
        if (!s.value) return nullptr;
        auto e = make(ExprKind::Do);
        e->body.push_back(std::move(s));
        return finish(c, std::move(e));
    }
    // The word is dropped, and the tree is that of the expression after it.
    case K::Async: consume(c); return parse_expr(c);
    case K::Asm: return parse_asm(c);
    default: break;
    }
    // A keyword with no form of its own above is read as an identifier, using the same spelling
    // expect_ident stores, so a name declared with such a word matches its later uses.
    if (is_keyword_kind(t.kind)) {
        auto e = make(ExprKind::Ident);
        e->text = std::string(keyword_english(t.kind));
        consume(c);
        return e;
    }
    fail(c, "unexpected token in expression: ", t);
    return nullptr;
}

// Every nested construct passes through a primary form, so the recursion is bounded here.
ExprPtr parse_primary(TokenCursor& c) {
    NestingGuard guard(c);
    if (!guard.ok) return nullptr;
    return parse_primary_inner(c);
}

// The caller has consumed the opening parenthesis; the closing one is consumed here. Ownership
// words and types are read past, and only the names are kept, in order.
bool parse_params(TokenCursor& c, std::vector<std::string>& params) {
    while (peek(c) != K::RParen && peek(c) != K::Eof) {
        while (peek(c) == K::Own || peek(c) == K::Lend || peek(c) == K::Ampersand) consume(c);
        std::string name;
        if (!expect_ident(c, name)) return false;
        params.push_back(std::move(name));
        if (accept(c, K::Colon)) parse_type(c);
        accept(c, K::Comma);
    }
    return expect(c, K::RParen);
}

bool parse_fn(TokenCursor& c, Item& out) {
    consume(c);
    out.kind = ItemKind::Fn;
    if (!expect_ident(c, out.name)) return false;
    skip_generics(c);
    if (!expect(c, K::LParen) || !parse_params(c, out.params)) return false;
    if (accept(c, K::Arrow)) parse_type(c);
    // The constraints are skipped token by token up to the body's opening brace and leave nothing
    // in the item.
    if (accept(c, K::Where)) {
        while (peek(c) != K::LBrace && peek(c) != K::Eof) consume(c);
    }
    return braced_block(c, out.body);
}

bool parse_mod(TokenCursor& c, Item& out) {
    consume(c);
    out.kind = ItemKind::Mod;
    if (!expect_ident(c, out.name) || !expect(c, K::LBrace)) return false;
    while (peek(c) != K::RBrace && peek(c) != K::Eof) {
        Item item;
        // Modules nest through parse_item, whose guard bounds this recursion.
        if (!parse_item(c, item)) return false;
        out.items.push_back(std::move(item));
    }
    return expect(c, K::RBrace);
}

bool parse_form(TokenCursor& c, Item& out) {
    consume(c);
    out.kind = ItemKind::Form;
    if (!expect_ident(c, out.name)) return false;
    skip_generics(c);
    if (!expect(c, K::LBrace)) return false;
    while (peek(c) != K::RBrace && peek(c) != K::Eof) {
        std::string field;
        if (!expect_ident(c, field)) return false;
        // Only field names are kept; a type is parsed just to get past it.
        out.fields.push_back(std::move(field));
        if (accept(c, K::Colon)) parse_type(c);
        if (!accept(c, K::Comma)) accept(c, K::Semicolon);
    }
    return expect(c, K::RBrace);
}

bool parse_choose(TokenCursor& c, Item& out) {
    consume(c);
    out.kind = ItemKind::Choose;
    if (!expect_ident(c, out.name)) return false;
    skip_generics(c);
    if (!expect(c, K::LBrace)) return false;
    while (peek(c) != K::RBrace && peek(c) != K::Eof) {
        std::string name;
        if (!expect_ident(c, name)) return false;
        // Only the number of payload entries is kept: Pair(a: T, b: T) gives 2, and a variant
        // without parentheses gives 0.
        uint64_t count = 0;
        if (accept(c, K::LParen)) {
            while (peek(c) != K::RParen && peek(c) != K::Eof) {
                consume(c);  // the entry's name or type word; neither it nor its error is kept
                if (accept(c, K::Colon)) parse_type(c);
                accept(c, K::Comma);
                count++;
            }
            if (!expect(c, K::RParen)) return false;
        }
        out.variants.emplace_back(std::move(name), count);
        if (!accept(c, K::Comma)) accept(c, K::Semicolon);
    }
    return expect(c, K::RBrace);
}

bool parse_use(TokenCursor& c, Item& out) {
    consume(c);
    out.kind = ItemKind::Use;
    Token t = advance_token(c);
    if (t.kind != K::String) return fail(c, "use: expected string path, got ", t);
    out.path = std::move(t.text);
    if (accept(c, K::As)) {
        // The alias is engaged only when the as word is present, so an empty optional means that
        // none was written.
        out.alias.emplace();
        if (!expect_ident(c, *out.alias)) return false;
    }
    return true;
}

}  // namespace

// Returns a copy, so callers may move the text out of it while the vector stays intact. At the end
// of the tokens it returns the Eof token however often it is called.
Token advance_token(TokenCursor& c) {
    Token t = current(c);
    consume(c);
    return t;
}

// The token is consumed even on a mismatch. That does no harm because a failure here ends the
// parse and nothing is read again from that position.
bool expect_token(TokenCursor& c, const Token& expected) {
    Token got = advance_token(c);
    bool same = got.kind == expected.kind;
    if (same && token_has_text(got.kind)) same = got.text == expected.text;
    if (same && got.kind == K::Char) same = got.code == expected.code;
    if (same && got.kind == K::Bool) same = got.boolean == expected.boolean;
    if (same) return true;
    if (c.error.empty()) {
        c.error = "expected " + token_debug_fmt(expected) + ", got " + token_debug_fmt(got);
    }
    return false;
}

// Keywords pass as names too, stored with the text keyword_english gives them. On failure the
// caller's string is left as it was.
bool expect_ident(TokenCursor& c, std::string& name) {
    Token t = advance_token(c);
    if (t.kind == K::Ident) {
        name = std::move(t.text);
        return true;
    }
    if (is_keyword_kind(t.kind)) {
        name = std::string(keyword_english(t.kind));
        return true;
    }
    return fail(c, "expected identifier, got ", t);
}

// Consumes nothing unless the next token opens a list. For <A<B>> with each bracket as its own
// token, the depth runs 1, 2, 1, 0 and the last bracket ends the skip. An unclosed list runs to
// Eof without an error here; the callers' next expect reports it.
void skip_generics(TokenCursor& c) {
    if (peek(c) != K::Lt) return;
    int depth = 0;
    for (;;) {
        K k = advance_token(c).kind;
        if (k == K::Lt) depth++;
        if (k == K::Gt && --depth == 0) return;
        if (k == K::Eof) return;
    }
}

// Has no failure result and leaves the stopping token for the caller; if the first token already
// stops it, the text is empty. Most callers want only the cursor movement, and the type alias in
// parse_item is the one that keeps the text.
std::string parse_type(TokenCursor& c) {
    std::string text;
    int depth = 0;
    for (;;) {
        const Token& t = current(c);
        K k = t.kind;
        if (k == K::Eof) break;
        // Stopping tokens count only outside angle brackets. In map<a, b>, the first comma is met
        // at depth 1 and becomes part of the text, while the second is met at depth 0 and ends the
        // type.
        if (depth == 0 && (k == K::Where || k == K::Arrow || k == K::RParen || k == K::LBrace ||
                           k == K::Comma || k == K::Semicolon)) {
            break;
        }
        if (k == K::Lt) {
            text += '<';
            depth++;
        } else if (k == K::Gt && depth > 0) {
            text += '>';
            depth--;
        } else {
            text += token_debug_fmt(t);
        }
        consume(c);
    }
    return text;
}

// Stops in front of the closing parenthesis, which the caller must expect. Reaching Eof also
// returns true, so the missing parenthesis is reported by that expect.
bool parse_args(TokenCursor& c, std::vector<Expr>& out) {
    while (peek(c) != K::RParen && peek(c) != K::Eof) {
        ExprPtr e = parse_expr(c);
        if (!e) return false;
        out.push_back(std::move(*e));
        accept(c, K::Comma);
    }
    return true;
}

ExprPtr parse_expr(TokenCursor& c) { return parse_infix(c, parse_and, kOrOps); }

// Leaves the closing brace to the caller, which also catches a block cut off by Eof. A statement
// that is neither a binding nor a return keeps the default kind of Stmt.
bool parse_block(TokenCursor& c, Block& out) {
    while (peek(c) != K::RBrace && peek(c) != K::Eof) {
        Stmt s;
        if (peek(c) == K::Bind) {
            consume(c);
            s.kind = StmtKind::Bind;
            if (!expect_ident(c, s.name) || !expect(c, K::Eq)) return false;
            s.value = parse_expr(c);
        } else if (peek(c) == K::Return) {
            consume(c);
            s.kind = StmtKind::Return;
            K k = peek(c);
            // A bare return gets a Unit value, so that each stored statement has a value for
            // block_height and later walks to follow.
            s.value = (k == K::RBrace || k == K::Semicolon) ? make(ExprKind::Unit) : parse_expr(c);
        } else {
            s.value = parse_expr(c);
        }
        if (!s.value) return false;
        out.push_back(std::move(s));
        accept(c, K::Semicolon);
    }
    return true;
}

bool parse_pattern(TokenCursor& c, Pattern& out) {
    // Patterns nest without passing through parse_primary, so they need a guard of their own; it
    // counts on the same depth as expressions and items.
    NestingGuard guard(c);
    if (!guard.ok) return false;
    const Token& t = current(c);
    switch (t.kind) {
    case K::Number:
        out.kind = PatternKind::Number;
        out.number = number_of(advance_token(c).text);
        return true;
    case K::String:
        out.kind = PatternKind::Str;
        out.text = advance_token(c).text;
        return true;
    case K::Bool:
        out.kind = PatternKind::Bool;
        out.boolean = advance_token(c).boolean;
        return true;
    case K::Ok:
    case K::Bad:
        out.kind = PatternKind::Constructor;
        out.text = t.kind == K::Ok ? "ok" : "bad";
        consume(c);
        // The inner pattern is optional and at most one: ok alone leaves inner null, while ok(x)
        // sets it.
        if (accept(c, K::LParen)) {
            out.inner = std::make_unique<Pattern>();
            if (!parse_pattern(c, *out.inner) || !expect(c, K::RParen)) return false;
        }
        return true;
    default: break;
    }
    if (!expect_ident(c, out.text)) return false;
    // Parentheses decide the kind, even when empty: none() is a Variant with no items, while none
    // is an Ident pattern.
    if (accept(c, K::LParen)) {
        out.kind = PatternKind::Variant;
        while (peek(c) != K::RParen && peek(c) != K::Eof) {
            Pattern inner;
            if (!parse_pattern(c, inner)) return false;
            out.items.push_back(std::move(inner));
            accept(c, K::Comma);
        }
        return expect(c, K::RParen);
    }
    out.kind = out.text == "_" ? PatternKind::Wildcard : PatternKind::Ident;
    // Cleared so that a wildcard carries no name that could be mistaken for a binding.
    if (out.kind == PatternKind::Wildcard) out.text.clear();
    return true;
}

bool parse_item(TokenCursor& c, Item& out) {
    // Items, expressions and patterns share one depth count: a top-level function is at depth 1,
    // and the first primary form in its body at 2, so each enclosing module leaves one level less
    // for the code inside.
    NestingGuard guard(c);
    if (!guard.ok) return false;
    // Accepted in front of any item, but recorded only for functions.
    bool is_async = accept(c, K::Async);
    switch (peek(c)) {
    case K::Bind:
        consume(c);
        out.kind = ItemKind::Bind;
        if (!expect_ident(c, out.name) || !expect(c, K::Eq)) return false;
        out.value = parse_expr(c);
        return out.value != nullptr;
    case K::Fn:
        out.is_async = is_async;
        return parse_fn(c, out);
    case K::Mod: return parse_mod(c, out);
    case K::Type:
        consume(c);
        out.kind = ItemKind::Type;
        if (!expect_ident(c, out.name)) return false;
        skip_generics(c);
        if (!expect(c, K::As)) return false;
        out.target = parse_type(c);
        return true;
    case K::Form: return parse_form(c, out);
    case K::Choose: return parse_choose(c, out);
    case K::Use: return parse_use(c, out);
    default: return fail(c, "unexpected token at top level: ", current(c));
    }
}

ParseResult parse_program(std::vector<Token> tokens) {
    TokenCursor c;
    c.tokens = std::move(tokens);
    ParseResult r;
    // The loop ends because parse_item either consumes at least one token or fails. An empty token
    // vector succeeds with no items.
    while (peek(c) != K::Eof) {
        Item item;
        if (!parse_item(c, item)) {
            // The result is all or nothing: items parsed before the error are dropped, so a caller
            // does not get part of a program.
            r.items.clear();
            r.error = std::move(c.error);
            return r;
        }
        r.items.push_back(std::move(item));
    }
    r.ok = true;
    return r;
}

ParseResult parse_source(std::string_view source) { return parse_program(lex_all(source)); }

}  // namespace lang
