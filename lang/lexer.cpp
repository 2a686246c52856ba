/*
 * Turns source text into tokens with a cursor over borrowed bytes. lex_next_token skips space and
 * comments, looks at the current code point and hands over to the string, number or identifier
 * reader; what is left is tried as a two-character operator, then as a single one. The readers
 * share the byte offset pos and advance it past what they take, and lex_all repeats the step until
 * the input is used up. The source must outlive the Lexer, which holds a bare pointer to it.
 */
#include "lang/lexer.h"

#include "lang/keywords.h"
#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace lang {

namespace {

// Both ends are inclusive. The table below must stay sorted by lo, because is_combining_mark gives
// up at the first range that starts above the code point.
struct Range {
    uint32_t lo, hi;
};

// Marks that may start or continue an identifier although they are not Alphabetic.
constexpr Range kCombiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x0730, 0x074A}, {0x0816, 0x082D}, {0x0900, 0x0903},
    {0x093A, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC},
    {0x09BE, 0x09C4}, {0x09C7, 0x09C8}, {0x09CB, 0x09CD}, {0x0A01, 0x0A03}, {0x0A3C, 0x0A3C},
    {0x0A3E, 0x0A42}, {0x0B01, 0x0B03}, {0x0B3C, 0x0B4D}, {0x0C00, 0x0C03}, {0x0C3E, 0x0C56},
    {0x0D00, 0x0D03}, {0x0D3B, 0x0D4D}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x3099, 0x309A}, {0xFE20, 0xFE2F},
};

bool is_ascii_digit(int32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(int32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The end marker -1 must be refused before the cast, which would turn it into a huge code point.
bool can_start_ident(int32_t c) {
    if (c < 0) return false;
    if (c < 0x80) return is_ascii_letter(c) || c == '_';
    auto cp = static_cast<uint32_t>(c);
    return uni_is_alphabetic(cp) || is_combining_mark(cp);
}

// Numeric characters are accepted here but not at the start, so x1 is one identifier while 1x
// gives a number and then an identifier.
bool can_continue_ident(int32_t c) {
    if (c < 0) return false;
    if (c < 0x80) return is_ascii_letter(c) || is_ascii_digit(c) || c == '_';
    auto cp = static_cast<uint32_t>(c);
    return uni_is_alphabetic(cp) || uni_is_numeric(cp) || is_combining_mark(cp);
}

std::string_view rest(const Lexer& lx) { return {lx.src + lx.pos, lx.len - lx.pos}; }

int32_t current_char(const Lexer& lx) {
    if (lx.pos >= lx.len) return -1;
    size_t n;
    return static_cast<int32_t>(utf8_decode_trusted(rest(lx), 0, n));
}

void skip_to_line_end(Lexer& lx) {
    while (lx.pos < lx.len && lx.src[lx.pos] != '\n') lx.pos++;
}

void skip_space_and_comments(Lexer& lx) {
    while (lx.pos < lx.len) {
        char c = lx.src[lx.pos];
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
            lx.pos++;
        } else if (c == '#' || (c == '/' && lex_peek_char(lx) == '/')) {
            // Stops on the newline itself, which the next turn of the loop skips as space.
            skip_to_line_end(lx);
        } else {
            return;
        }
    }
}

// The text is the decoded content without its quotes. A string may run over several lines, and the
// end of the input closes it just as a quote does.
Token read_string(Lexer& lx) {
    Token t;
    t.kind = TokenKind::String;
    lex_next_char(lx);  // opening quote
    for (;;) {
        int32_t c = lex_next_char(lx);
        if (c < 0 || c == '"') break;
        if (c != '\\') {
            utf8_append(t.text, static_cast<uint32_t>(c));
            continue;
        }
        int32_t e = lex_next_char(lx);
        switch (e) {
        case -1: return t;
        case '"': t.text += '"'; break;
        case '\\': t.text += '\\'; break;
        case 'n': t.text += '\n'; break;
        case 'r': t.text += '\r'; break;
        case 't': t.text += '\t'; break;
        case '0': t.text += '\0'; break;
        // An unknown escape stays as written: a backslash before q yields both characters.
        default:
            t.text += '\\';
            utf8_append(t.text, static_cast<uint32_t>(e));
            break;
        }
    }
    return t;
}

// Keeps the digits as text, without converting them. A dot belongs to the number if it is the
// first one and a digit follows: 1..5 gives 1, DotDot and 5, and 1.2.3 gives 1.2, Dot and 3.
Token read_number(Lexer& lx) {
    uint64_t start = lx.pos;
    bool seen_dot = false;
    // The first digit goes through the decoder, so that even bytes that are not valid
    // UTF-8 (which callers never pass) cannot stall the scan.
    lex_next_char(lx);
    while (lx.pos < lx.len) {
        char c = lx.src[lx.pos];
        if (is_ascii_digit(c)) {
            lx.pos++;
        } else if (c == '.' && !seen_dot && is_ascii_digit(lex_peek_char(lx))) {
            seen_dot = true;
            lx.pos++;
        } else {
            break;
        }
    }
    Token t;
    t.kind = TokenKind::Number;
    t.text.assign(lx.src + start, lx.pos - start);
    return t;
}

Token read_ident(Lexer& lx) {
    uint64_t start = lx.pos;
    lex_next_char(lx);
    while (can_continue_ident(current_char(lx))) lex_next_char(lx);
    return keyword_lookup(std::string_view(lx.src + start, lx.pos - start));
}

struct Pair {
    char a, b;
    TokenKind kind;
};

// Tried before single_kind, so that <= does not come out as Lt and Eq. Matching runs from the
// left: === gives EqEq and then Eq.
constexpr Pair kPairs[] = {
    {'.', '.', TokenKind::DotDot}, {':', ':', TokenKind::ColonColon},
    {'=', '=', TokenKind::EqEq},   {'!', '=', TokenKind::Ne},
    {'<', '=', TokenKind::Le},     {'>', '=', TokenKind::Ge},
    {'-', '>', TokenKind::Arrow},  {'=', '>', TokenKind::FatArrow},
    {'&', '&', TokenKind::And},    {'|', '|', TokenKind::Or},
};

// Leaves kind untouched when it returns false. A lone | gives the same Or as the doubled form.
bool single_kind(int32_t c, TokenKind& kind) {
    switch (c) {
    case '+': kind = TokenKind::Plus; return true;
    case '-': kind = TokenKind::Minus; return true;
    case '*': kind = TokenKind::Star; return true;
    case '/': kind = TokenKind::Slash; return true;
    case '%': kind = TokenKind::Percent; return true;
    case '=': kind = TokenKind::Eq; return true;
    case '<': kind = TokenKind::Lt; return true;
    case '>': kind = TokenKind::Gt; return true;
    case '!': kind = TokenKind::Not; return true;
    case '&': kind = TokenKind::Ampersand; return true;
    case '|': kind = TokenKind::Or; return true;
    case '.': kind = TokenKind::Dot; return true;
    case ':': kind = TokenKind::Colon; return true;
    case ';': kind = TokenKind::Semicolon; return true;
    case ',': kind = TokenKind::Comma; return true;
    case '(': kind = TokenKind::LParen; return true;
    case ')': kind = TokenKind::RParen; return true;
    case '{': kind = TokenKind::LBrace; return true;
    case '}': kind = TokenKind::RBrace; return true;
    case '[': kind = TokenKind::LBracket; return true;
    case ']': kind = TokenKind::RBracket; return true;
    default: return false;
    }
}

}  // namespace

