// Tokens of Vesk source: 79 kinds, some carrying a text, a boolean or a code point.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lang {

enum class TokenKind : uint8_t {
    Bind, Do, Fn, Mod, Type, Use, If, Else, While, For, In, Match, Return, Own, Lend, Share,
    Move, Copy, Async, Wait, Asm, Post, Give, Fit, Form, Choose, Can, Change, Stop, Again,
    Try, Sure, Maybe, Pure, Spawn, Ok, Bad, None, As, Where,
    Ident, Number, String, Char, Bool,
    Plus, Minus, Star, Slash, Percent, Eq, EqEq, Ne, Lt, Gt, Le, Ge, And, Or, Not,
    Arrow, FatArrow, Dot, DotDot, Ampersand, ColonColon,
    LParen, RParen, LBrace, RBrace, LBracket, RBracket, Comma, Colon, Semicolon,
    Whitespace, Comment, Error, Eof,
};

constexpr int kTokenKindCount = 79;
constexpr int kKeywordKindCount = 40;  // kinds 0 to 39 are keywords

struct Token {
    TokenKind kind = TokenKind::Eof;
    std::string text;       // Ident, Number, String, Comment, Error
    bool boolean = false;   // Bool
    uint32_t code = 0;      // Char
};

inline bool is_keyword_kind(TokenKind k) { return static_cast<int>(k) < kKeywordKindCount; }
bool token_has_text(TokenKind k);

// The kind's name as shown in messages: "RParen", "Ident".
std::string_view token_kind_name(TokenKind k);
// The English form of a keyword kind ("bind" .. "where"); empty for other kinds.
std::string_view keyword_english(TokenKind k);

// One-line debug text: `RParen`, `Ident("x")`, `Bool(true)`, `Char('x')`.
std::string token_debug_fmt(const Token& t);

// Appends text between quote characters with debug escapes: backslash and the quote get
// a backslash, TAB/LF/CR/NUL their short escapes, non-printing and combining characters
// \u{hex}. Shared by token and syntax-tree debug text.
void append_debug_quoted(std::string& out, std::string_view text, char quote);

// Decodes the UTF-8 character at pos of text that is known to be valid; sets len to its
// byte count (1 to 4, clipped to the text).
uint32_t utf8_decode_trusted(std::string_view text, size_t pos, size_t& len);

}  // namespace lang
