// What the tool chain uses of the runtime's Unicode tables and number text, declared
// here until runtime/unicode.h and runtime/number_text.h are in the tree.
#pragma once
#include <cstdint>
#include <string_view>

bool uni_is_alphabetic(uint32_t cp);
bool uni_is_numeric(uint32_t cp);
bool uni_is_grapheme_extend(uint32_t cp);
bool uni_is_printable(uint32_t cp);

struct ShortestDigits {
    char digits[20];
    int count;
    int point;
};
ShortestDigits shortest_digits(double x);
bool parse_decimal(std::string_view text, double& out);