Lexer lexer_new(std::string_view source) { return Lexer{source.data(), source.size(), 0}; }

// Ascending ranges allow an early exit: 0x0400 lies past the first range and below 0x0483, so the
// second turn already returns false.
bool is_combining_mark(uint32_t cp) {
    for (const Range& r : kCombiningMarks) {
        if (cp < r.lo) return false;
        if (cp <= r.hi) return true;
    }
    return false;
}

int32_t lex_next_char(Lexer& lx) {
    if (lx.pos >= lx.len) return -1;
    size_t n;
    uint32_t cp = utf8_decode_trusted(rest(lx), 0, n);
    lx.pos += n;
    return static_cast<int32_t>(cp);
}

// Steps a second cursor over the same bytes, so lx stays where it is.
int32_t lex_peek_char(const Lexer& lx) {
    if (lx.pos >= lx.len) return -1;
    size_t n;
    utf8_decode_trusted(rest(lx), 0, n);
    Lexer next{lx.src, lx.len, lx.pos + n};
    return current_char(next);
}

std::optional<Token> lex_next_token(Lexer& lx) {
    skip_space_and_comments(lx);
    if (lx.pos >= lx.len) return std::nullopt;
    int32_t c = current_char(lx);
    if (c == '"') return read_string(lx);
    if (is_ascii_digit(c)) return read_number(lx);
    if (can_start_ident(c)) return read_ident(lx);
    Token t;
    // The operators are pure ASCII, so raw bytes can be compared; the length test keeps pos + 1
    // inside the source.
    if (lx.len - lx.pos >= 2) {
        for (const Pair& p : kPairs) {
            if (lx.src[lx.pos] == p.a && lx.src[lx.pos + 1] == p.b) {
                lx.pos += 2;
                t.kind = p.kind;
                return t;
            }
        }
    }
    uint64_t start = lx.pos;
    // Moves by a whole code point, so an unknown multi-byte character becomes one Error token
    // holding all its bytes.
    lex_next_char(lx);
    if (!single_kind(c, t.kind)) {
        t.kind = TokenKind::Error;
        t.text.assign(lx.src + start, lx.pos - start);
    }
    return t;
}

std::vector<Token> lex_all(std::string_view source) {
    Lexer lx = lexer_new(source);
    std::vector<Token> tokens;
    while (auto t = lex_next_token(lx)) tokens.push_back(std::move(*t));
    tokens.push_back(Token{});
    return tokens;
}

}  // namespace lang
