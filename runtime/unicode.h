// Unicode character properties, case mapping and UTF-8, from tables generated at
// build time out of the Unicode Character Database (one pinned version).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

const char* uni_version();

// Character classes.
bool uni_is_alphabetic(uint32_t cp);       // Alphabetic property
bool uni_is_numeric(uint32_t cp);          // general category Nd, Nl or No
bool uni_is_white_space(uint32_t cp);      // White_Space property
bool uni_is_grapheme_extend(uint32_t cp);  // Grapheme_Extend property
// False for control and format characters, separators other than U+0020, surrogates
// and unassigned code points; true for everything else (private use included).
bool uni_is_printable(uint32_t cp);
bool uni_is_cased(uint32_t cp);
bool uni_is_case_ignorable(uint32_t cp);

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

// Full case mapping of valid UTF-8 text; lower case applies the final-sigma rule.
// Text that is not valid UTF-8 reads as the empty text.
std::string uni_to_upper(std::string_view text);
std::string uni_to_lower(std::string_view text);
// Text without White_Space at either end (a view into the argument).
std::string_view uni_trim(std::string_view text);
