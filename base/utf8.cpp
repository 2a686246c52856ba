/*
 * Converts between code points and UTF-8 bytes. Decoding is strict and signals failure by a zero
 * length, which validation relies on to stop. Counting and offset lookup skip decoding and only
 * tell lead bytes from continuation bytes, so they need text that is already valid.
 */
#include "base/utf8.h"

namespace base {

Utf8Char utf8_decode(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {0, 0};
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};
    uint32_t len, cp, min;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() - pos < len) return {0, 0};
    for (uint32_t i = 1; i < len; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return {0, 0};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms the lead byte lets through, such as E0 80 80, which decodes to 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, len};
}

size_t utf8_encode(uint32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp > 0x10FFFF) return 0;
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

void utf8_append(std::string& out, uint32_t cp) {
    char buf[4];
    // An unencodable cp gives length 0, so out stays unchanged.
    out.append(buf, utf8_encode(cp, buf));
}

bool utf8_valid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t len = utf8_decode(text, i).length;
        // Without this return a zero length would leave i in place and loop forever.
        if (len == 0) return false;
        i += len;
    }
    return true;
}

size_t utf8_length(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
    return n;
}

size_t utf8_offset(std::string_view text, size_t chars) {
    size_t i = 0;
    for (; i < text.size(); ++i) {
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
            // Checked before counting down, so the result is a lead byte: in "é!" index 1 gives
            // offset 2.
            if (chars == 0) return i;
            --chars;
        }
    }
    return text.size();
}

}  // namespace base
