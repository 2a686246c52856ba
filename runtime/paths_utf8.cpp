/*
 * Checking and decoding share one strict sequence reader, so text that passes the check never
 * takes the decoder's one-byte fallback.
 */
#include "runtime/paths_utf8.h"

namespace {

// Length of the well-formed sequence at s[i], or 0.
size_t utf8_sequence(std::string_view s, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t n;
    uint32_t min;
    if ((b0 & 0xE0) == 0xC0) n = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) n = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) n = 4, cp = b0 & 0x07, min = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text counts as malformed. The subtraction needs i
    // within the text.
    if (s.size() - i < n) return 0;
    for (size_t k = 1; k < n; k++) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, so this overlong form is
    // refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool utf8_valid(std::string_view s) {
    uint32_t cp;
    for (size_t i = 0; i < s.size();) {
        size_t n = utf8_sequence(s, i, cp);
        if (!n) return false;
        i += n;
    }
    return true;
}

uint32_t utf8_next(std::string_view s, size_t& i) {
    uint32_t cp;
    size_t n = utf8_sequence(s, i, cp);
    if (!n) return static_cast<uint8_t>(s[i++]);
    i += n;
    return cp;
}
