// The keyword table: every written form of every keyword in fifteen human languages,
// plus the words for true and false.
#pragma once
#include <span>
#include <string_view>

#include "lang/token.h"

namespace lang {

struct KeywordForm {
    std::string_view text;
    TokenKind kind;
    bool value = false;  // for Bool forms
};

// A keyword token (no payload), a Bool token, or an Ident owning a copy of the text.
Token keyword_lookup(std::string_view text);

// Every form, in table order.
std::span<const KeywordForm> keyword_forms();

}  // namespace lang
