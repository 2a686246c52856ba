#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "runtime/value.h"

using namespace runtime;

namespace {

// The significant digits of a positional text ("0.00125" -> "125", "1200" -> "12").
std::string significant(const std::string& text) {
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d += c;
    size_t start = d.find_first_not_of('0');
    d = start == std::string::npos ? "" : d.substr(start);
    while (!d.empty() && d.back() == '0') d.pop_back();
    return d;
}

// Display text against the library's shortest form for a million random doubles:
// same digits, positional placement that reads back exactly, and the integer rule.
TEST(NumberText, MillionRandomDoublesMatchShortestRoundTrip) {
    std::mt19937_64 rng(12345);
    std::string text;
    char buf[64];
    for (int i = 0; i < 1000000; i++) {
        uint64_t w = rng();
        if (i % 2) w = (w & 0x800fffffffffffffull) | ((0x3a0 + rng() % 0xc0) << 52);  // ~1e-29..1e29
        double x = word_to_double(w);
        if (!word_is_number(w) || std::isnan(x) || std::isinf(x)) continue;
        text.clear();
        number_to_text(text, x);
        ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
        double back = 0;
        ASSERT_TRUE(parse_decimal(text, back)) << text;
        ASSERT_EQ(double_to_word(back), double_to_word(x)) << text;
        if (x == std::trunc(x) && std::fabs(x) < 1e15) {
            ASSERT_EQ(text, std::to_string(static_cast<long long>(x)));
            continue;
        }
        char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
        std::string sci(buf, end);
        ASSERT_EQ(significant(text), significant(sci.substr(0, sci.find('e')))) << text << " vs " << sci;
    }
}

// The parser against glibc's correctly rounded strtod over random decimal texts,
// including digit strings longer than a double holds and exponents far out of range.
TEST(NumberText, ParserRoundsLikeStrtod) {
    std::mt19937_64 rng(777);
    for (int i = 0; i < 200000; i++) {
        std::string t;
        if (rng() % 2) t += rng() % 2 ? '-' : '+';
        int digits = 1 + static_cast<int>(rng() % 40);
        int point = static_cast<int>(rng() % (digits + 2));
        for (int k = 0; k < digits; k++) {
            if (k == point) t += '.';
            t += static_cast<char>('0' + rng() % 10);
        }
        if (point == digits) t += '.';
        if (rng() % 4) t += (rng() % 2 ? "e" : "E") + std::to_string(static_cast<int>(rng() % 800) - 400);
        double got = -1, want = std::strtod(t.c_str(), nullptr);
        ASSERT_TRUE(parse_decimal(t, got)) << t;
        ASSERT_EQ(double_to_word(got), double_to_word(want)) << t;
    }
    const char* rejected[] = {"", "+", "-", ".", "+.", "e5", ".e5", "1e", "1e+", "1..2", "1.2.3", "1 ",
                              " 1", "0x1p3", "1_0", "infx", "nanx", "in", "1e5.0", "١"};
    for (const char* t : rejected) {
        double d;
        EXPECT_FALSE(parse_decimal(t, d)) << t;
    }
}

}  // namespace
