#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
