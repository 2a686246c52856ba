#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "gfx/picture.h"
#include "runtime/embedded_files.h"
#include "tests/gfx/picture_fixtures.h"

using namespace gfx;
using namespace runtime;

namespace {

TEST(Bmp, RowOrderPaddingAndDepths) {
    // 3 pixels wide: 9 bytes of pixels padded to 12 per row.
    std::vector<std::vector<uint32_t>> rows = {{0x112233, 0x445566, 0x778899}, {0xAA0000, 0x00BB00, 0x0000CC}};
    for (int bits : {24, 32}) {
        auto bottom_up = make_bmp(rows, 2, bits);
        ASSERT_EQ(bottom_up.size(), 54u + 2 * (bits == 24 ? 12 : 12));
        Picture p = decode_bmp(bottom_up);
        ASSERT_FALSE(p.failed) << bits;
        EXPECT_EQ(p.width, 3u);
        EXPECT_EQ(p.height, 2u);
        EXPECT_EQ(p.at(0, 1), 0x112233u);  // first stored row at the bottom
        EXPECT_EQ(p.at(2, 0), 0x0000CCu);
        Picture q = decode_bmp(make_bmp(rows, -2, bits));
        EXPECT_EQ(q.at(0, 0), 0x112233u);  // top-down
        EXPECT_EQ(q.at(1, 1), 0x00BB00u);
    }
}

TEST(Bmp, RefusalsAndShortFiles) {
    std::vector<std::vector<uint32_t>> rows = {{0xFFFFFF, 0xFFFFFF}};
    auto good = make_bmp(rows, 1);
    auto with = [&](size_t at, uint32_t v, int n) {
        auto b = good;
        for (int i = 0; i < n; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    EXPECT_TRUE(decode_bmp(with(0, 'X', 1)).failed);
    EXPECT_TRUE(decode_bmp(with(18, 0, 4)).failed);                      // width 0
    EXPECT_TRUE(decode_bmp(with(22, 0, 4)).failed);                      // height 0
    EXPECT_TRUE(decode_bmp(with(28, 8, 2)).failed);                      // palette
    EXPECT_TRUE(decode_bmp(with(22, 0x80000000u, 4)).failed);            // INT32_MIN rows: over the limit
    EXPECT_TRUE(decode_bmp(with(18, 0x7FFFFFFF, 4)).failed);             // width beyond the pixel limit
    EXPECT_TRUE(decode_bmp(std::vector<uint8_t>(good.begin(), good.begin() + 53)).failed);

    // Rows past the end of the file are black, not refused; so is a data offset beyond it.
    auto tall = with(22, 3, 4);
    Picture p = decode_bmp(tall);
    ASSERT_FALSE(p.failed);
    EXPECT_EQ(p.at(0, 2), 0xFFFFFFu);
    EXPECT_EQ(p.at(0, 0), 0u);
    Picture far = decode_bmp(with(10, 0xFFFFFFF0u, 4));
    ASSERT_FALSE(far.failed);
    EXPECT_EQ(far.at(1, 0), 0u);
}

TEST(Png, ColourTypesAndFilters) {
    struct Case {
        uint8_t type;
        std::vector<uint8_t> row;  // one pixel row of 2 pixels, with filter byte 0
        uint32_t px0, px1;
    } cases[] = {
        {0, {0, 0x80, 0x10}, 0x808080, 0x101010},
        {2, {0, 1, 2, 3, 4, 5, 6}, 0x010203, 0x040506},
        {4, {0, 0x40, 0, 0x50, 255}, 0x404040, 0x505050},
        {6, {0, 9, 8, 7, 0, 1, 2, 3, 255}, 0x090807, 0x010203},  // alpha 0 stays opaque
    };
    for (auto& c : cases) {
        Picture p = decode_png(make_png(2, 1, c.type, c.row));
        ASSERT_FALSE(p.failed) << int(c.type);
        EXPECT_EQ(p.at(0, 0), c.px0) << int(c.type);
        EXPECT_EQ(p.at(1, 0), c.px1) << int(c.type);
    }
    // Three grey rows of 3 pixels with filters Sub, Up, Average, Paeth and an unknown 7.
    std::vector<uint8_t> raw = {1, 10, 5, 5,      // Sub: 10 15 20
                                2, 1, 1, 1,       // Up: 11 16 21
                                3, 2, 2, 2,       // Average: 2+11/2=7, 2+(7+16)/2=13, 2+(13+21)/2=19
                                4, 1, 1, 1,       // Paeth
                                7, 200, 201, 202};
    Picture p = decode_png(make_png(3, 5, 0, raw));
    ASSERT_FALSE(p.failed);
    uint32_t expect[5][3] = {{10, 15, 20}, {11, 16, 21}, {7, 13, 19}, {8, 14, 20}, {200, 201, 202}};
    // Paeth row: a=0,b=7,c=0 -> b: 8; a=8,b=13,c=7 -> p=14, nearest b(13): 14; a=14,b=19,c=13 -> p=20 b: 20.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(p.at(x, y), expect[y][x] * 0x010101u) << x << "," << y;
}

TEST(Png, Refusals) {
    std::vector<uint8_t> row = {0, 1, 2, 3};
    EXPECT_FALSE(decode_png(make_png(1, 1, 2, row)).failed);
    EXPECT_TRUE(decode_png(make_png(1, 1, 2, row, 16)).failed);         // 16-bit
    EXPECT_TRUE(decode_png(make_png(1, 1, 3, {0, 0})).failed);          // palette
    EXPECT_TRUE(decode_png(make_png(1, 1, 2, row, 8, 1)).failed);       // interlaced
    EXPECT_TRUE(decode_png(make_png(1, 1, 2, row, 8, 0, 12)).failed);   // IHDR of 12 bytes
    EXPECT_TRUE(decode_png(make_png(0, 1, 2, row)).failed);
    EXPECT_TRUE(decode_png(make_png(1, 2, 2, row)).failed);             // too little data
    EXPECT_TRUE(decode_png(make_png(100000, 100000, 2, row)).failed);   // over the pixel limit
    auto bad = make_png(1, 1, 2, row);
    bad[bad.size() - 30] ^= 0xFF;  // inside the compressed data
    auto corrupt = decode_png(bad);
    (void)corrupt;                  // may or may not decode, must not crash
}

TEST(Png, InflateStopsAtWhatThePictureNeeds) {
    // 64 MiB of zeros compresses to ~64 KiB; the 2x2 picture needs 14 bytes of it.
    std::vector<uint8_t> bomb(64u << 20, 0);
    Picture p = decode_png(make_png(2, 2, 2, bomb));
    ASSERT_FALSE(p.failed);
    EXPECT_EQ(p.at(1, 1), 0u);
}

TEST(PictureChoice, ByNameThenSignature) {
    std::vector<std::vector<uint32_t>> rows = {{0x123456}};
    auto bmp = make_bmp(rows, 1);
    auto png = make_png(1, 1, 2, {0, 1, 2, 3});
    std::string svg = "<svg width='2' height='2'><rect width='9' height='9' fill='red'/></svg>";
    EXPECT_FALSE(decode_picture("A.BMP", bmp).failed);
    EXPECT_TRUE(decode_picture("a.bmp", png).failed);  // a .bmp name tries nothing else
    EXPECT_FALSE(decode_picture("pic", png).failed);
    Picture s = decode_picture("icon.png", svg_bytes(svg));
    ASSERT_FALSE(s.failed);
    EXPECT_EQ(s.at(0, 0), 0xFF0000u);
    std::string late = std::string(511, ' ') + svg;  // "<svg" at offset 511 still counts
    EXPECT_FALSE(decode_picture("x", svg_bytes(late)).failed);
    std::string too_late = std::string(512, ' ') + svg;
    EXPECT_TRUE(decode_picture("x", svg_bytes(too_late)).failed);
    EXPECT_TRUE(decode_picture("x", svg_bytes("hello")).failed);
}

struct PictureCanvas : ::testing::Test {
    WindowCanvas canvas;
    void SetUp() override {
        canvas.exists = true;
        ASSERT_TRUE(canvas.surface.allocate(40, 30));
    }
    uint32_t px(int x, int y) { return pixel_at(canvas.surface, x, y); }
};

TEST_F(PictureCanvas, FittedNearestNeighbourIgnoresClip) {
    // 4x2 picture: left half red, right half blue.
    Picture p;
    ASSERT_TRUE(picture_allocate(p, 4, 2));
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) p.pixels.data()[y * 4 + x] = x < 2 ? 0xFF0000 : 0x0000FF;
    canvas.pen.clip_on = 1;
    canvas.pen.clip_x1 = canvas.pen.clip_y1 = 1;
    // Box 20x20 at (0,0): s = 5, drawn 20x10, centred vertically at y0 = 5.
    draw_picture_fitted(canvas.surface, p, 0, 0, 20, 20);
    EXPECT_EQ(px(0, 4), 0u);
    EXPECT_EQ(px(0, 5), 0xFF0000u);
    EXPECT_EQ(px(9, 14), 0xFF0000u);
    EXPECT_EQ(px(10, 14), 0x0000FFu);
    EXPECT_EQ(px(19, 5), 0x0000FFu);
    EXPECT_EQ(px(20, 5), 0u);
    EXPECT_EQ(px(0, 15), 0u);
    // Partly off the canvas: only the inside is written; far-off boxes write nothing.
    draw_picture_fitted(canvas.surface, p, 30, -5, 40, 20);
    EXPECT_EQ(px(39, 0), 0xFF0000u);
    draw_picture_fitted(canvas.surface, p, -1e300, 1e300, 1e300, 1e300);
    // A NaN box reads as 1x1: a 4x2 picture is then too small to draw.
    canvas.surface.pixels.allocate(40 * 30);
    draw_picture_fitted(canvas.surface, p, 0, 0, NAN, NAN);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) ASSERT_EQ(px(x, y), 0u);
}

TEST_F(PictureCanvas, PxImageCachesByPathText) {
    std::vector<std::vector<uint32_t>> rows(200, std::vector<uint32_t>(200, 0x00FF00));
    embedded_add_owned("pics/green.bmp", make_bmp(rows, 200));
    EXPECT_TRUE(px_image(canvas, "pics/green.bmp", 0, 0, 100, 50));  // drawn 50x50 at x 25
    EXPECT_EQ(px(24, 10), 0u);
    EXPECT_EQ(px(25, 10), 0x00FF00u);
    EXPECT_EQ(px(39, 29), 0x00FF00u);

    EXPECT_FALSE(px_image(canvas, "pics/later.png", 0, 0, 10, 10));
    embedded_add_owned("pics/later.png", make_png(1, 1, 2, {0, 1, 2, 3}));
    EXPECT_FALSE(px_image(canvas, "pics/later.png", 0, 0, 10, 10));  // the failure is cached
    EXPECT_TRUE(px_image(canvas, "./pics/later.png", 0, 0, 10, 10));  // another path text

    // Decoded without a window, then drawn from the cache even after the file is gone
    // from view (here: a later row of the same path cannot replace the first).
    std::string svg = "<svg width='4' height='4'><rect width='4' height='4' fill='blue'/></svg>";
    embedded_add_owned("pics/blue.svg", std::vector<uint8_t>(svg.begin(), svg.end()));
    canvas.exists = false;
    EXPECT_FALSE(px_image(canvas, "pics/blue.svg", 0, 0, 4, 4));
    canvas.exists = true;
    EXPECT_TRUE(px_image(canvas, "pics/blue.svg", 0, 0, 4, 4));
    EXPECT_EQ(px(0, 0), 0x0000FFu);
    // A 1x1 box: a 200x200 picture draws one pixel, and the answer is true.
    EXPECT_TRUE(px_image(canvas, "pics/green.bmp", 0, 0, 1, 1));
    EXPECT_EQ(px(0, 0), 0x00FF00u);
}

}  // namespace
