#include "rt/rt_hud.h"
#include "rt/rt_scene.h"
#include "tests/rt/hud_fixture.h"
#include "tests/rt/rt_fixture.h"

namespace {

using namespace rt;

class HudLayout : public RtTest {
protected:
    HudLayout() { sc_new(text("Menu"), text("2d")); }
    // A panel w x h at offset (px, py) with an anchor; gives its row.
    static double panel(double w, double h, double px, double py, std::string_view anc, double par = 0) {
        double row = hud_node("panel", px, py, w, h, par);
        nd_set(row, "anc", text(anc));
        return row;
    }
    static std::vector<double> rect(double row, double t = -1) {
        HudRect r = hud_rect(row, t);
        return {r.x, r.y, r.w, r.h};
    }
};

TEST_F(HudLayout, AnchorsPlaceNodesInTheCanvas) {
    struct Case {
        const char* anc;
        double px, py;
        std::vector<double> want;
    } cases[] = {
        {"br", -10, -10, {1170, 670, 100, 40}}, {"cc", 0, 0, {590, 340, 100, 40}},
        {"tr", 0, 5, {1180, 5, 100, 40}},       {"bl", 3, 0, {3, 680, 100, 40}},
        {"tc", 0, 0, {590, 0, 100, 40}},        {"cr", 0, 0, {1180, 340, 100, 40}},
        {"", 7, 0, {7, 0, 100, 40}},            {"xx", 0, 0, {0, 0, 100, 40}},
        {"CC", 0, 0, {0, 0, 100, 40}},  // case-sensitive: anything else is "tl"
    };
    for (const Case& c : cases) EXPECT_EQ(rect(panel(100, 40, c.px, c.py, c.anc)), c.want) << c.anc;
    EXPECT_EQ(anchor_fx(num(1)), 0);
    EXPECT_EQ(anchor_fy(text("bc")), 1);
}

TEST_F(HudLayout, ParentsKeyframesAndCanvasSize) {
    double parent = panel(200, 100, 100, 50, "tl");
    double pid = to_num(nd_id(parent));
    double child = panel(20, 10, 5, 5, "tl", pid);
    EXPECT_EQ(rect(child), (std::vector<double>{105, 55, 20, 10}));
    double corner = panel(20, 10, 0, 0, "br", pid);
    EXPECT_EQ(rect(corner), (std::vector<double>{280, 140, 20, 10}));
    double orphan = panel(20, 10, 0, 0, "tl", 77);  // no node has that id: the canvas
    EXPECT_EQ(rect(orphan), (std::vector<double>{0, 0, 20, 10}));

    key_add(pid, "px", 0, 0, text("linear"));
    key_add(pid, "px", 2, 400, text("linear"));
    EXPECT_EQ(rect(child, 1), (std::vector<double>{205, 55, 20, 10}));  // the parent's keys move it
    EXPECT_EQ(rect(child, -1), (std::vector<double>{105, 55, 20, 10}));  // stored values only

    sc_set("cw", num(640));
    sc_set("ch", num(480));
    EXPECT_EQ(rect(panel(40, 20, 0, 0, "br")), (std::vector<double>{600, 460, 40, 20}));
}

TEST_F(HudLayout, FitCentresTheCanvasWithOneScale) {
    struct Case {
        double x, y, w, h;
        HudFit want;
    } cases[] = {
        {0, 0, 1280, 720, {0, 0, 1}},  {0, 0, 1920, 720, {320, 0, 1}},
        {0, 0, 640, 720, {0, 180, 0.5}}, {10, 20, 640, 360, {10, 20, 0.5}},
    };
    for (const Case& c : cases) {
        HudFit f = hud_fit(c.x, c.y, c.w, c.h);
        EXPECT_DOUBLE_EQ(f.ox, c.want.ox);
        EXPECT_DOUBLE_EQ(f.oy, c.want.oy);
        EXPECT_DOUBLE_EQ(f.s, c.want.s);
    }
}

TEST_F(HudLayout, AncestorVisibility) {
    double top = panel(10, 10, 0, 0, "tl");
    double mid = panel(10, 10, 0, 0, "tl", to_num(nd_id(top)));
    double leaf = panel(10, 10, 0, 0, "tl", to_num(nd_id(mid)));
    nd_set(leaf, "vis", num(0));
    EXPECT_TRUE(hud_parent_visible(leaf));  // its own vis is not consulted
    nd_set(top, "vis", num(0.5));
    EXPECT_TRUE(hud_parent_visible(leaf));  // hidden means below 0.5
    nd_set(top, "vis", num(0.49));
    EXPECT_FALSE(hud_parent_visible(leaf));
    EXPECT_FALSE(hud_parent_visible(mid));
    EXPECT_TRUE(hud_parent_visible(top));
}

// A chain longer than 64 links: only the first 64 ancestors count, and a parent loop
// from a damaged scene file places the node instead of recursing without end.
TEST_F(HudLayout, LongAndLoopedChainsStopAfter64Ancestors) {
    double prev = 0;
    std::vector<double> rows;
    for (int k = 0; k < 70; k++) {
        double row = panel(10, 10, 1, 0, "tl", prev);
        rows.push_back(row);
        prev = to_num(nd_id(row));
    }
    nd_set(rows[0], "vis", num(0));  // the 70th ancestor of the last node
    EXPECT_TRUE(hud_parent_visible(rows[69]));
    EXPECT_FALSE(hud_parent_visible(rows[60]));
    EXPECT_EQ(rect(rows[69])[0], 65);  // itself and 64 ancestors, each 1 to the right

    double a = panel(10, 10, 2, 0, "tl");
    double b = panel(10, 10, 3, 0, "tl", to_num(nd_id(a)));
    nd_set(a, "par", nd_id(b));
    EXPECT_EQ(rect(b)[0], 65 / 2 * 5 + 3);  // 65 links: b, a, b, ... alternating 3 and 2
    EXPECT_TRUE(hud_parent_visible(a));
}

}  // namespace
