#include "runtime/unicode.h"

#include <gtest/gtest.h>

#include <string>

using namespace base;
using namespace runtime;

namespace {

TEST(Unicode, PropertyClasses) {
    struct Row {
        uint32_t cp;
        bool alphabetic, numeric, white_space, printable, grapheme_extend;
    };
    const Row rows[] = {
        {'a', true, false, false, true, false},
        {'5', false, true, false, true, false},
        {' ', false, false, true, true, false},
        {'\t', false, false, true, false, false},
        {0x7F, false, false, false, false, false},    // DEL, a control
        {0x85, false, false, true, false, false},     // NEXT LINE: white space yet a control
        {0xA0, false, false, true, false, false},     // NO-BREAK SPACE: a separator
        {0xBD, false, true, false, true, false},      // one half, No
        {0xE9, true, false, false, true, false},      // é
        {0x0651, true, false, false, true, true},     // Arabic shadda: Other_Alphabetic, a mark
        {0x0660, false, true, false, true, false},    // Arabic-Indic zero, Nd
        {0x0378, false, false, false, false, false},  // unassigned
        {0x200B, false, false, false, false, false},  // ZERO WIDTH SPACE, Cf
        {0x200C, false, false, false, false, true},   // ZWNJ: format yet Grapheme_Extend
        {0x2028, false, false, true, false, false},   // LINE SEPARATOR
        {0x2167, true, true, false, true, false},     // Roman numeral eight, Nl
        {0x3000, false, false, true, false, false},   // IDEOGRAPHIC SPACE
        {0x4E00, true, false, false, true, false},    // first CJK ideograph (a range row)
        {0x9FFF, true, false, false, true, false},    // last one
        {0xE000, false, false, false, true, false},   // private use prints
        {0x1F600, false, false, false, true, false},  // emoji
        {0x10FFFF, false, false, false, false, false},
        {0x110000, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cp);
        EXPECT_EQ(uni_is_alphabetic(r.cp), r.alphabetic);
        EXPECT_EQ(uni_is_numeric(r.cp), r.numeric);
        EXPECT_EQ(uni_is_white_space(r.cp), r.white_space);
        EXPECT_EQ(uni_is_printable(r.cp), r.printable);
        EXPECT_EQ(uni_is_grapheme_extend(r.cp), r.grapheme_extend);
    }
    EXPECT_STREQ(uni_version(), "15.0.0");
}

TEST(Unicode, Utf8RoundTripsAtEveryLengthBoundary) {
    const uint32_t cps[] = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    const size_t lengths[] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4};
    for (size_t i = 0; i < std::size(cps); ++i) {
        char buf[4];
        size_t n = utf8_encode(cps[i], buf);
        ASSERT_EQ(n, lengths[i]) << cps[i];
        Utf8Char c = utf8_decode(std::string_view(buf, n));
        EXPECT_EQ(c.cp, cps[i]);
        EXPECT_EQ(c.length, n);
    }
    char buf[4];
    EXPECT_EQ(utf8_encode(0xD800, buf), 0u);
    EXPECT_EQ(utf8_encode(0x110000, buf), 0u);
}

TEST(Unicode, Utf8RejectsIllFormedBytes) {
    const char* bad[] = {
        "\x80",              // lone continuation
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong three-byte
        "\xF0\x80\x80\x80",  // overlong four-byte
        "\xED\xA0\x80",      // surrogate U+D800
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xE2\x82",  // truncated
        "a\xC3",     // truncated at the end
        "\xC3(",     // continuation missing
        "\xFF",
    };
    for (const char* s : bad) {
        EXPECT_FALSE(utf8_valid(s)) << s;
        EXPECT_EQ(uni_to_upper(s), "");
    }
    EXPECT_TRUE(utf8_valid(""));
    EXPECT_TRUE(utf8_valid("h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80"));
    EXPECT_EQ(utf8_decode("\xE2\x82", 0).length, 0u);
    EXPECT_EQ(utf8_decode("ab", 2).length, 0u);
}

TEST(Unicode, CharacterCountsAndOffsets) {
    std::string_view s = "h\xC3\xA9llo\xF0\x9F\x98\x80";  // hé llo 😀
    EXPECT_EQ(utf8_length(s), 6u);
    EXPECT_EQ(utf8_offset(s, 0), 0u);
    EXPECT_EQ(utf8_offset(s, 2), 3u);
    EXPECT_EQ(utf8_offset(s, 5), 6u);
    EXPECT_EQ(utf8_offset(s, 6), s.size());
    EXPECT_EQ(utf8_offset(s, 99), s.size());
}

TEST(Unicode, FullCaseMapping) {
    struct Row {
        const char* in;
        const char* upper;
        const char* lower;
    };
    const Row rows[] = {
        {"Hello, World 1", "HELLO, WORLD 1", "hello, world 1"},
        {"stra\xC3\x9F"
         "e",
         "STRASSE",
         "stra\xC3\x9F"
         "e"},                                   // ß becomes two letters
        {"\xEF\xAC\x81", "FI", "\xEF\xAC\x81"},  // ﬁ ligature
        {"\xC5\x89", "\xCA\xBCN", "\xC5\x89"},   // ŉ
        {"\xC4\xB0", "\xC4\xB0", "i\xCC\x87"},   // İ lower-cases to i + dot
        {"\xC7\x85", "\xC7\x84", "\xC7\x86"},    // title-case ǅ
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98",
         "\xD0\xBF\xD1\x80\xD0\xB8"},                                  // При
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret, 4 bytes
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD", "\xE4\xB8\xAD"},              // 中 has no case
    };
    for (const Row& r : rows) {
        EXPECT_EQ(uni_to_upper(r.in), r.upper) << r.in;
        EXPECT_EQ(uni_to_lower(r.in), r.lower) << r.in;
    }
}

TEST(Unicode, FinalSigmaOnlyAtTheEndOfAWord) {
    // Σ = CE A3, σ = CF 83, ς = CF 82, Α = CE 91, α = CE B1.
    struct Row {
        const char* in;
        const char* lower;
    };
    const Row rows[] = {
        {"\xCE\x91\xCE\xA3", "\xCE\xB1\xCF\x82"},                    // ΑΣ -> ας
        {"\xCE\x91\xCE\xA3 \xCE\x91", "\xCE\xB1\xCF\x82 \xCE\xB1"},  // end of the first word
        {"\xCE\x91\xCE\xA3\xCE\x91", "\xCE\xB1\xCF\x83\xCE\xB1"},    // inside a word
        {"\xCE\xA3", "\xCF\x83"},                                    // alone
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                    // start of a word
        {"\xCE\x91'\xCE\xA3.", "\xCE\xB1'\xCF\x82."},                // ignorable before
        {"\xCE\x91\xCE\xA3'\xCE\x91", "\xCE\xB1\xCF\x83'\xCE\xB1"},  // ignorable, then a letter
        {"1\xCE\xA3", "1\xCF\x83"},                                  // a digit is not cased
    };
    for (const Row& r : rows) EXPECT_EQ(uni_to_lower(r.in), r.lower) << r.in;
}

TEST(Unicode, TrimUsesTheWhiteSpaceProperty) {
    EXPECT_EQ(uni_trim("\xE3\x80\x80 a b\xC2\xA0\n"), "a b");  // ideographic and no-break space
    EXPECT_EQ(uni_trim("\xE2\x80\x8B"
                       "a"),
              "\xE2\x80\x8B"
              "a");  // zero width space stays
    EXPECT_EQ(uni_trim(" \t\r\n"), "");
    EXPECT_EQ(uni_trim("x"), "x");
}

}  // namespace
