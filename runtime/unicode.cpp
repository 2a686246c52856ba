#include "runtime/unicode.h"

#include <algorithm>

#include "runtime/unicode_tables.h"

namespace {

bool in_table(const UniRangeTable& t, uint32_t cp) {
    const UniRange* end = t.ranges + t.count;
    const UniRange* r =
        std::partition_point(t.ranges, end, [cp](const UniRange& x) { return x.last < cp; });
    return r != end && r->first <= cp;
}

const UniCaseMapping* find_mapping(const UniCaseTable& t, uint32_t cp) {
    const UniCaseMapping* end = t.rows + t.count;
    const UniCaseMapping* m =
        std::partition_point(t.rows, end, [cp](const UniCaseMapping& x) { return x.from < cp; });
    return m != end && m->from == cp ? m : nullptr;
}

void append_mapped(std::string& out, const UniCaseTable& t, uint32_t cp) {
    const UniCaseMapping* m = find_mapping(t, cp);
    if (!m) {
        utf8_append(out, cp);
        return;
    }
    for (uint32_t i = 0; i < m->length; ++i) utf8_append(out, m->to[i]);
}

// Start of the character that ends just before byte `pos` of a valid text.
size_t prev_start(std::string_view text, size_t pos) {
    do {
        --pos;
    } while (pos > 0 && (static_cast<uint8_t>(text[pos]) & 0xC0) == 0x80);
    return pos;
}

// A capital sigma at [pos, pos+len) ends a word: a cased letter comes before it
// (case-ignorable characters may sit between) and none comes after it.
bool is_final_sigma(std::string_view text, size_t pos, size_t len) {
    bool cased_before = false;
    for (size_t i = pos; i > 0;) {
        i = prev_start(text, i);
        uint32_t cp = utf8_decode(text, i).cp;
        if (uni_is_cased(cp)) {
            cased_before = true;
            break;
        }
        if (!uni_is_case_ignorable(cp)) break;
    }
    if (!cased_before) return false;
    for (size_t i = pos + len; i < text.size();) {
        Utf8Char c = utf8_decode(text, i);
        if (uni_is_cased(c.cp)) return false;
        if (!uni_is_case_ignorable(c.cp)) break;
        i += c.length;
    }
    return true;
}

std::string map_case(std::string_view text, bool lower) {
    std::string out;
    if (!utf8_valid(text)) return out;
    out.reserve(text.size());
    const uint32_t ascii_from = lower ? 'A' : 'a';
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = utf8_decode(text, i);
        if (c.cp < 0x80) {
            bool letter = c.cp - ascii_from < 26;
            out.push_back(static_cast<char>(letter ? c.cp ^ 0x20 : c.cp));
        } else if (lower && c.cp == 0x03A3 && is_final_sigma(text, i, c.length)) {
            utf8_append(out, 0x03C2);
        } else {
            append_mapped(out, lower ? kUni_lower : kUni_upper, c.cp);
        }
        i += c.length;
    }
    return out;
}

}  // namespace

const char* uni_version() { return kUnicodeVersion; }

bool uni_is_alphabetic(uint32_t cp) { return in_table(kUni_alphabetic, cp); }
bool uni_is_numeric(uint32_t cp) { return in_table(kUni_numeric, cp); }
bool uni_is_white_space(uint32_t cp) { return in_table(kUni_white_space, cp); }
bool uni_is_grapheme_extend(uint32_t cp) { return in_table(kUni_grapheme_extend, cp); }
bool uni_is_printable(uint32_t cp) { return cp <= 0x10FFFF && !in_table(kUni_not_printable, cp); }
bool uni_is_cased(uint32_t cp) { return in_table(kUni_cased, cp); }
bool uni_is_case_ignorable(uint32_t cp) { return in_table(kUni_case_ignorable, cp); }

Utf8Char utf8_decode(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {0, 0};
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};
    uint32_t len, cp, min;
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
        cp = (cp << 6) | (b & 0x3F);
    }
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
    out.append(buf, utf8_encode(cp, buf));
}

bool utf8_valid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t len = utf8_decode(text, i).length;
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
            if (chars == 0) return i;
            --chars;
        }
    }
    return text.size();
}

std::string uni_to_upper(std::string_view text) { return map_case(text, false); }
std::string uni_to_lower(std::string_view text) { return map_case(text, true); }

std::string_view uni_trim(std::string_view text) {
    if (!utf8_valid(text)) return {};
    size_t start = 0;
    while (start < text.size()) {
        Utf8Char c = utf8_decode(text, start);
        if (!uni_is_white_space(c.cp)) break;
        start += c.length;
    }
    size_t end = text.size();
    while (end > start) {
        size_t p = prev_start(text, end);
        if (!uni_is_white_space(utf8_decode(text, p).cp)) break;
        end = p;
    }
    return text.substr(start, end - start);
}
