/*
 * Decodes small SVG documents and compares chosen pixels of the resulting picture with colours
 * worked out by hand, then calls the parsing and polygon helpers directly for cases a pixel can't
 * show. Documents are built as strings, by the svg helper where a body needs wrapping, and pass
 * through decode_svg. With the default root one user unit is one pixel, so coordinates in the
 * markup are also the indices given to at(). Colours are 0xRRGGBB on a white ground, so 0xFFFFFF
 * means nothing was painted. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/picture.h"
#include "gfx/svg.h"
#include "tests/gfx/picture_fixtures.h"

using namespace gfx;

namespace {

// Appends the closing tag itself, so root must be an opening tag. Tests of malformed documents
// call decode_svg directly instead.
Picture svg(const std::string& body, const std::string& root = "<svg viewBox='0 0 10 10'>") {
    return decode_svg(svg_bytes(root + body + "</svg>"));
}

TEST(Svg, PictureSizeFromRootTag) {
    // A usable viewBox wins over width and height; one with a zero side falls back to them. Larger
    // pictures shrink until the long side is 1024, rounding down: 3000 by 10 gives 10 * 1024 /
    // 3000 = 3.4, so 3 rows. Units are ignored, so 100% reads as 100.
    struct { const char* root; uint64_t w, h; } cases[] = {
        {"<svg viewBox='0 0 48 48' width='24' height='24'>", 48, 48},
        {"<svg viewBox='0 0 0 10' width='24' height='24'>", 24, 24},
        {"<svg viewBox='0 0 3000 1500'>", 1024, 512},
        {"<svg viewBox='0,0,3000,10'>", 1024, 3},
        {"<svg width='100%' height='7px'>", 100, 7},
    };
    for (auto& c : cases) {
        Picture p = svg("", c.root);
        ASSERT_FALSE(p.failed) << c.root;
        EXPECT_EQ(p.width, c.w) << c.root;
        EXPECT_EQ(p.height, c.h) << c.root;
        EXPECT_EQ(p.at(0, 0), 0xFFFFFFu);  // an empty body is white
    }
    // In order: no height, a width below one pixel, a negative width, a root tag that never
    // closes, and no svg tag at all.
    for (const char* bad : {"<svg width='10'>", "<svg width='0.5' height='3'>", "<svg width='-3' height='3'>",
                            "<svg viewBox='0 0 10 10'", "<rect/>"})
        EXPECT_TRUE(decode_svg(svg_bytes(bad)).failed) << bad;
    // The byte 0xFF can't occur in UTF-8, and it fails the whole document although the root tag is
    // good.
    EXPECT_TRUE(decode_svg(svg_bytes("<svg width='2' height='2'>\xff</svg>")).failed);
}

TEST(Svg, FillsCoverageAndPaint) {
    // A shape without a fill attribute paints nothing here, unlike the black default of the SVG
    // standard.
    EXPECT_EQ(svg("<rect x='0' y='0' width='10' height='10'/>").at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(svg("<rect width='10' height='10' fill='none'/>").at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(svg("<rect width='10' height='10' fill='red'/>").at(5, 5), 0xFF0000u);
    // The fill of a group isn't inherited by its children, so the rect counts as having none.
    EXPECT_EQ(svg("<g fill='blue'><rect width='10' height='10'/></g>").at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(svg("<rect x='2' y='2' width='1' height='1' fill='red'/>").at(2, 2), 0xFF0000u);
    // The rect covers half of the pixel, so green and blue are half of white's 255: 127.5, cut to
    // 127 or 0x7F.
    EXPECT_EQ(svg("<rect x='2' y='2' width='0.5' height='1' fill='red'/>").at(2, 2), 0xFF7F7Fu);
    // Gradient: the average of its stop colours.
    Picture g = svg("<defs><linearGradient id='gr'><stop stop-color='#ff0000'/><stop style='stop-color:blue'/>"
                    "</linearGradient></defs><rect width='10' height='10' fill='url(#gr)'/>");
    // Red and blue average to 255 / 2 = 127 in each of the two channels; the result is one flat
    // colour, whatever the position.
    EXPECT_EQ(g.at(5, 5), 0x7F007Fu);
    // x also matches the end of rx: the rect starts at 2, not 5.
    Picture rx = svg("<rect rx='2' x='5' width='1' height='10' fill='red'/>");
    EXPECT_EQ(rx.at(2, 5), 0xFF0000u);
    EXPECT_EQ(rx.at(5, 5), 0xFFFFFFu);
    // Wholly left of the picture: nothing.
    Picture left = svg("<rect x='-30' y='0' width='5' height='10' fill='red'/>");
    for (uint64_t x = 0; x < 10; x++) EXPECT_EQ(left.at(x, 5), 0xFFFFFFu);
}

TEST(Svg, TransformsGroupsAndUse) {
    // translate(10 0) scale(2) on x = 1: left edge at user x 12.
    Picture t = svg("<rect x='1' width='1' height='2' fill='red' transform='translate(10 0) scale(2)'/>",
                    "<svg viewBox='0 0 20 4'>");
    EXPECT_EQ(t.at(11, 0), 0xFFFFFFu);
    EXPECT_EQ(t.at(12, 0), 0xFF0000u);
    EXPECT_EQ(t.at(13, 0), 0xFF0000u);
    // The width of 2 scales to 4, but the translation isn't scaled: the rect is 1 * 2 + 10 = 12 to
    // 3 * 2 + 10 = 16 only if its width were 2; with width 1 it ends at 2 * 2 + 10 = 14, which is
    // already outside.
    EXPECT_EQ(t.at(14, 0), 0xFFFFFFu);
    AffineMatrix r = svg_transform("rotate(90)");
    // Within the error of the short sine polynomial.
    EXPECT_NEAR(r.a * 1 + r.e, 0, 0.01);
    EXPECT_NEAR(r.b * 1 + r.f, 1, 0.01);
    AffineMatrix about = svg_transform("rotate(180, 5 5)");
    // Half a turn about (5, 5) takes the origin to (10, 10); only x is checked.
    EXPECT_NEAR(about.a * 0 + about.c * 0 + about.e, 10, 0.05);
    // The six numbers fill a to f in order, and the unknown function after them leaves the matrix
    // as it was.
    AffineMatrix m = svg_transform("matrix(1 2 3 4 5 6) nothing(7)");
    EXPECT_EQ(m.d, 4);
    EXPECT_EQ(m.f, 6);
    // A group's transform reaches its children; closing pops it.
    Picture g = svg("<g transform='translate(5)'><rect width='1' height='10' fill='red'/></g>"
                    "<rect width='1' height='10' fill='blue'/>");
    EXPECT_EQ(g.at(5, 0), 0xFF0000u);
    EXPECT_EQ(g.at(0, 0), 0x0000FFu);
    // A symbol that uses itself draws six times and stops.
    Picture s = svg("<defs><symbol id='s'><rect width='1' height='10' fill='red'/><use href='#s' x='1'/>"
                    "</symbol></defs><use xlink:href='#s'/>");
    // Each nested use moves one unit further right, so the six passes paint columns 0 to 5.
    for (uint64_t x = 0; x < 6; x++) EXPECT_EQ(s.at(x, 0), 0xFF0000u) << x;
    EXPECT_EQ(s.at(6, 0), 0xFFFFFFu);
    // A referenced shape draws with its own transform; unresolved references draw nothing.
    Picture u = svg("<defs><rect id='r' width='1' height='1' fill='red' transform='translate(3 3)'/></defs>"
                    "<use href='#r' x='1'/><use href='#missing'/>");
    // The offset of the use adds to the shape's own translation: 1 + 3 = 4 across, 0 + 3 = 3 down.
    EXPECT_EQ(u.at(4, 3), 0xFF0000u);
}

TEST(Svg, UseFanOutIsBoundedForTheWholeDocument) {
    // Ten uses per level over seven levels would be ten million passes.
    std::string uses;
    for (int i = 0; i < 10; i++) uses += "<use href='#a'/>";
    std::string doc = "<svg viewBox='0 0 100 100'><defs><g id='a'><rect width='100' height='100' fill='red'/>" +
                      uses + "</g></defs><use href='#a'/></svg>";
    // Running out of budget isn't a decoding failure: the picture is kept with what was drawn.
    Picture p = decode_svg(svg_bytes(doc));
    ASSERT_FALSE(p.failed);
    EXPECT_EQ(p.at(50, 50), 0xFF0000u);
    uint32_t pixels[4];
    uint64_t work = 0;
    // Rendering the same document directly into a tiny buffer lets the test read the budget's
    // counters, which decode_svg doesn't hand out. Each may end one above its limit.
    SvgBuffer buf{pixels, 2, 2, &work};
    SvgBudget budget;
    svg_render(doc, doc, AffineMatrix{}, buf, 0, budget);
    EXPECT_LE(budget.passes, kSvgDocumentPasses + 1);
    EXPECT_LE(budget.tags, kSvgDocumentTags + 1);
}

TEST(Svg, PathsPolygonsAndStrokes) {
    Picture sq = svg("<path d='M 0 0 L 10 0 L 10 10 L 0 10 Z' fill='red'/>");
    EXPECT_EQ(sq.at(9, 9), 0xFF0000u);
    EXPECT_EQ(svg("<path d='M 0 5 L 10 5' stroke='red'/>").at(5, 2), 0xFFFFFFu);
    auto stops = svg_path_data("M 0 0 L 10 0 10 10");
    EXPECT_TRUE(stops.empty());  // two points only: the repeated pair is not read
    // The arc command ends the reading: the three points before it are kept, and the L after it is
    // lost.
    auto arc = svg_path_data("M0 0 L4 0 l0 4 A 1 1 0 0 0 9 9 L 7 7");
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_EQ(arc[0].size(), 3u);
    EXPECT_EQ(arc[0][2].x, 4);
    EXPECT_EQ(arc[0][2].y, 4);
    auto curve = svg_path_data("M0,0Q8 0 8 8h-1.5.5z m1 1 c0 0 0 0 1 1 V-2");
    ASSERT_EQ(curve.size(), 2u);
    // One point for M, eight for the flattened Q and one for h; z adds none.
    EXPECT_EQ(curve[0].size(), 10u);
    // The first of eight curve steps is t = 1/8: the control point weighs 2 * 7/8 * 1/8 = 0.21875
    // and the end point 1/64 = 0.015625.
    EXPECT_DOUBLE_EQ(curve[0][1].x, 8 * 0.21875 + 8 * 0.015625);
    EXPECT_DOUBLE_EQ(curve[0][9].x, 6.5);  // -1.5.5 is one token read as -1.5
    EXPECT_DOUBLE_EQ(curve[1][0].x, 1);   // relative m from the start point
    EXPECT_DOUBLE_EQ(curve[1].back().y, -2);
    double n[2];
    size_t pos = 0;
    // A minus sign starts a new number without any separator.
    ASSERT_TRUE(svg_path_numbers("10-5", pos, 2, n));
    EXPECT_EQ(n[0], 10);
    EXPECT_EQ(n[1], -5);

    // Polygon outline: every edge but the closing one.
    Picture tri = svg("<polygon points='0,0 8,0 8,8' stroke='blue'/>", "<svg viewBox='0 0 10 10'>");
    EXPECT_NE(tri.at(4, 0), 0xFFFFFFu);
    EXPECT_NE(tri.at(8, 4), 0xFFFFFFu);
    // The missing closing edge from (8, 8) to (0, 0) would run through this pixel.
    EXPECT_EQ(tri.at(4, 4), 0xFFFFFFu);
    Picture line = svg("<line x1='0' y1='1' x2='9' y2='1' stroke='red' fill='blue'/>");
    EXPECT_NE(line.at(4, 1), 0xFFFFFFu);
}

TEST(Svg, FillKeepsTo64CrossingsPerRow) {
    std::vector<SvgPoint> comb;
    // The points zigzag between the top and bottom of the buffer, so each of the 69 edges between
    // neighbours crosses row 5, more than the 64 crossings kept.
    for (int k = 0; k < 70; k++) comb.push_back({static_cast<double>(k), k % 2 ? 10.0 : 0.0});
    std::vector<uint32_t> px(80 * 10, 0);
    SvgBuffer buf{px.data(), 80, 10};
    fill_polygon(buf, comb.data(), comb.size(), 1);
    int filled_low = 0, filled_high = 0;
    // The fill value is 1 on a zeroed buffer, so the sums show whether anything was painted on
    // either side of x = 63.
    for (int x = 0; x < 80; x++) (x < 63 ? filled_low : filled_high) += px[5 * 80 + x];
    EXPECT_GT(filled_low, 0);
    EXPECT_EQ(filled_high, 0);
    // Points at infinity or NaN neither crash nor write outside the buffer.
    SvgPoint wild[] = {{-1e308, 0}, {1e308 * 10, 5}, {0, 1e308 * 10}, {NAN, NAN}};
    fill_polygon(buf, wild, 4, 2);
    stroke_polyline(buf, wild, 4, 2);
}

TEST(Svg, NumbersAndColours) {
    // Reading stops at the first character that doesn't fit: exponents are not read, and a leading
    // space already gives 0.
    struct { const char* in; double out; } numbers[] = {
        {"12px", 12}, {"1e3", 1}, {"-2.5", -2.5}, {".5", 0.5}, {"+", 0}, {" 3", 0}, {"7.", 7}, {"0.1", 0.1},
    };
    for (auto& c : numbers) EXPECT_EQ(svg_number(c.in), c.out) << c.in;
    // Here -1 stands for no colour. A channel keeps its low byte, so 300 = 0x12C becomes 0x2C,
    // while -4 becomes 0 and 1.9 becomes 1. The percent sign is ignored: 50% is 50, or 0x32. Alpha
    // digits are dropped, and names are case-sensitive.
    struct { const char* in; int64_t rgb; } colours[] = {
        {"rgb(300, 0, 0)", 0x2C0000}, {"#abcd", 0xAABBCC}, {"#F80", 0xFF8800}, {"#12345678", 0x123456},
        {"Red", -1}, {"none", -1}, {"#12", -1}, {"#ggg", -1}, {" teal ", 0x008080}, {"rgb(50%,-4,1.9)", 0x320001},
        {"rgb(1,2)", -1},
    };
    for (auto& c : colours) {
        auto v = svg_named_color(c.in);
        EXPECT_EQ(v ? static_cast<int64_t>(*v) : -1, c.rgb) << c.in;
    }
    EXPECT_EQ(svg_attr("rect x = '4' y=\"5\"", "y"), "5");
    // An attribute name also matches the tail of a longer one, the rule behind the rx case above.
    EXPECT_EQ(svg_attr("rect id='ab'", "d"), "ab");
    EXPECT_FALSE(svg_attr("rect x=", "x"));
    // Nested groups are counted, so the first closing tag ends the inner g and not the element
    // asked for.
    EXPECT_EQ(svg_find_by_id("<a><g id='x'><g></g><rect/></g></a>", "x"), "<g id='x'><g></g><rect/></g>");
    EXPECT_EQ(svg_find_by_id("<rect id=\"y\" />", "y"), "<rect id=\"y\" />");
    EXPECT_FALSE(svg_find_by_id("<g id='z'><g>", "z"));
    EXPECT_EQ(svg_use_content("<symbol id='s' viewBox='0 0 1 1'><rect/></symbol>"), "<rect/>");
    EXPECT_EQ(svg_use_content("<g/>"), "");
}

}  // namespace
