#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/byte_order.h"
#include "base/path.h"
#include "base/ring.h"
#include "base/text.h"

using namespace base;

TEST(ByteOrder, ReadsAndWritesBothOrders) {
    uint8_t b[4];
    put_le32(b, 0x11223344);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(get_le32(b), 0x11223344u);
    EXPECT_EQ(get_be32(b), 0x44332211u);
    EXPECT_EQ(get_le16(b), 0x3344u);
    EXPECT_EQ(get_be16(b), 0x4433u);
    put_be32(b, 0xF0E0D0C0);
    EXPECT_EQ(b[0], 0xF0);
    EXPECT_EQ(get_be32(b), 0xF0E0D0C0u);
    put_le16(b, 0xBEEF);
    EXPECT_EQ(get_le16(b), 0xBEEFu);
}

TEST(ByteRing, KeepsOrderDropsWhenFullAndWraps) {
    ByteRing<4> r{};
    EXPECT_EQ(r.pop(), -1);
    for (uint8_t i = 1; i <= 5; i++) r.push(i);  // room for three: 4 and 5 are dropped
    EXPECT_EQ(r.pop(), 1);
    r.push(9);
    EXPECT_EQ(r.pop(), 2);
    EXPECT_EQ(r.pop(), 3);
    EXPECT_EQ(r.pop(), 9);
    EXPECT_EQ(r.pop(), -1);
    for (int round = 0; round < 10; round++) {  // indices wrap many times
        r.push(static_cast<uint8_t>(0x80 + round));
        EXPECT_EQ(r.pop(), 0x80 + round);
    }
}

// The reader drops what was written before a mark taken from wr, keeps what came
// after it, and never goes back over bytes it has read past the mark.
TEST(ByteRing, DropToAMarkKeepsWhatCameAfter) {
    struct Case {
        int before, read_first, after;  // bytes written before the mark, read, after
        std::vector<int> left;
    } cases[] = {
        {3, 0, 2, {10, 11}},
        {3, 3, 2, {10, 11}},  // everything before was read: nothing more goes
        {0, 0, 2, {10, 11}},
        {2, 3, 2, {11}},  // the reader passed the mark by one: it stays there
        {6, 1, 1, {10}},  // wrapped indices
    };
    for (const Case& c : cases) {
        ByteRing<8> r{};
        for (int i = 0; i < 5; i++) r.push(0), r.pop();  // start away from index 0
        for (int i = 0; i < c.before; i++) r.push(static_cast<uint8_t>(i + 1));
        uint32_t mark = r.wr;
        for (int i = 0; i < c.after; i++) r.push(static_cast<uint8_t>(10 + i));
        for (int i = 0; i < c.read_first; i++) r.pop();
        r.drop_to(mark);
        std::vector<int> left;
        for (int b = r.pop(); b >= 0; b = r.pop()) left.push_back(b);
        EXPECT_EQ(left, c.left) << c.before << " " << c.read_first;
    }
}

TEST(Text, AsciiCaseHelpers) {
    EXPECT_EQ(ascii_lower("A.PnG-\xC3\x84Z"), "a.png-\xC3\x84z");
    EXPECT_TRUE(equals_ascii_lower("InFiNiTy", "infinity"));
    EXPECT_FALSE(equals_ascii_lower("inf", "infinity"));
    EXPECT_TRUE(ends_with_ascii_lower("photo.BMP", ".bmp"));
    EXPECT_FALSE(ends_with_ascii_lower("bmp", ".bmp"));
    EXPECT_FALSE(ends_with_ascii_lower("photo.bmq", ".bmp"));
}

TEST(Path, AbsoluteFormAndComponents) {
    struct Case {
        std::string_view in, out;
    } cases[] = {{"", "/"}, {"/", "/"}, {"a//b/", "/a/b"}, {"\\a\\.\\b\\..\\c", "/a/c"}, {"../../x", "/x"}};
    for (const Case& c : cases) EXPECT_EQ(path_absolute(c.in), c.out) << c.in;

    std::string_view parts[2];
    size_t n = 0;
    ASSERT_TRUE(split_components("/home//vesk/", parts, 2, n));
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(parts[0], "home");
    EXPECT_EQ(parts[1], "vesk");
    EXPECT_TRUE(split_components("", parts, 2, n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(split_components("a/b/c", parts, 2, n));
}
