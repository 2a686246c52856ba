/*
 * Answers character-class questions and changes the case of UTF-8 text by binary search in
 * constant sorted tables. Both case conversions share one routine, which checks the whole text
 * first, then decodes it character by character, maps ASCII by arithmetic and takes the rest from
 * the mapping tables. Lower-casing a capital sigma also looks at its neighbours in the source
 * text, through the same class queries that callers use.
 */
#include "runtime/unicode.h"

#include <algorithm>

#include "runtime/unicode_tables.h"

using namespace base;

namespace runtime {

namespace {

bool in_table(const UniRangeTable& t, uint32_t cp) {
    const UniRange* end = t.ranges + t.count;
    // Finds the first range ending at or after cp, so the ranges must be sorted. With ranges 10-20
    // and 30-40, 25 lands on 30-40 and then fails the test on first.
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
    // One code point can become several (ß gives SS in upper case), so the output can outgrow the
    // input.
    for (uint32_t i = 0; i < m->length; ++i) utf8_append(out, m->to[i]);
}

// Start of the character that ends just before byte `pos` of a valid text.
size_t prev_start(std::string_view text, size_t pos) {
    // Needs pos above 0: it is decremented before any test, and 0 would wrap around.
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
        // Tested before case-ignorable because a character can be both, and then it counts as
        // cased.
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
            // Unsigned subtraction checks both ends at once: when lowering, Q gives 81 - 65 = 16,
            // a letter, while @ wraps to a huge number. Flipping 0x20 turns 81 into 113, q.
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
// The table lists what is not printable, so a number past the last code point needs its own test.
bool uni_is_printable(uint32_t cp) { return cp <= 0x10FFFF && !in_table(kUni_not_printable, cp); }
bool uni_is_cased(uint32_t cp) { return in_table(kUni_cased, cp); }
bool uni_is_case_ignorable(uint32_t cp) { return in_table(kUni_case_ignorable, cp); }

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
    // For text that is all white space, start is already at the end and the view comes out empty.
    while (end > start) {
        size_t p = prev_start(text, end);
        if (!uni_is_white_space(utf8_decode(text, p).cp)) break;
        end = p;
    }
    return text.substr(start, end - start);
}

}  // namespace runtime
