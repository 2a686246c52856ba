/*
 * Turns tokens into the text that messages and debug output show. Kind names and keyword spellings
 * come from two tables indexed by the numeric value of TokenKind. For a token with a payload,
 * token_debug_fmt passes the text to append_debug_quoted, which decodes one UTF-8 character at a
 * time and lets a helper choose between an escape and the original bytes. The functions keep no
 * state, and the append helpers only add to the end of the caller's string.
 */
#include "lang/token.h"

#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace lang {

namespace {

// Must stay in the order of TokenKind: a swapped pair still compiles and mislabels both kinds.
constexpr std::string_view kKindNames[kTokenKindCount] = {
    "Bind", "Do", "Fn", "Mod", "Type", "Use", "If", "Else", "While", "For", "In", "Match",
    "Return", "Own", "Lend", "Share", "Move", "Copy", "Async", "Wait", "Asm", "Post", "Give",
    "Fit", "Form", "Choose", "Can", "Change", "Stop", "Again", "Try", "Sure", "Maybe", "Pure",
    "Spawn", "Ok", "Bad", "None", "As", "Where",
    "Ident", "Number", "String", "Char", "Bool",
    "Plus", "Minus", "Star", "Slash", "Percent", "Eq", "EqEq", "Ne", "Lt", "Gt", "Le", "Ge",
    "And", "Or", "Not", "Arrow", "FatArrow", "Dot", "DotDot", "Ampersand", "ColonColon",
    "LParen", "RParen", "LBrace", "RBrace", "LBracket", "RBracket", "Comma", "Colon",
    "Semicolon", "Whitespace", "Comment", "Error", "Eof",
};

// Covers just the leading keyword kinds, so an index needs the is_keyword_kind check first.
constexpr std::string_view kEnglish[kKeywordKindCount] = {
    "bind", "do", "fn", "mod", "type", "use", "if", "else", "while", "for", "in", "match",
    "return", "own", "lend", "share", "move", "copy", "async", "wait", "asm", "post", "give",
    "fit", "form", "choose", "can", "change", "stop", "again", "try", "sure", "maybe", "pure",
    "spawn", "ok", "bad", "none", "as", "where",
};

// Digits come out lowest first and are then copied in reverse: 0x1b fills buf with 'b', '1' and
// appends "1b". The do-while makes zero give one digit, and eight places hold any 32-bit value.
void append_hex(std::string& out, uint32_t v) {
    char buf[8];
    int n = 0;
    do {
        buf[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v != 0);
    while (n > 0) out += buf[--n];
}

void append_escaped_char(std::string& out, uint32_t cp, std::string_view raw, char quote) {
    switch (cp) {
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case 0: out += "\\0"; return;
    default: break;
    }
    // Only the delimiter in use is escaped, so an apostrophe inside double quotes stays bare.
    if (cp == static_cast<uint32_t>(quote)) {
        out += '\\';
        out += quote;
    } else if (!uni_is_printable(cp) || uni_is_grapheme_extend(cp)) {
        out += "\\u{";
        append_hex(out, cp);
        out += '}';
    } else {
        out += raw;
    }
}

}  // namespace

bool token_has_text(TokenKind k) {
    return k == TokenKind::Ident || k == TokenKind::Number || k == TokenKind::String ||
           k == TokenKind::Comment || k == TokenKind::Error;
}

std::string_view token_kind_name(TokenKind k) {
    auto i = static_cast<size_t>(k);
    return i < kTokenKindCount ? kKindNames[i] : std::string_view("?");
}

std::string_view keyword_english(TokenKind k) {
    return is_keyword_kind(k) ? kEnglish[static_cast<size_t>(k)] : std::string_view();
}

// Needs pos < text.size(), since the lead byte is read unchecked. For the bytes C3 A9, 3 << 6 |
// 0x29 gives 0xE9 with len 2. Continuation bytes past the end count as zero.
uint32_t utf8_decode_trusted(std::string_view text, size_t pos, size_t& len) {
    auto b = [&](size_t i) -> uint32_t {
        return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) & 0x3f : 0;
    };
    uint32_t lead = static_cast<unsigned char>(text[pos]);
    uint32_t cp;
    if (lead < 0x80) {
        len = 1;
        cp = lead;
    } else if (lead < 0xe0) {
        len = 2;
        cp = ((lead & 0x1f) << 6) | b(1);
    } else if (lead < 0xf0) {
        len = 3;
        cp = ((lead & 0x0f) << 12) | (b(1) << 6) | b(2);
    } else {
        len = 4;
        cp = ((lead & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    }
    // Keeps a caller's pos + len within the text when the last character is cut short.
    if (pos + len > text.size()) len = text.size() - pos;
    return cp;
}

void append_debug_quoted(std::string& out, std::string_view text, char quote) {
    out += quote;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len;
        uint32_t cp = utf8_decode_trusted(text, pos, len);
        append_escaped_char(out, cp, text.substr(pos, len), quote);
        pos += len;
    }
    out += quote;
}

std::string token_debug_fmt(const Token& t) {
    std::string out(token_kind_name(t.kind));
    if (token_has_text(t.kind)) {
        out += '(';
        append_debug_quoted(out, t.text, '"');
        out += ')';
    } else if (t.kind == TokenKind::Bool) {
        out += t.boolean ? "(true)" : "(false)";
    } else if (t.kind == TokenKind::Char) {
        // The code point becomes UTF-8 first because the quoting helper works on bytes.
        char raw[4];
        size_t n = utf8_encode(t.code, raw);
        out += '(';
        append_debug_quoted(out, std::string_view(raw, n), '\'');
        out += ')';
    }
    return out;
}

}  // namespace lang
