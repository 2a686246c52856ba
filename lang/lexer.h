// The lexer: one forward pass over valid UTF-8 source, never failing; characters it does
// not know become Error tokens for the parser to report.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "lang/token.h"

namespace lang {

struct Lexer {
    const char* src = nullptr;
    uint64_t len = 0;
    uint64_t pos = 0;
};

Lexer lexer_new(std::string_view source);

// The next token, or nothing at the end of the input.
std::optional<Token> lex_next_token(Lexer& lx);
// Code point at the position, moving past it; -1 at the end.
int32_t lex_next_char(Lexer& lx);
// Code point of the character after the current one; -1 when there is none.
int32_t lex_peek_char(const Lexer& lx);

bool is_combining_mark(uint32_t cp);

// Every token of the source followed by exactly one Eof.
std::vector<Token> lex_all(std::string_view source);

}  // namespace lang
