#pragma once
#include <cstdint>
#include <string_view>

// UTF-8 as the file layer and the text drawers read it.

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool utf8_valid(std::string_view s);

// Decodes the code point at s[i] and advances i. A malformed byte reads as itself
// (one byte consumed), so every byte of a text belongs to exactly one code point.
uint32_t utf8_next(std::string_view s, size_t& i);
