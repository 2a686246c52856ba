#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>
#include <vector>

#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_cam_wire.h"
#include "tests/rt/rt_fixture.h"

namespace {

using namespace host;
using namespace rt;
using Line = std::vector<double>;  // x1, y1, x2, y2, colour, alpha

const double pi = std::numbers::pi;
constexpr double col = 0x123456;

class WireTest : public RtTest {
protected:
    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (const RasterCall& c : raster.of("line")) out.push_back(c.args);
        return out;
    }
    void expect_lines(const std::vector<Line>& want) {
        std::vector<Line> got = lines();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++)
            for (size_t j = 0; j < 6; j++) EXPECT_NEAR(got[i][j], want[i][j], 1e-4) << "line " << i << " item " << j;
    }
};

// Camera at rest throughout unless a test says otherwise: eye 2 behind the origin,
// 600 pixels focal length, centre (400, 300); the near limit is view depth -1.92.
TEST_F(WireTest, LineClipsTheEndBehindTheEye) {
    sw_line(-1, 0, -5, 1, 0, 5, col, 0.7);
    sw_line(1, 0, 5, -1, 0, -5, col, 0.3);  // the same with the behind end second
    expect_lines({{-2480, 300, 400 + 600.0 / 7, 300, col, 0.7}, {400 + 600.0 / 7, 300, -2480, 300, col, 0.3}});
}

TEST_F(WireTest, LinesBehindOrFarOffOneSideAreDropped) {
    struct Case {
        double x1, y1, z1, x2, y2, z2;
        bool drawn;
    } cases[] = {
        {9, 0, 0, 10, 0, 0, false},       // sx 3100 and 3400: both beyond 800 + 2000
        {7, 0, 0, 10, 0, 0, true},        // from sx 2500, inside the margin
        {-9, 0, 0, -10, 0, 0, false},     // both left of -2000
        {0, 9, 0, 0, 10, 0, false},       // both below 600 + 2000
        {0, -9, 0, 0, -10, 0, false},     // both above -2000
        {-10, 0, 0, 10, 0, 0, true},      // far off on opposite sides
        {-10, 0, -3, 10, 0, -2.5, false}, // crosses the view, but wholly behind the eye
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        sw_line(c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, col, 1);
        EXPECT_EQ(lines().size(), c.drawn ? 1u : 0u) << c.x1 << " " << c.y1 << " " << c.z1;
    }
    raster.calls.clear();
    sw_line(7, 0, 0, 10, 0, 0, col, 1);
    expect_lines({{2500, 300, 3400, 300, col, 1}});
}

TEST_F(WireTest, EndsExactlyAtTheNearLimitStay) {
    double near = 0.08 - 2;  // the limit itself is not behind
    sw_line(-1, 0, near, 1, 0, near, col, 1);
    double d = near + 2;
    expect_lines({{400 - 600 / d, 300, 400 + 600 / d, 300, col, 1}});
}

TEST_F(WireTest, LineFollowsCameraAndViewport) {
    cam_viewport(100, 50, 640, 480);
    cam_orbit(1, 2, 3, 0.7, 0.3, 5, 2);
    Vec3 a = cam_project(1, 2, 3), b = cam_project(1.5, 1, 4);
    sw_seg(Vec3{1, 2, 3}, Vec3{1.5, 1, 4}, col, 0.5);
    expect_lines({{a.x, a.y, b.x, b.y, col, 0.5}});
    EXPECT_NEAR(a.x, 420, 1e-9);
}

TEST_F(WireTest, SegOfListsReadsMissingItemsAsZero) {
    Value one[1] = {num(1)}, three[3] = {num(1), text(" 0 "), num(5)};
    sw_seg(list_value_new(one, 1), list_value_new(three, 3), col, 1);
    expect_lines({{700, 300, 400 + 600.0 / 7, 300, col, 1}});
}

