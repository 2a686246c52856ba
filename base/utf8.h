#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// UTF-8. Valid means well-formed: no overlong forms, no surrogates, nothing above U+10FFFF.
struct Utf8Char {
    uint32_t cp;
    uint32_t length;  // bytes taken; 0 when the bytes at pos do not start a valid character
};
Utf8Char utf8_decode(std::string_view text, size_t pos = 0);
// Writes 1 to 4 bytes; 0 (nothing written) for a surrogate or a value above U+10FFFF.
size_t utf8_encode(uint32_t cp, char out[4]);
void utf8_append(std::string& out, uint32_t cp);
bool utf8_valid(std::string_view text);
// Number of characters of a valid text.
size_t utf8_length(std::string_view text);
// Byte offset of character index `chars` of a valid text (its size when beyond the end).
size_t utf8_offset(std::string_view text, size_t chars);

}  // namespace base
