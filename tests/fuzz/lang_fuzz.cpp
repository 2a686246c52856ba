// Lexer and parser over arbitrary bytes: no crash, no hang, and every tree that parses
// can be written out as debug text (deep trees are refused before they get that far).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lang/lexer.h"
#include "lang/parser.h"

using namespace lang;

namespace {

size_t walk(const std::vector<Item>& items) {
    size_t n = 0;
    for (const Item& it : items) {
        if (it.value) n += expr_debug_fmt(*it.value).size();
        for (const Stmt& s : it.body) n += stmt_debug_fmt(s).size();
        n += walk(it.items);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view src(reinterpret_cast<const char*>(data), size);
    std::vector<Token> tokens = lex_all(src);
    for (const Token& t : tokens) token_debug_fmt(t);
    ParseResult r = parse_program(std::move(tokens));
    if (r.ok) walk(r.items);
    return 0;
}
