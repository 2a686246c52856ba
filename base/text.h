#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Small text helpers; std::string_view's starts_with/ends_with do the rest.

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// An IPv4 address as dotted text; the byte stored first is written first.
inline std::string ipv4_text(uint32_t addr) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&addr);
    std::string out;
    for (int i = 0; i < 4; i++) {
        if (i) out += '.';
        out += std::to_string(b[i]);
    }
    return out;
}

// Whether text equals a lower-case word, ASCII letters of text compared in either case.
inline bool equals_ascii_lower(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (size_t i = 0; i < text.size(); i++)
        if (ascii_lower(text[i]) != lower_word[i]) return false;
    return true;
}

// Whether text ends with a lower-case ending, ASCII letters of text compared in either case.
inline bool ends_with_ascii_lower(std::string_view text, std::string_view lower_end) {
    return text.size() >= lower_end.size() && equals_ascii_lower(text.substr(text.size() - lower_end.size()), lower_end);
}

}  // namespace base
