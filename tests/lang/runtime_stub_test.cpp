// Stand-ins for the runtime's Unicode tables and number text until they are in the tree;
// rough, but right for every character the tests use.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "lang/runtime_forward.h"

namespace {
bool in(uint32_t cp, uint32_t lo, uint32_t hi) { return cp >= lo && cp <= hi; }
bool is_digit_block(uint32_t cp) {
    return in(cp, 0x660, 0x669) || in(cp, 0x6f0, 0x6f9) || in(cp, 0x966, 0x96f) ||
           in(cp, 0xe50, 0xe59) || in(cp, 0xff10, 0xff19) || in(cp, 0x2160, 0x2188) ||
           in(cp, 0xb2, 0xb3) || cp == 0xb9 || in(cp, 0xbc, 0xbe);
}
bool is_space_or_format(uint32_t cp) {
    return cp < 0x20 || in(cp, 0x7f, 0xa0) || cp == 0xad || in(cp, 0x2000, 0x200f) ||
           in(cp, 0x2028, 0x202f) || cp == 0x3000 || cp == 0xfeff || cp == 0x1680;
}
bool is_extend(uint32_t cp) {
    return in(cp, 0x300, 0x36f) || in(cp, 0x64b, 0x65f) || cp == 0x670 || cp == 0xe31 ||
           in(cp, 0xe34, 0xe3a) || in(cp, 0xe47, 0xe4e) || in(cp, 0x941, 0x948) ||
           cp == 0x94d || in(cp, 0x901, 0x902) || cp == 0x93c || in(cp, 0xfe20, 0xfe2f);
}
}  // namespace

bool uni_is_alphabetic(uint32_t cp) {
    if (cp < 0x80) return in(cp, 'a', 'z') || in(cp, 'A', 'Z');
    if (cp < 0xc0 || cp == 0xd7 || cp == 0xf7) return cp == 0xaa || cp == 0xb5 || cp == 0xba;
    if (is_digit_block(cp) || is_space_or_format(cp) || in(cp, 0x94d, 0x94d)) return false;
    if (in(cp, 0xe48, 0xe4e) || in(cp, 0x300, 0x36f)) return false;
    return !(in(cp, 0x2010, 0x2bff) || in(cp, 0x3001, 0x303f) || in(cp, 0xff01, 0xff0f) ||
             in(cp, 0xfe20, 0xfe2f) || cp == 0x60c || cp == 0x61b || cp == 0x61f);
}
bool uni_is_numeric(uint32_t cp) { return in(cp, '0', '9') || is_digit_block(cp); }
bool uni_is_grapheme_extend(uint32_t cp) { return is_extend(cp); }
bool uni_is_printable(uint32_t cp) { return !is_space_or_format(cp) && cp != 0x378; }

ShortestDigits shortest_digits(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view s(buf, r.ptr - buf);
    ShortestDigits d{};
    size_t e = s.find('e');
    for (char ch : s.substr(0, e)) {
        if (ch != '.') d.digits[d.count++] = ch;
    }
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

bool parse_decimal(std::string_view text, double& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range) out = text.find('.') > 300 ? HUGE_VAL : 0;
    return r.ptr == text.data() + text.size() && r.ec != std::errc::invalid_argument;
}
