// Unicode character properties and case mapping, from tables generated at build time
// out of the Unicode Character Database (one pinned version). UTF-8 is base/utf8.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace runtime {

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

// Full case mapping of valid UTF-8 text; lower case applies the final-sigma rule.
// Text that is not valid UTF-8 reads as the empty text.
std::string uni_to_upper(std::string_view text);
std::string uni_to_lower(std::string_view text);
// Text without White_Space at either end (a view into the argument).
std::string_view uni_trim(std::string_view text);

}  // namespace runtime
