// The parser: recursive descent with one token of look-ahead, stopping at the first
// error, which comes back as a message naming tokens by their debug text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lang/ast.h"
#include "lang/token.h"

namespace lang {

// Deepest nesting of expressions, blocks, patterns and modules a source may have. Every
// later walk of the tree recurses, so the parser refuses deeper sources rather than
// letting any of them run out of stack.
constexpr uint32_t kMaxNesting = 256;

struct TokenCursor {
    std::vector<Token> tokens;  // ends with exactly one Eof
    size_t pos = 0;
    uint32_t depth = 0;
    std::string error;  // the first error; parsing stops there
};

struct ParseResult {
    bool ok = false;
    std::vector<Item> items;
    std::string error;
};

ParseResult parse_program(std::vector<Token> tokens);
// Lexes and parses one source text.
ParseResult parse_source(std::string_view source);

// The rules below return false or null after recording the error in the cursor.
bool parse_item(TokenCursor& c, Item& out);
bool parse_block(TokenCursor& c, Block& out);
ExprPtr parse_expr(TokenCursor& c);
bool parse_args(TokenCursor& c, std::vector<Expr>& out);
bool parse_pattern(TokenCursor& c, Pattern& out);
bool expect_token(TokenCursor& c, const Token& expected);
bool expect_ident(TokenCursor& c, std::string& name);
Token advance_token(TokenCursor& c);
void skip_generics(TokenCursor& c);
std::string parse_type(TokenCursor& c);

}  // namespace lang