TEST_F(WireTest, PointAndLabelAtTheVisibilityLimit) {
    double limit = 0.05 - 2;
    sw_point(0, 0, limit, 3, col);
    sw_label(0, 0, limit, 11, col, "hidden");
    EXPECT_TRUE(raster.drawing().empty());

    double in_front = limit + 1e-9;
    sw_point(0, 0.1, in_front, 3, col);
    sw_label(0, 0.1, in_front, 11, col, "seen");
    auto discs = raster.of("disc"), texts = raster.of("text");
    ASSERT_EQ(discs.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    double sy = 300 + 600 * 0.1 / (in_front + 2);
    EXPECT_NEAR(discs[0].args[1], sy, 1e-3);
    EXPECT_EQ(discs[0].args[4], 1);  // full strength
    EXPECT_GT(in_front + 2, 0.05);
}

TEST_F(WireTest, LabelStartsRightOfThePointCentredOnIt) {
    put(keys::font, 3.0);
    sw_label(0, 0, 0, 11, col, num(2.5));
    auto texts = raster.of("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].args, (std::vector<double>{3, 406, 294.5, 11, col}));
    EXPECT_EQ(texts[0].text, "2.5");
}

TEST_F(WireTest, RotationsAboutXThenYThenZ) {
    struct Case {
        Vec3 p, r, want;
    } cases[] = {
        {{1, 0, 0}, {0, 0, pi / 2}, {0, 1, 0}},
        {{0, 1, 0}, {pi / 2, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, pi / 2, 0}, {0, 0, -1}},
        {{0, 1, 0}, {pi / 2, pi / 2, 0}, {1, 0, 0}},
        {{0, 1, 0}, {pi / 2, 0, pi / 2}, {0, 0, 1}},  // z turns nothing left on the axis
    };
    for (const Case& c : cases) {
        Vec3 got = r3_rot(c.p.x, c.p.y, c.p.z, c.r.x, c.r.y, c.r.z);
        EXPECT_NEAR(got.x, c.want.x, 1e-12);
        EXPECT_NEAR(got.y, c.want.y, 1e-12);
        EXPECT_NEAR(got.z, c.want.z, 1e-12);
    }
    Vec3 l = r3_local(1, 1, 1, 10, 0, 0, 2, 3, 4, 0, 0, 0);
    EXPECT_EQ(l.x, 12);
    EXPECT_EQ(l.y, 3);
    EXPECT_EQ(l.z, 4);
    // Scale before the turn: x scaled by 2, then turned onto y.
    Vec3 t = r3_local(1, 0, 0, 0, 0, 0, 2, 5, 7, 0, 0, pi / 2);
    EXPECT_NEAR(t.y, 2, 1e-12);
}

TEST_F(WireTest, RingOfFourSegments) {
    sw_ring(CamView::read(), {0, 0, 0, 1, 1, 1, 0, 0, 0}, 2, 0, 1, 4, col, 1);
    expect_lines({{700, 300, 400, 600, col, 1},
                  {400, 600, 100, 300, col, 1},
                  {100, 300, 400, 0, col, 1},
                  {400, 0, 700, 300, col, 1}});
}

TEST_F(WireTest, RingCountsAndAxes) {
    Xform at_five{0, 0, 5, 1, 1, 1, 0, 0, 0};
    struct Case {
        double count;
        size_t segments;
    } counts[] = {{0, 0}, {-3, 0}, {2.5, 2}, {std::nan(""), 0}, {INFINITY, 0}, {7, 7}};
    for (const Case& c : counts) {
        raster.calls.clear();
        sw_ring(CamView::read(), at_five, 1, 0, 1, c.count, col, 1);
        EXPECT_EQ(lines().size(), c.segments) << c.count;
    }
    // Only 0 and 1 choose other planes than x-y.
    auto first_end = [&](double axis) {
        raster.calls.clear();
        sw_ring(CamView::read(), at_five, axis, 0, 1, 4, col, 1);
        return lines().at(0);
    };
    Line xy = first_end(2);
    for (double axis : {5.0, -1.0, 0.5}) EXPECT_EQ(first_end(axis), xy) << axis;
    EXPECT_NE(first_end(1), xy);
    EXPECT_NE(first_end(0), xy);
    EXPECT_NE(first_end(0), first_end(1));
}

TEST_F(WireTest, RingTurnIsTheDecimalConstant) {
    // The last point lies at 6.2831853, about 7.2e-9 short of the full turn: at a
    // radius of 1e5 units that shows as a fifth of a pixel.
    sw_ring(CamView::read(), {0, 0, 0, 1, 1, 1, 0, 0, 0}, 2, 0, 1e5, 4, col, 1);
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(got[3][3], 300 + 300 * 1e5 * std::sin(6.2831853), 1e-4);
    EXPECT_LT(got[3][3], 299.8);
}

TEST_F(WireTest, BoxAtHalfScale) {
    sw_box(CamView::read(), {0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0}, col, 0.8);
    double a = 0.8;
    expect_lines({{200, 100, 600, 100, col, a}, {600, 100, 600, 500, col, a}, {600, 500, 200, 500, col, a},
                  {200, 500, 200, 100, col, a}, {280, 180, 520, 180, col, a}, {520, 180, 520, 420, col, a},
                  {520, 420, 280, 420, col, a}, {280, 420, 280, 180, col, a}, {200, 100, 280, 180, col, a},
                  {600, 100, 520, 180, col, a}, {600, 500, 520, 420, col, a}, {200, 500, 280, 420, col, a}});
}

// Segment counts and the alpha of each polyline, in drawing order.
TEST_F(WireTest, ShapeSegmentsAndAlphaFactors) {
    Xform t{0.3, -0.2, 6, 1.2, 0.8, 1.1, 0.2, 0.4, -0.1};
    struct Run {
        size_t count;
        double factor;
    };
    struct Case {
        const char* name;
        void (*draw)(const Xform&, double, double);
        std::vector<Run> runs;
    } cases[] = {
        {"box", [](const Xform& x, double c, double a) { sw_box(CamView::read(), x, c, a); }, {{12, 1}}},
        {"sphere", [](const Xform& x, double c, double a) { sw_sphere(CamView::read(), x, c, a); }, {{72, 1}, {32, 0.6}}},
        {"cylinder", [](const Xform& x, double c, double a) { sw_cylinder(CamView::read(), x, c, a); }, {{44, 1}}},
        {"cone", [](const Xform& x, double c, double a) { sw_cone(CamView::read(), x, c, a); }, {{24, 1}}},
        {"capsule", [](const Xform& x, double c, double a) { sw_capsule(CamView::read(), x, c, a); }, {{44, 1}, {40, 0.7}}},
        {"torus", [](const Xform& x, double c, double a) { sw_torus(CamView::read(), x, c, a); }, {{48, 1}, {48, 0.6}}},
        {"plane",
         [](const Xform& x, double c, double a) { sw_plane(CamView::read(), x.px, x.py, x.pz, x.sx, x.sz, x.ry, c, a); },
         {{4, 1}, {2, 0.35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raster.calls.clear();
        c.draw(t, col, 0.5);
        std::vector<Line> got = lines();
        size_t i = 0;
        for (const Run& r : c.runs)
            for (size_t k = 0; k < r.count; k++, i++) {
                ASSERT_LT(i, got.size());
                EXPECT_EQ(got[i][4], col);
                EXPECT_DOUBLE_EQ(got[i][5], 0.5 * r.factor) << "segment " << i;
            }
        EXPECT_EQ(got.size(), i);
    }
}

// A shape draws exactly what separate segments between its placed points draw, also
// where it reaches behind the eye.
TEST_F(WireTest, ShapesDrawAsSeparateSegments) {
    Xform t{0.2, 0.1, -1.5, 1, 0.7, 1.3, 0.3, 0.5, 0.7};
    auto place = [&](double x, double y, double z) {
        return r3_local(x, y, z, t.px, t.py, t.pz, t.sx, t.sy, t.sz, t.rx, t.ry, t.rz);
    };
    sw_box(CamView::read(), t, col, 1);
    std::vector<Line> shape = lines();
    raster.calls.clear();
    const Vec3 c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& ed : e) {
        const Vec3 &a = c[ed[0]], &b = c[ed[1]];
        sw_seg(place(a.x, a.y, a.z), place(b.x, b.y, b.z), col, 1);
    }
    EXPECT_EQ(shape, lines());
    EXPECT_GT(shape.size(), 0u);
    EXPECT_LT(shape.size(), 12u);  // some edges lie wholly behind the eye

    // The cone: a ring of 20 at y = 1, then four lines to the apex.
    raster.calls.clear();
    sw_cone(CamView::read(), t, col, 1);
    shape = lines();
    raster.calls.clear();
    for (int k = 1; k <= 20; k++) {
        double a0 = (k - 1) / 20.0 * 6.2831853, a1 = k / 20.0 * 6.2831853;
        sw_seg(place(std::cos(a0), 1, std::sin(a0)), place(std::cos(a1), 1, std::sin(a1)), col, 1);
    }
    for (int k = 0; k < 4; k++) {
        double a = k / 4.0 * 6.2831853;
        sw_seg(place(std::cos(a), 1, std::sin(a)), place(0, -1, 0), col, 1);
    }
    EXPECT_EQ(shape, lines());
}

}  // namespace

namespace {

// The ring as first written: each point placed, each line between two placed points
// through sw_seg on its own.
void ring_one_line_at_a_time(const CamView& cam, const Xform& t, double axis, double offset, double r, double count) {
    Placement at(t);
    Vec3 prev{};
    for (int k = 0; k <= count; k++) {
        double a = k / count * 6.2831853, c = r * std::cos(a), s = r * std::sin(a);
        Vec3 local = axis == 1 ? Vec3{c, offset, s} : axis == 0 ? Vec3{offset, c, s} : Vec3{c, s, offset};
        Vec3 p = at.place(local.x, local.y, local.z);
        if (k >= 1) sw_seg(cam, prev, p, col, 0.5);
        prev = p;
    }
}

}  // namespace

// Rings and boxes, whose lines share their ends, draw the very lines (to the bit) of
// their lines drawn one at a time, for random cameras and transforms, reaching behind
// the eye and far off the view too; rings of every axis number (one that is none of
// 0 and 1 lies in the x-y plane) and of counts with and without a table.
TEST_F(WireTest, SharedEndsGiveTheLinesDrawnOneAtATime) {
    std::mt19937 rng(64);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double counts[] = {4, 8, 16, 20, 24, 28, 32, 5, 64, 7.5, 65};
    const double axes[] = {0, 1, 2, 0.5, -1, NAN};
    int drawn = 0;
    for (int round = 0; round < 300; round++) {
        cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-3.2, 3.2), u(-1.5, 1.5), u(0.5, 4));
        CamView cam = CamView::read();
        double s = round % 10 == 0 ? 50 : 1;
        Xform t{u(-4, 4), u(-4, 4), u(-4, 4), u(0.1, 2) * s, u(0.1, 2), u(0.1, 2) * s, u(-3, 3), u(-3, 3), u(-3, 3)};
        double axis = axes[rng() % (round % 2 ? 3 : std::size(axes))], offset = u(-1, 1), r = u(0.2, 2);
        double count = counts[rng() % std::size(counts)];
        raster.calls.clear();
        sw_ring(cam, t, axis, offset, r, count, col, 0.5);
        sw_box(cam, t, col, 0.5);
        std::vector<Line> shared = lines();
        raster.calls.clear();
        ring_one_line_at_a_time(cam, t, axis, offset, r, count);
        Placement at(t);
        const Vec3 c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (auto& ed : e)
            sw_seg(cam, at.place(c[ed[0]].x, c[ed[0]].y, c[ed[0]].z), at.place(c[ed[1]].x, c[ed[1]].y, c[ed[1]].z),
                   col, 0.5);
        ASSERT_EQ(shared, lines()) << "round " << round;
        drawn += static_cast<int>(shared.size());
    }
    EXPECT_GT(drawn, 300 * 10);
}

namespace {

// The screen line of two view-space ends as it was before ends were projected once for
// all their lines: both projected for every line.
bool screen_view_as_it_was(const CamView& c, Vec3 va, Vec3 vb, gfx::LineSeg& out) {
    auto slide_to = [](Vec3& p, const Vec3& q, double near) {
        double t = (near - p.z) / (q.z - p.z);
        p.x = p.x + (q.x - p.x) * t;
        p.y = p.y + (q.y - p.y) * t;
        p.z = near;
    };
    double near = sw_line_near - c.cam_zd;
    bool a_behind = va.z < near, b_behind = vb.z < near;
    if (a_behind && b_behind) return false;
    if (a_behind) slide_to(va, vb, near);
    if (b_behind) slide_to(vb, va, near);
    double da = va.z + c.cam_zd, db = vb.z + c.cam_zd;
    double sx1 = c.vp_cx + (c.vp_f * va.x) / da, sy1 = c.vp_cy + (c.vp_f * va.y) / da;
    double sx2 = c.vp_cx + (c.vp_f * vb.x) / db, sy2 = c.vp_cy + (c.vp_f * vb.y) / db;
    double right = c.vp_x + c.vp_w + 2000, left = c.vp_x - 2000;
    double bottom = c.vp_y + c.vp_h + 2000, top = c.vp_y - 2000;
    if ((sx1 > right && sx2 > right) || (sx1 < left && sx2 < left)) return false;
    if ((sy1 > bottom && sy2 > bottom) || (sy1 < top && sy2 < top)) return false;
    out = {sx1, sy1, sx2, sy2};
    return true;
}

}  // namespace

// Ends projected once give, to the bit, the line of both ends projected for it, and
// leave out the same lines: random cameras and view points in front of, at, across and
// behind the near limit, far off each side, NaN.
TEST_F(WireTest, EndsProjectedOnceGiveTheLineAsItWas) {
    std::mt19937 rng(66);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    int drawn = 0;
    for (int round = 0; round < 20000; round++) {
        if (round % 100 == 0) {
            cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-3.2, 3.2), u(-1.5, 1.5), u(0.5, 4));
            cam_viewport(u(-50, 50), u(-50, 50), u(1, 900), u(1, 700));
        }
        CamView cam = CamView::read();
        double near = sw_line_near - cam.cam_zd;
        auto point = [&] {
            double reach = rng() % 4 == 0 ? 400 : 5;
            Vec3 v{u(-reach, reach), u(-reach, reach), u(near - 3, near + 6)};
            if (rng() % 10 == 0) v.z = near;
            if (rng() % 300 == 0) v.x = NAN;
            return v;
        };
        Vec3 a = point(), b = point();
        gfx::LineSeg got{}, want{};
        bool kept = sw_seg_screen_ends(cam, wire_end(cam, a), wire_end(cam, b), got);
        ASSERT_EQ(kept, screen_view_as_it_was(cam, a, b, want)) << round;
        if (!kept) continue;
        drawn++;
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << round;
    }
    EXPECT_GT(drawn, 5000);
}

// A label placed with the camera read once lands where one reading the camera itself
// does, to the bit, and is left out where that one is: random cameras and points,
// some behind the eye and some at its limit.
TEST_F(WireTest, LabelWithTheCameraReadOnceIsTheSame) {
    std::mt19937 rng(65);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-3.2, 3.2), u(-1.5, 1.5), u(0.5, 4));
        CamView cam = CamView::read();
        double x = u(-5, 5), y = u(-5, 5), z = u(-5, 5);
        if (round % 7 == 0) {  // the eye itself
            x = cam.cam_x, y = cam.cam_y, z = cam.cam_z;
        }
        raster.calls.clear();
        sw_label(x, y, z, 11, col, "a");
        auto one = raster.of("text");
        raster.calls.clear();
        sw_label(cam, x, y, z, 11, col, text("a"));
        auto other = raster.of("text");
        ASSERT_EQ(one.size(), other.size()) << round;
        if (!one.empty()) {
            EXPECT_EQ(one[0].args, other[0].args) << round;
        }
    }
}
