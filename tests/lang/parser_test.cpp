/*
 * Checks the parser by comparing printed trees and exact error messages. Expression and statement
 * cases go through `body_debug`, which wraps them in a function, while items and errors are given
 * to `parse_source` as whole programs. The later tests compare one program written with keywords
 * of different languages and probe the nesting limit. Debug text is the common measure, so a
 * change to the printing functions breaks these cases even when the tree stays the same.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang/parser.h"

using namespace lang;

namespace {

// The debug text of the statements of a function body holding src.
std::string body_debug(const std::string& src) {
    // The line breaks around `src` keep a trailing line comment in a case from swallowing the
    // closing brace.
    ParseResult r = parse_source("fn f() {\n" + src + "\n}");
    // Failures come back as text too, so the case table can expect an error in the same column as
    // a tree.
    if (!r.ok) return "error: " + r.error;
    std::string out;
    // `at(0)` throws if no item came back, where plain indexing would be undefined.
    for (const Stmt& s : r.items.at(0).body) {
        if (!out.empty()) out += "; ";
        out += stmt_debug_fmt(s);
    }
    return out;
}

// Shared by two tests: `debug` holds a printed tree in one and a bare error message in the other.
struct Case {
    const char* src;
    const char* debug;
};

// Operators without a node of their own are rewritten: `-2` becomes 0 - 2 and `!a` becomes a ==
// false. Both bind tighter than `*`. All comparisons share one level and group to the left, so `1
// < 2 < 3` compares the result of the first with 3. `&&` binds tighter than `||`, and a single `|`
// after an operand means the same as `||`.
TEST(Parser, ExpressionDebugText) {
    // `..` binds as tightly as a call and takes only a simple operand on its right. So `0..n + 1`
    // adds 1 to the range, and `0..len(xs)` calls the range `0..len`. Some words leave no trace in
    // the tree: `own copy x` is just x. Keywords used as values become identifiers in their
    // English spelling, so 停止 prints as `stop`. Commas between array elements and match arms are
    // optional. A bare `return` inside an expression is wrapped in a Do block.
    const Case cases[] = {
        {"f(1)", "Expr(Call(Ident(\"f\"), [Number(1.0)]))"},
        {"a + 1", "Expr(BinOp(Add, Ident(\"a\"), Number(1.0)))"},
        {"-2 * 3", "Expr(BinOp(Mul, BinOp(Sub, Number(0.0), Number(2.0)), Number(3.0)))"},
        {"!a == b", "Expr(BinOp(Eq, BinOp(Eq, Ident(\"a\"), Bool(false)), Ident(\"b\")))"},
        {"a || b && c", "Expr(BinOp(Or, Ident(\"a\"), BinOp(And, Ident(\"b\"), Ident(\"c\"))))"},
        {"1 < 2 < 3", "Expr(BinOp(Lt, BinOp(Lt, Number(1.0), Number(2.0)), Number(3.0)))"},
        {"a - b - c", "Expr(BinOp(Sub, BinOp(Sub, Ident(\"a\"), Ident(\"b\")), Ident(\"c\")))"},
        {"1 + 2 * 3 % 4 == 5 != 6 >= 7",
         "Expr(BinOp(Ge, BinOp(Ne, BinOp(Eq, BinOp(Add, Number(1.0), BinOp(Rem, BinOp(Mul, "
         "Number(2.0), Number(3.0)), Number(4.0))), Number(5.0)), Number(6.0)), Number(7.0)))"},
        {"a <= b / c > d", "Expr(BinOp(Gt, BinOp(Le, Ident(\"a\"), BinOp(Div, Ident(\"b\"), "
                           "Ident(\"c\"))), Ident(\"d\")))"},
        {"a | b", "Expr(BinOp(Or, Ident(\"a\"), Ident(\"b\")))"},
        {"(1 + 2) * 3", "Expr(BinOp(Mul, BinOp(Add, Number(1.0), Number(2.0)), Number(3.0)))"},
        {"()", "Expr(Unit)"},
        {"a.b", "Expr(MethodCall { receiver: Ident(\"a\"), method: \"b\", args: [] })"},
        {"a.b()", "Expr(MethodCall { receiver: Ident(\"a\"), method: \"b\", args: [] })"},
        {"xs.push(1, 2,)", "Expr(MethodCall { receiver: Ident(\"xs\"), method: \"push\", args: "
                           "[Number(1.0), Number(2.0)] })"},
        {"a::b::c", "Expr(Path([\"a\", \"b\", \"c\"]))"},
        {"f()::x", "Expr(Path([\"Call(Ident(\\\"f\\\"), [])\", \"x\"]))"},
        {"0..n + 1", "Expr(BinOp(Add, Range(Number(0.0), Ident(\"n\")), Number(1.0)))"},
        {"0..len(xs)", "Expr(Call(Range(Number(0.0), Ident(\"len\")), [Ident(\"xs\")]))"},
        {"xs[i + 1][0]", "Expr(Index(Index(Ident(\"xs\"), BinOp(Add, Ident(\"i\"), "
                         "Number(1.0))), Number(0.0)))"},
        {"&x", "Expr(Ref(Ident(\"x\")))"},
        {"wait f()", "Expr(Await(Call(Ident(\"f\"), [])))"},
        {"own copy x", "Expr(Ident(\"x\"))"},
        {"[1, \"a\" true]", "Expr(Array([Number(1.0), Str(\"a\"), Bool(true)]))"},
        {"[]", "Expr(Array([]))"},
        {"|x| x * 2", "Expr(Closure([\"x\"], BinOp(Mul, Ident(\"x\"), Number(2.0))))"},
        {"|a, b| a", "Expr(Closure([\"a\", \"b\"], Ident(\"a\")))"},
        {"| | 1", "Expr(Closure([], Number(1.0)))"},
        {"asm!(\"nop\")", "Expr(Asm(\"nop\"))"},
        {"asm(\"wfe\")", "Expr(Asm(\"wfe\"))"},
        {"async f", "Expr(Ident(\"f\"))"},
        {"stop + ok", "Expr(BinOp(Add, Ident(\"stop\"), Ident(\"ok\")))"},
        {"停止(无)", "Expr(Call(Ident(\"stop\"), [Ident(\"none\")]))"},
        {"{ 1 }", "Expr(Do([Expr(Number(1.0))]))"},
        {"do { }", "Expr(Do([]))"},
        {"while true { }", "Expr(While { cond: Bool(true), body: [] })"},
        {"for i in 0..3 { }",
         "Expr(For { var: \"i\", iter: Range(Number(0.0), Number(3.0)), body: [] })"},
        {"if a { f() }", "Expr(If { cond: Ident(\"a\"), then: [Expr(Call(Ident(\"f\"), []))], "
                         "elseifs: [], else_body: None })"},
        {"if a { } else { }",
         "Expr(If { cond: Ident(\"a\"), then: [], elseifs: [], else_body: Some([]) })"},
        {"if a { } else if b { } else if c { 1 } else { 2 }",
         "Expr(If { cond: Ident(\"a\"), then: [], elseifs: [(Ident(\"b\"), []), (Ident(\"c\"), "
         "[Expr(Number(1.0))])], else_body: Some([Expr(Number(2.0))]) })"},
        {"match v { ok(x) => x, bad(e) => 0 _ => 1 }",
         "Expr(Match(Ident(\"v\"), [MatchArm { pattern: Constructor(\"ok\", Some(Ident(\"x\"))), "
         "body: Ident(\"x\") }, MatchArm { pattern: Constructor(\"bad\", Some(Ident(\"e\"))), "
         "body: Number(0.0) }, MatchArm { pattern: Wildcard, body: Number(1.0) }]))"},
        {"match v { 1 => a \"s\" => b false => c ok => d Point(a b) => e Nil() => f }",
         "Expr(Match(Ident(\"v\"), [MatchArm { pattern: Number(1.0), body: Ident(\"a\") }, "
         "MatchArm { pattern: Str(\"s\"), body: Ident(\"b\") }, MatchArm { pattern: Bool(false), "
         "body: Ident(\"c\") }, MatchArm { pattern: Constructor(\"ok\", None), body: "
         "Ident(\"d\") }, MatchArm { pattern: Variant(\"Point\", [Ident(\"a\"), Ident(\"b\")]), "
         "body: Ident(\"e\") }, MatchArm { pattern: Variant(\"Nil\", []), body: Ident(\"f\") }]))"},
        // Statements: binds, returns with and without a value, one optional semicolon.
        {"bind a = 1 bind b = 2", "Bind(\"a\", Number(1.0)); Bind(\"b\", Number(2.0))"},
        {"bind x = 1;", "Bind(\"x\", Number(1.0))"},
        {"return", "Return(Unit)"},
        {"return; 1", "Return(Unit); Expr(Number(1.0))"},
        {"return 1 + 1", "Return(BinOp(Add, Number(1.0), Number(1.0)))"},
        {"a + return", "Expr(BinOp(Add, Ident(\"a\"), Do([Return(Unit)])))"},
        {"x = 1", "error: unexpected token in expression: Eq"},
        // Texts and numbers in debug text.
        {"\"q\\\"b\\\\n\\n\"", "Expr(Str(\"q\\\"b\\\\n\\n\"))"},
        {"0.1 2.5 3 0.00001 10000000000000000 0.0001 123456789012345678901234567890",
         "Expr(Number(0.1)); Expr(Number(2.5)); Expr(Number(3.0)); Expr(Number(1e-5)); "
         "Expr(Number(1e16)); Expr(Number(0.0001)); Expr(Number(1.2345678901234568e29))"},
        {"0.000015 1234567890123456.5 9999999999999998", "Expr(Number(1.5e-5)); "
         "Expr(Number(1234567890123456.5)); Expr(Number(9999999999999998.0))"},
    };
    for (const Case& c : cases) EXPECT_EQ(body_debug(c.src), c.debug) << "source: " << c.src;
}

// Calls the formatter directly, because a minus sign in source becomes a subtraction and never
// reaches it as a negative number. Zero keeps its sign, and the last product exceeds the range of
// a double and so becomes infinity.
TEST(Parser, NumbersOutsideLiterals) {
    EXPECT_EQ(debug_number_fmt(-0.0), "-0.0");
    EXPECT_EQ(debug_number_fmt(-3), "-3.0");
    EXPECT_EQ(debug_number_fmt(1.0 / 0.0), "inf");
    EXPECT_EQ(debug_number_fmt(-1.0 / 0.0), "-inf");
    EXPECT_EQ(debug_number_fmt(0.0 / 0.0), "NaN");
    EXPECT_EQ(debug_number_fmt(-2.5e-300), "-2.5e-300");
    EXPECT_EQ(debug_number_fmt(1e300 * 1e300), "inf");
}

TEST(Parser, ErrorMessages) {
    // The message names the first token that did not fit, in its debug form. `for` and `match`
    // read an operand without binary operators, so `a + b` stops at Plus, where the brace should
    // be. In `||1` the two bars are one token that opens a closure, and a parameter name must
    // follow. One semicolon may end a statement; a second one is read as the start of an
    // expression. A type swallows `fn f (` and ends only at the closing parenthesis, which then
    // stands alone at top level.
    const Case cases[] = {
        {"bind x = 1;", "unexpected token at top level: Semicolon"},
        {"fn f() { 1;; }", "unexpected token in expression: Semicolon"},
        {"fn f() { return", "unexpected token in expression: Eof"},
        {"fn f() { - -x }", "unexpected token in expression: Minus"},
        {"fn f() { !-x }", "unexpected token in expression: Minus"},
        {"fn f() { for i in a + b { } }", "expected LBrace, got Plus"},
        {"fn f() { match a + b { } }", "expected LBrace, got Plus"},
        {"fn f() { ||1 }", "expected identifier, got Number(\"1\")"},
        {"fn f() { if a { } else 1 }", "expected LBrace, got Number(\"1\")"},
        {"fn f() { match v { A::B => 1 } }", "expected FatArrow, got ColonColon"},
        {"fn f() { a ? b }", "unexpected token in expression: Error(\"?\")"},
        {"fn f() { \"x\" }}", "unexpected token at top level: RBrace"},
        {"fn f( { }", "expected identifier, got LBrace"},
        {"fn 1() { }", "expected identifier, got Number(\"1\")"},
        {"fn f() { asm!(x) }", "asm!() expects a string literal, got Ident(\"x\")"},
        {"use foo", "use: expected string path, got Ident(\"foo\")"},
        {"x", "unexpected token at top level: Ident(\"x\")"},
        {"fn f() { f(1", "expected RParen, got Eof"},
        {"fn f() { bind 1 = 2 }", "expected identifier, got Number(\"1\")"},
        {"fn f() { bind x 2 }", "expected Eq, got Number(\"2\")"},
        {"type T as i32 fn f() { }", "unexpected token at top level: RParen"},
        {"fn f() { [1, 2 }", "unexpected token in expression: RBrace"},
        {"fn f() { xs[1 }", "expected RBracket, got RBrace"},
        {"\xEF\xBB\xBF" "fn f() { }", "unexpected token at top level: Error(\"\\u{feff}\")"},
    };
    for (const Case& c : cases) {
        ParseResult r = parse_source(c.src);
        EXPECT_FALSE(r.ok) << c.src;
        EXPECT_EQ(r.error, c.debug) << "source: " << c.src;
        // A failed parse gives back no partial result. In `fn f() { "x" }}` the function is
        // complete before the stray brace, yet the list is empty.
        EXPECT_TRUE(r.items.empty());
    }
}

TEST(Parser, Items) {
    ParseResult r = parse_source(
        "use \"lib/util\" as u\n"
        "use \"other\"\n"
        "async bind limit = 10\n"
        "async fn go<T: Clone<X>>(own a: Vec<T>, &b, lend c: i32,) -> Map<K, V> where T: Copy {\n"
        "  return a\n"
        "}\n"
        "fn stop(停止) { }\n"
        "mod m { fn inner() { } mod deeper { bind k = 1 } }\n"
        "form Point<T> { x: f64, y: f64; z }\n"
        "choose Shape { Circle(f64), Rect(w: f64, h: f64); Empty, Unit() }\n"
        "type Pair<A> as Map<String, Vec<i32>>");
    ASSERT_TRUE(r.ok) << r.error;
    // Only top-level items count: `inner`, `deeper` and `k` are reached through the module `m`.
    ASSERT_EQ(r.items.size(), 9u);
    const Item& use1 = r.items[0];
    EXPECT_EQ(use1.kind, ItemKind::Use);
    EXPECT_EQ(use1.path, "lib/util");
    EXPECT_EQ(use1.alias, std::optional<std::string>("u"));
    // Without `as` the alias is absent, which differs from an empty string.
    EXPECT_FALSE(r.items[1].alias.has_value());
    EXPECT_EQ(r.items[2].kind, ItemKind::Bind);
    EXPECT_EQ(r.items[2].name, "limit");
    EXPECT_EQ(expr_debug_fmt(*r.items[2].value), "Number(10.0)");
    const Item& go = r.items[3];
    EXPECT_EQ(go.kind, ItemKind::Fn);
    EXPECT_TRUE(go.is_async);
    // Only parameter names are kept. `own`, `&`, `lend` and the types are read and dropped, and a
    // trailing comma is allowed.
    EXPECT_EQ(go.params, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(go.body.size(), 1u);
    EXPECT_EQ(stmt_debug_fmt(go.body[0]), "Return(Ident(\"a\"))");
    EXPECT_FALSE(r.items[4].is_async);
    EXPECT_EQ(r.items[4].name, "stop");
    // A keyword is accepted as a name and stored in its English spelling, here both for the
    // function and for its parameter 停止.
    EXPECT_EQ(r.items[4].params, std::vector<std::string>{"stop"});
    const Item& m = r.items[5];
    EXPECT_EQ(m.kind, ItemKind::Mod);
    ASSERT_EQ(m.items.size(), 2u);
    EXPECT_EQ(m.items[1].items.at(0).name, "k");
    // Fields may be separated by a comma or a semicolon, and the type may be left out, as with
    // `z`.
    EXPECT_EQ(r.items[6].fields, (std::vector<std::string>{"x", "y", "z"}));
    using V = std::vector<std::pair<std::string, uint64_t>>;
    // The number is how many fields a variant has, named or not. `Empty` and `Unit()` both give 0,
    // so the parentheses cannot be told from the tree.
    EXPECT_EQ(r.items[7].variants, (V{{"Circle", 1}, {"Rect", 2}, {"Empty", 0}, {"Unit", 0}}));
    EXPECT_EQ(r.items[8].kind, ItemKind::Type);
    EXPECT_EQ(r.items[8].name, "Pair");
    // The target is text made of token debug names without spaces, not a tree. Matched angle
    // brackets are written as themselves, while a comma appears as `Comma`. The parameter list of
    // `Pair<A>` is not part of the name.
    EXPECT_EQ(r.items[8].target,
              "Ident(\"Map\")<Ident(\"String\")CommaIdent(\"Vec\")<Ident(\"i32\")>>");
    // A type runs on over item keywords, up to a stop token at its outer level.
    EXPECT_EQ(parse_source("type T as Vec<i32> -> x").error, "unexpected token at top level: Arrow");
    // With no `<` open, `>` is an ordinary token of the type and is written as `Gt` instead of
    // closing a level.
    EXPECT_EQ(parse_source("type T as A > B fn").items.at(0).target,
              "Ident(\"A\")GtIdent(\"B\")Fn");
    // The end of input also ends a bare `return`, which then carries Unit.
    ParseResult last_return = parse_source("bind x = return");
    ASSERT_TRUE(last_return.ok);
    EXPECT_EQ(expr_debug_fmt(*last_return.items[0].value), "Do([Return(Unit)])");
}

TEST(Parser, EmptyProgram) {
    ParseResult r = parse_source("  // nothing\n");
    // An empty item list alone does not mean success, since failed parses return one too; `ok`
    // tells them apart.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.items.empty());
}

// One program written with the keywords of several languages gives one tree.
TEST(Parser, KeywordsOfAnyLanguageGiveTheSameTree) {
    // Names such as `fib` and `total` are the same in each program because identifiers are kept as
    // written. Only keywords may differ, including those used as values or patterns, such as
    // `none` and `ok`.
    const char* programs[] = {
        "fn fib(n) { if n < 2 { return n } else { return fib(n - 1) + fib(n - 2) } }\n"
        "fn main() { bind total = 0 for i in 0..10 { bind total = total + fib(i) }\n"
        "  while false { } match total { ok(x) => x, _ => none } }",
        // Korean
        "함수 fib(n) { 만약 n < 2 { 반환 n } 아니면 { 반환 fib(n - 1) + fib(n - 2) } }\n"
        "함수 main() { 묶 total = 0 위해 i 안에 0..10 { 묶 total = total + fib(i) }\n"
        "  동안 거짓 { } 매치 total { 좋아(x) => x, _ => 없음 } }",
        // Chinese
        "函 fib(n) { 若 n < 2 { 归 n } 否则 { 归 fib(n - 1) + fib(n - 2) } }\n"
        "函 main() { 令 total = 0 历 i 于 0..10 { 令 total = total + fib(i) }\n"
        "  循 假 { } 配 total { 好(x) => x, _ => 无 } }",
        // French
        "fonction fib(n) { si n < 2 { retourner n } sinon { retourner fib(n - 1) + fib(n - 2) } }\n"
        "func main() { lier total = 0 pour i dans 0..10 { lier total = total + fib(i) }\n"
        "  tant_que faux { } correspondre total { bon(x) => x, _ => rien } }",
        // Arabic and Russian, mixed in one file
        "دالة fib(n) { إذا n < 2 { أعد n } وإلا { أعد fib(n - 1) + fib(n - 2) } }\n"
        "функция main() { связать total = 0 для i в 0..10 { связать total = total + fib(i) }\n"
        "  пока ложь { } сопоставить total { хорошо(x) => x, _ => ничего } }",
    };
    // Covers name, parameters and body, which is enough for programs made only of functions. Items
    // of other kinds would need their own fields added here, or differences in them would go
    // unseen.
    auto dump = [](const ParseResult& r) {
        std::string out;
        for (const Item& it : r.items) {
            out += it.name + "(";
            for (const std::string& p : it.params) out += p + ",";
            out += "){";
            for (const Stmt& s : it.body) out += stmt_debug_fmt(s) + ";";
            out += "}";
        }
        return out;
    };
    ParseResult english = parse_source(programs[0]);
    ASSERT_TRUE(english.ok) << english.error;
    std::string expected = dump(english);
    for (const char* p : programs) {
        ParseResult r = parse_source(p);
        ASSERT_TRUE(r.ok) << r.error << "\n" << p;
        EXPECT_EQ(dump(r), expected) << p;
    }
}

// Deep nesting is refused with its own message instead of exhausting the stack, whether
// it comes from recursion in the parser or from long chains that the parser builds in a
// loop (the walks over the tree recurse either way).
TEST(Parser, NestingLimit) {
    // The whole message is compared, so changing the limit means changing this text as well.
    const std::string too_deep = "nesting too deep (more than 256 levels)";
    auto repeat = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; i++) out += s;
        return out;
    };
    auto expr = [&](const std::string& e) { return parse_source("fn f() { " + e + " }"); };
    const size_t huge = 20000;
    EXPECT_EQ(expr(repeat("(", huge) + "1" + repeat(")", huge)).error, too_deep);
    // These brackets are never closed. The limit must be reported on the way down, before the
    // parser gets to the end of input and complains about that instead.
    EXPECT_EQ(expr(repeat("[", huge)).error, too_deep);
    EXPECT_EQ(expr(repeat("{", huge)).error, too_deep);
    EXPECT_EQ(expr(repeat("match ", huge)).error, too_deep);
    // Each `+ 1` makes the sum so far the left child of a new node, so the tree is about 20000
    // levels deep although the parser need not recurse to build it.
    EXPECT_EQ(expr("1" + repeat(" + 1", huge)).error, too_deep);
    EXPECT_EQ(expr("a" + repeat(".b", huge)).error, too_deep);
    EXPECT_EQ(expr("f" + repeat("()", huge)).error, too_deep);
    EXPECT_EQ(expr("0" + repeat("..0", huge)).error, too_deep);
    // Patterns and modules nest through other paths than expressions, but must end in the same
    // message.
    EXPECT_EQ(expr("match x { " + repeat("P(", huge) + " }").error, too_deep);
    EXPECT_EQ(parse_source(repeat("mod m { ", huge)).error, too_deep);
    // Within the limit both kinds of depth parse.
    EXPECT_TRUE(expr(repeat("(", 200) + "1" + repeat(")", 200)).ok);
    // The function body around the expression may use up levels too, so 200 leaves some room below
    // 256.
    EXPECT_TRUE(expr("1" + repeat(" + 1", 200)).ok);
    // Each call ends its own statement, so depth must fall back after it. A counter that only grew
    // would refuse this body long before the 5000th call.
    ParseResult wide = expr(repeat("f(1) ", 5000));
    EXPECT_TRUE(wide.ok) << "many statements side by side are not nesting";
}

}  // namespace
