/*
 * Checks how source text becomes tokens, and how single tokens print. `lex_debug` runs `lex_all`
 * and joins the debug texts, so one table can state whole token streams as strings. The other
 * tests go below that level: they step a `Lexer` by hand, probe the combining mark ranges and
 * print tokens built without any source.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang/lexer.h"

using namespace lang;

namespace {

// Every token's debug text, separated by spaces, without the final Eof.
std::string lex_debug(std::string_view src) {
    std::vector<Token> tokens = lex_all(src);
    EXPECT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().kind, TokenKind::Eof);
    std::string out;
    // Writing the bound as `i + 1 < size` leaves out the last token and cannot wrap around when
    // the size is zero.
    for (size_t i = 0; i + 1 < tokens.size(); i++) {
        EXPECT_NE(tokens[i].kind, TokenKind::Eof) << "Eof inside the stream of " << src;
        if (!out.empty()) out += ' ';
        out += token_debug_fmt(tokens[i]);
    }
    return out;
}

struct LexCase {
    const char* src;
    const char* tokens;
};

TEST(Lexer, SourceToTokens) {
    // The longest operator wins from the left, so `&&&` is And then Ampersand. A dot joins a
    // number only once and only before a digit: `1.5.2` gives 1.5, Dot, 2. An Error token covers
    // one character and lexing goes on after it. Literals such as `"\xA0" "b"` are split because
    // `b` would otherwise be read as another hex digit of the escape.
    const LexCase cases[] = {
        {"", ""},
        {"  \t\r\n\f // only a comment\n# another", ""},
        {"a//b", "Ident(\"a\")"},
        {"x#y", "Ident(\"x\")"},
        {"/", "Slash"},
        {"/ /", "Slash Slash"},
        {"1..5", "Number(\"1\") DotDot Number(\"5\")"},
        {"1.5.2", "Number(\"1.5\") Dot Number(\"2\")"},
        {"1.", "Number(\"1\") Dot"},
        {".5", "Dot Number(\"5\")"},
        {"007", "Number(\"007\")"},
        {"1x", "Number(\"1\") Ident(\"x\")"},
        {"a|b", "Ident(\"a\") Or Ident(\"b\")"},
        {"&&&", "And Ampersand"},
        {"!==", "Ne Eq"},
        {"...", "DotDot Dot"},
        {"<<", "Lt Lt"},
        {"+-*/%=<>!&|.:;,(){}[]",
         "Plus Minus Star Slash Percent Eq Lt Gt Not Ampersand Or Dot Colon Semicolon Comma "
         "LParen RParen LBrace RBrace LBracket RBracket"},
        {":: == != <= >= -> => && ||", "ColonColon EqEq Ne Le Ge Arrow FatArrow And Or"},
        {"bind Bind BIND bindx", "Bind Ident(\"Bind\") Ident(\"BIND\") Ident(\"bindx\")"},
        {"true falso", "Bool(true) Bool(false)"},
        {"tant_que x_1 _", "While Ident(\"x_1\") Ident(\"_\")"},
        // Strings: escapes, unknown escapes kept, a lone final backslash dropped.
        {R"("a\nb\t\"\\\0")", R"(String("a\nb\t\"\\\0"))"},
        {R"("\q")", R"(String("\\q"))"},
        {"\"abc\\", "String(\"abc\")"},
        {"\"two\nlines\"", "String(\"two\\nlines\")"},
        {"\"open", "String(\"open\")"},
        {"\"a # b // c\"", "String(\"a # b // c\")"},
        // Characters no rule accepts.
        {"?$^~`'\\", "Error(\"?\") Error(\"$\") Error(\"^\") Error(\"~\") Error(\"`\") "
                     "Error(\"'\") Error(\"\\\\\")"},
        {"\v", "Error(\"\\u{b}\")"},
        {"a\xC2\xA0" "b", "Ident(\"a\") Error(\"\\u{a0}\") Ident(\"b\")"},
        {"\xE3\x80\x80", "Error(\"\\u{3000}\")"},
        {"\xEF\xBB\xBFx", "Error(\"\\u{feff}\") Ident(\"x\")"},
        // Unicode identifiers: letters of any script, digits of any script after the start.
        {"größe", "Ident(\"größe\")"},
        {"\xD9\xA1x", "Error(\"\xD9\xA1\") Ident(\"x\")"},
        {"x\xD9\xA1", "Ident(\"x\xD9\xA1\")"},
        {"\xCC\x81" "a", "Ident(\"\\u{301}a\")"},
        {"변수 = 1", "Ident(\"변수\") Eq Number(\"1\")"},
    };
    for (const LexCase& c : cases) EXPECT_EQ(lex_debug(c.src), c.tokens) << "source: " << c.src;
}

TEST(Lexer, CharacterReading) {
    Lexer lx = lexer_new("a€𝄞");
    // Peeking looks one character beyond the one `lex_next_char` returns next, so it sees € while
    // `a` is still unread.
    EXPECT_EQ(lex_peek_char(lx), 0x20ac);
    EXPECT_EQ(lex_next_char(lx), 'a');
    EXPECT_EQ(lex_peek_char(lx), 0x1d11e);
    EXPECT_EQ(lex_next_char(lx), 0x20ac);
    EXPECT_EQ(lex_peek_char(lx), -1);
    EXPECT_EQ(lex_next_char(lx), 0x1d11e);
    // The position counts bytes: 1 + 3 + 4 for the three characters.
    EXPECT_EQ(lx.pos, lx.len);
    EXPECT_EQ(lex_next_char(lx), -1);
    EXPECT_FALSE(lex_next_token(lx).has_value());
}

TEST(Lexer, CombiningMarkTableIsExactlyItsRanges) {
    // Most cases sit in pairs on both sides of a range edge. U+20D0 is a combining mark in Unicode
    // but not in this table.
    struct {
        uint32_t cp;
        bool mark;
    } cases[] = {
        {0x2ff, false}, {0x300, true},  {0x36f, true},  {0x370, false}, {0x670, true},
        {0x671, false}, {0x9bc, true},  {0x9bd, false}, {0xe31, true},  {0xe32, false},
        {0x3099, true}, {0x309b, false}, {0xfe2f, true}, {0xfe30, false}, {0x20d0, false},
    };
    for (auto c : cases) EXPECT_EQ(is_combining_mark(c.cp), c.mark) << std::hex << c.cp;
}

TEST(Lexer, TokenDebugText) {
    Token t;
    t.kind = TokenKind::Char;
    t.code = 'x';
    EXPECT_EQ(token_debug_fmt(t), "Char('x')");
    t.code = '\'';
    EXPECT_EQ(token_debug_fmt(t), "Char('\\'')");
    // The same token is reused, so `code` still holds the quote here; only the field that belongs
    // to the kind is printed.
    t.kind = TokenKind::Comment;
    t.text = "note";
    EXPECT_EQ(token_debug_fmt(t), "Comment(\"note\")");
    t.kind = TokenKind::Ident;
    t.text = "شدّة\u200b";  // U+0651 is a combining character, U+200B a format character
    EXPECT_EQ(token_debug_fmt(t), "Ident(\"شد\\u{651}ة\\u{200b}\")");
    t.kind = TokenKind::Eof;
    EXPECT_EQ(token_debug_fmt(t), "Eof");
}

}  // namespace
