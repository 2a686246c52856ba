// The gizmos, the node shapes and the face queue, against a recording raster. The
// camera is at rest throughout unless a test moves it: eye 2 behind the origin, focal
// length 600, centre (400, 300), near limit for faces at view depth 0.08 - 2.
#include <bit>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <span>
#include <string>

#include "rt/face_colour.h"
#include "rt/face_order.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_gizmo.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/tri_fill.h"
#include "tests/rt/rt_fixture.h"

namespace {

using namespace host;
using namespace rt;
constexpr double col = 0x336699;
constexpr double white = 16777215;

void sw_solid_box_emit(const Xform& t, double colour, double alpha) { sw_solid_box(t, colour, alpha); }

class Solid : public RtTest {
protected:
    std::vector<std::vector<double>> lines() const {
        std::vector<std::vector<double>> out;
        for (const RasterCall& c : raster.of("line")) out.push_back(c.args);
        return out;
    }
    // How many lines were drawn at each alpha.
    std::map<double, int> alphas() const {
        std::map<double, int> out;
        for (const auto& l : lines()) out[std::round(l[5] * 1e6) / 1e6]++;
        return out;
    }
    double queued() const { return sw_queue_len(); }
    std::string record(double i) const { return sw_queue_record(i); }
    // The shaded colour of queued face i.
    double shaded(double i) const {
        std::string r = record(i);
        size_t a = 0;
        for (int k = 0; k < 8; k++) a = r.find(',', a) + 1;
        return std::stod(r.substr(a, r.find(',', a) - a));
    }
};

// Screen point of a world point under the camera at rest.
std::vector<double> at_rest(double x, double y, double z) {
    double d = z + 2;
    return {400 + 600 * x / d, 300 + 600 * y / d};
}

TEST_F(Solid, GizmosAndWireFormsDrawTheirLinesInNumberAndAlpha) {
    const double a = 0.9;
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::map<double, int> alphas;
    } cases[] = {
        {"camera", [&] { sw_camera_gizmo(CamView::read(), 0, 0, 0, 0, 0, col, a); }, {{0.9, 22}}},
        {"light", [&] { sw_light_gizmo(CamView::read(), 0, 0, 0, 1, col, a); }, {{0.225, 32}, {0.54, 32}, {0.9, 82}}},
        {"spawn", [&] { sw_spawn_gizmo(CamView::read(), 0, 0, 0, 0, col, 0.95); }, {{0.95, 22}}},
        {"audio", [&] { sw_audio_gizmo(CamView::read(), 0, 0, 2, 3, col, a); }, {{0.27, 24}, {0.63, 16}, {0.9, 12}}},
        {"actor", [&] { sw_actor_gizmo(CamView::read(), 0, 0, 0, 0, 2, col, 0.95); }, {{0.665, 40}, {0.95, 45}}},
        {"box", [&] { sw_shape(text("box"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 12}}},
        {"trigger", [&] { sw_shape(text("trigger"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 12}}},
        {"model", [&] { sw_shape(text("model"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 12}}},
        {"number kind", [&] { sw_shape(num(7), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 12}}},
        {"sphere", [&] { sw_shape(text("sphere"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{0.6, 32}, {1, 72}}},
        {"cylinder", [&] { sw_shape(text("cylinder"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 44}}},
        {"cone", [&] { sw_shape(text("cone"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{1, 24}}},
        {"capsule", [&] { sw_shape(text("capsule"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{0.7, 40}, {1, 44}}},
        {"torus", [&] { sw_shape(text("torus"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{0.6, 48}, {1, 48}}},
        {"plane", [&] { sw_shape(text("plane"), {0, 0, 3, 1, 1, 1, 0, 0, 0}, col, 1, false); }, {{0.35, 2}, {1, 4}}},
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        c.draw();
        EXPECT_EQ(alphas(), c.alphas) << c.name;
        for (const auto& l : lines()) EXPECT_EQ(l[4], col) << c.name;
    }
}

TEST_F(Solid, GizmoPointsLieWhereTheMarkersSay) {
    auto expect_from_to = [&](size_t i, std::vector<double> from, std::vector<double> to) {
        auto l = lines().at(i);
        EXPECT_NEAR(l[0], from[0], 1e-6) << i;
        EXPECT_NEAR(l[1], from[1], 1e-6) << i;
        EXPECT_NEAR(l[2], to[0], 1e-6) << i;
        EXPECT_NEAR(l[3], to[1], 1e-6) << i;
    };
    // Camera: pyramid edges P-A first, the up triangle C-T and D-T as lines 9 and 10.
    sw_camera_gizmo(CamView::read(), 0, 0, 0, 0, 0, col, 0.9);
    expect_from_to(0, at_rest(0, 0, 0), at_rest(-0.9, 0.55, 1.6));
    expect_from_to(8, at_rest(0.9, -0.55, 1.6), at_rest(0, -0.88, 1.6));
    raster.calls.clear();
    sw_camera_gizmo(CamView::read(), 0, 0, 0, std::numbers::pi / 2, 0, col, 0.9);  // looks along +x
    expect_from_to(0, at_rest(0, 0, 0), at_rest(1.6, 0.55, 0.9));
    // Spawn: the arrow tip at (0, 0, 1.2), its first barb to (0.25, 0, 0.8).
    raster.calls.clear();
    sw_spawn_gizmo(CamView::read(), 0, 0, 0, 0, col, 0.95);
    expect_from_to(1, at_rest(0, -1.6, 0), at_rest(0, -1.3, 0.9));
    expect_from_to(20, at_rest(0, 0, 1.2), at_rest(0.25, 0, 0.8));
    // Light: the first ray from P + (0.45, 0, 0); the range circle starts at +x.
    raster.calls.clear();
    sw_light_gizmo(CamView::read(), 0, 0, 0, 1, col, 0.9);
    expect_from_to(104, at_rest(1, 0, 0), at_rest(std::cos(6.2831853 / 32), 0, std::sin(6.2831853 / 32)));
    expect_from_to(136, at_rest(0.45, 0, 0), at_rest(0.8, 0, 0));
    // Audio: a radius of 0 still draws the outer circle at 0.8.
    raster.calls.clear();
    sw_audio_gizmo(CamView::read(), 0, 0, 0, 0, col, 0.9);
    expect_from_to(28, at_rest(0.8, 0, 0), at_rest(0.8 * std::cos(6.2831853 / 24), 0, 0.8 * std::sin(6.2831853 / 24)));
    // Actor of height 2: front outline from (0.44, -1, 0); facing line (0,-1,0)-(0,-1,1).
    raster.calls.clear();
    sw_actor_gizmo(CamView::read(), 0, 0, 0, 0, 2, col, 0.95);
    expect_from_to(44, at_rest(0.44, -1, 0), at_rest(0.44 * std::cos(6.2831853 / 20), -1 + std::sin(6.2831853 / 20), 0));
    expect_from_to(84, at_rest(0, -1, 0), at_rest(0, -1, 1));
    // A marker at the eye loses only the lines wholly behind the near limit.
    raster.calls.clear();
    sw_spawn_gizmo(CamView::read(), 0, 0, -2, 0, col, 0.95);
    EXPECT_GT(lines().size(), 0u);
    EXPECT_LT(lines().size(), 22u);
}

TEST_F(Solid, EmittersQueueTheirFacesAndDegenerateOnesDropThem) {
    struct Case {
        const char* name;
        std::function<void()> emit;
        double faces;
    } cases[] = {
        {"box", [] { sw_shape(text("box"), {0, 0, 5, 1, 1, 1, 0.3, 0.2, 0.1}, white, 1, true); }, 6},
        {"unknown kind is a box", [] { sw_shape(text("empty"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 6},
        {"trigger", [] { sw_shape(text("trigger"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 6},
        {"sphere", [] { sw_shape(text("sphere"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 60},
        {"capsule", [] { sw_shape(text("capsule"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 60},
        {"torus", [] { sw_shape(text("torus"), {0, 0, 5, 2, 0.5, 2, 0, 0, 0}, white, 1, true); }, 60},
        {"cylinder", [] { sw_shape(text("cylinder"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 36},
        {"cone", [] { sw_shape(text("cone"), {0, 0, 5, 1, 1, 1, 0, 0, 0}, white, 1, true); }, 24},
        {"plane", [] { sw_shape(text("plane"), {0, 0, 5, 1, 1, 1, 0.5, 0, 0.5}, white, 1, true); }, 1},
        {"sphere of scale 0", [] { sw_solid_sphere({0, 0, 5, 0, 0, 0, 0, 0, 0}, white, 1); }, 0},
        {"box with sx 0", [] { sw_solid_box({0, 0, 5, 0, 1, 1, 0, 0, 0}, white, 1); }, 2},
        {"cylinder with sx = sz = 0", [] { sw_solid_cylinder({0, 0, 5, 0, 1, 0, 0, 0, 0}, white, 1); }, 0},
        {"flat cylinder", [] { sw_solid_cylinder({0, 0, 5, 1, 0, 1, 0, 0, 0}, white, 1); }, 24},
        {"flat cone", [] { sw_solid_cone({0, 0, 5, 1, 0, 1, 0, 0, 0}, white, 1); }, 24},
        {"plane with sz 0", [] { sw_solid_plane(0, 0, 5, 1, 0, 0, white, 1); }, 0},
        {"box reaching behind the eye", [] { sw_solid_box({0, 0, -1.5, 1, 1, 1, 0, 0, 0}, white, 1); }, 1},
    };
    for (const Case& c : cases) {
        sw_solid_begin();
        c.emit();
        EXPECT_EQ(queued(), c.faces) << c.name;
        EXPECT_EQ(list_len(keys::sf_rec), 0) << c.name;  // the store lists stay empty
    }
    EXPECT_TRUE(raster.of("line").empty());
    EXPECT_TRUE(raster.of("hline").empty());  // nothing reaches the canvas before a flush

    // A solid torus queues exactly the records of the sphere of its extents.
    auto records = [&](const char* kind) {
        sw_solid_begin();
        sw_shape(text(kind), {1, -0.5, 6, 2, 0.5, 2, 0.2, 0.4, 0}, 0x80C040, 0.7, true);
        std::vector<std::string> out;
        for (double i = 0; i < queued(); i++) out.push_back(record(i));
        return out;
    };
    EXPECT_EQ(records("torus"), records("sphere"));
}

TEST_F(Solid, FaceStepShadesTwoSidedAndClampsChannels) {
    // A face whose normal is perpendicular to the light is at the ambient level.
    Vec3 u{0, 0, 1}, v{0.42, 0.78, 0};
    auto add = [](Vec3 p, Vec3 q, double k = 1) { return Vec3{p.x + k * q.x, p.y + k * q.y, p.z + k * q.z}; };
    Vec3 o{0, 0, 4};
    auto face = [&](double colour) { sw_quad(o, add(o, v), add(add(o, u), v), add(o, u), colour, 1); };
    // One whose normal lies along the light is the brightest a face can be: 254 of 255.
    Vec3 l{-0.42, -0.78, -0.46}, w{0.78, -0.42, 0};
    Vec3 x{l.y * w.z - l.z * w.y, l.z * w.x - l.x * w.z, l.x * w.y - l.y * w.x};
    auto lit = [&](double colour) { sw_quad(o, add(o, w), add(add(o, w), x), add(o, x), colour, 1); };
    struct Case {
        const char* name;
        double amb;
        std::function<void()> emit;
        double want;
    } cases[] = {
        {"ambient only", -1, [&] { face(white); }, 63 * 65793.0},
        {"fully lit", -1, [&] { lit(white); }, 254 * 65793.0},
        {"plane", -1, [] { sw_solid_plane(0, 1, 5, 1, 1, 0.7, white, 1); }, 212 * 65793.0},
        {"amb above 1 clamps", 2, [&] { face(0x808080); }, white},
        {"red past 255 is clamped", 1, [&] { face(0x1FF0000); }, 0xFF0000},
        {"amb below 0 darkens to black", -3, [&] { face(white); }, 0},
    };
    for (const Case& c : cases) {
        if (c.amb != -1) sc_set("amb", num(c.amb));
        sw_solid_begin();
        c.emit();
        ASSERT_EQ(queued(), 1) << c.name;
        EXPECT_EQ(shaded(0), c.want) << c.name;
        sc_set("amb", num(0.25));
    }
}

TEST_F(Solid, QueueKeepsDepthOrderAndTheNearLimit) {
    auto square = [](double z, double colour) {
        sw_quad({0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}, colour, 1);
    };
    sw_solid_begin();
    square(5, 10);
    square(5, 20);  // equal depth: after the first
    square(9, 30);  // deeper than all: index 0
    square(1, 40);  // nearest: appended
    square(5, 50);
    std::vector<double> depths, colours;
    for (double i = 0; i < queued(); i++) {
        depths.push_back(sw_queue_depth(i));
        colours.push_back(shaded(i));
    }
    EXPECT_EQ(depths, (std::vector<double>{9, 5, 5, 5, 1}));
    // The colours, shaded alike, keep the arrival order among equal depths.
    EXPECT_LT(colours[1], colours[2]);
    EXPECT_LT(colours[2], colours[3]);

    // A corner exactly at 0.08 - cam_zd keeps the face; a hair nearer drops it.
    double limit = 0.08 - 2;
    sw_solid_begin();
    sw_quad({0, 0, limit}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}, white, 1);
    EXPECT_EQ(queued(), 1);
    sw_quad({0, 0, std::nextafter(limit, -10)}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}, white, 1);
    EXPECT_EQ(queued(), 1);

    // A corner that is not a finite number (a scene can hold nan or 1e309) drops the face.
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        sw_quad({bad, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}, white, 1);
        sw_quad({0, 0, 3}, {1, 0, 3}, {1, 1, bad}, {0, 1, 3}, white, 1);
    }
    EXPECT_EQ(queued(), 1);
    for (double i = 0; i < queued(); i++) EXPECT_TRUE(std::isfinite(sw_queue_depth(i)));
}

TEST_F(Solid, RecordsRoundTripAndTheFlushFillsTwoTriangles) {
    // Corners (0,0,1) .. (0.5,0.5,1) land on (400,300) .. (500,400); facing the camera,
    // blue 255 shades to floor(255 * (0.25 + 0.75 * 0.46)) = 151.
    sw_solid_begin();
    sw_quad({0, 0, 1}, {0.5, 0, 1}, {0.5, 0.5, 1}, {0, 0.5, 1}, 255, 0.6);
    EXPECT_EQ(record(0), "400,300,500,300,500,400,400,400,151,0.6");
    EXPECT_EQ(sw_queue_depth(0), 1);
    sw_solid_flush();
    EXPECT_EQ(list_len(keys::sf_rec), 0);
    EXPECT_EQ(list_len(keys::sf_d), 0);
    auto spans = raster.of("hline");
    ASSERT_EQ(spans.size(), 200u);  // rows 300..399 of each triangle
    EXPECT_EQ(spans[0].args, args({401, 300, 99, 151, 0.6}));

    // A face with every corner on the row centre 10.5 draws on row 10 only: corners
    // (0,10.5), (20,10.5), (30,10.5), (5,10.5) lie at view depth 1 on the plane y = 10.5 / 200
    // turned to face the light a little, so it has area in the world.
    raster.calls.clear();
    sw_solid_begin();
    double y = (10.5 - 300) / 200;
    sw_quad({-400.0 / 200, y, 1}, {-380.0 / 200, y, 1}, {-370.0 / 200, y, 1.0001}, {-395.0 / 200, y, 1.0001}, 255, 1);
    ASSERT_EQ(queued(), 1);
    sw_solid_flush();
    for (const RasterCall& h : raster.of("hline")) EXPECT_EQ(h.args[1], 10);
    EXPECT_FALSE(raster.of("hline").empty());

    // An empty queue draws nothing.
    raster.calls.clear();
    sw_solid_flush();
    EXPECT_TRUE(raster.calls.empty());
}

TEST_F(Solid, TrianglesAndPoleCellsShadeByTheirThreeCorners) {
    Vec3 a{0, 0, 3}, b{1, 0, 3}, c{1, 1, 3.5}, d{0, 1, 3.5};
    sw_solid_begin();
    sw_quad(a, b, c, a, white, 1);  // triangle a, b, c
    sw_quad(a, a, c, d, white, 1);  // pole cell: triangle a, c, d
    ASSERT_EQ(queued(), 2);
    // Both triangles lie in the plane of the square, so they shade alike.
    EXPECT_EQ(shaded(0), shaded(1));
    sw_solid_begin();
    sw_quad(a, b, c, d, white, 1);
    double square = shaded(0);
    sw_solid_begin();
    sw_quad(a, b, c, a, white, 1);
    EXPECT_EQ(shaded(0), square);
}

// The emitters as they were written before corners were shared: every face places and
// projects its own four corners through sw_quad.
namespace per_face {

constexpr double half_turn = 3.14159265, full_turn = 6.2831853;

void box(const Xform& t, double colour, double alpha) {
    static constexpr Vec3 corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static constexpr int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                                        {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7}};
    Placement at(t);
    auto w = [&](int i) { return at.place(corner[i].x, corner[i].y, corner[i].z); };
    for (const auto& f : faces) sw_quad(w(f[0]), w(f[1]), w(f[2]), w(f[3]), colour, alpha);
}

void sphere(const Xform& t, double colour, double alpha) {
    Placement at(t);
    auto p = [&](int i, int j) {
        double th = (i / 6.0) * half_turn, ph = (j / 10.0) * full_turn;
        return at.place(std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph));
    };
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 10; j++) sw_quad(p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j), colour, alpha);
}

Vec3 ring(const Placement& at, int k, double y) {
    double a = (k / 12.0) * full_turn;
    return at.place(std::cos(a), y, std::sin(a));
}

void cylinder(const Xform& t, double colour, double alpha) {
    Placement at(t);
    Vec3 c0 = at.place(0, -1, 0), c1 = at.place(0, 1, 0);
    for (int k = 0; k < 12; k++) {
        Vec3 p0 = ring(at, k, -1), p1 = ring(at, k + 1, -1), p2 = ring(at, k + 1, 1), p3 = ring(at, k, 1);
        sw_quad(p0, p1, p2, p3, colour, alpha);
        sw_quad(c0, p1, p0, c0, colour, alpha);
        sw_quad(c1, p3, p2, c1, colour, alpha);
    }
}

void cone(const Xform& t, double colour, double alpha) {
    Placement at(t);
    Vec3 apex = at.place(0, -1, 0), base = at.place(0, 1, 0);
    for (int k = 0; k < 12; k++) {
        Vec3 q0 = ring(at, k, 1), q1 = ring(at, k + 1, 1);
        sw_quad(apex, q1, q0, apex, colour, alpha);
        sw_quad(base, q0, q1, base, colour, alpha);
    }
}

}  // namespace per_face

// Over random placements, cameras (the eye inside shapes too, so that corners fall
// behind the near limit) and colours, with a few non-finite numbers: the emitters
// queue the very records and depths, in the same order, as the per-face path.
TEST_F(Solid, SharedCornersQueueWhatPerFaceStepsQueue) {
    using Emit = void (*)(const Xform&, double, double);
    const std::pair<Emit, Emit> shapes[] = {{sw_solid_box_emit, per_face::box},
                                            {sw_solid_sphere, per_face::sphere},
                                            {sw_solid_cylinder, per_face::cylinder},
                                            {sw_solid_cone, per_face::cone}};
    std::mt19937 rng(51);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto queued_faces = [&](Emit emit, const Xform& x, double colour, double alpha) {
        sw_solid_begin();
        emit(x, colour, alpha);
        std::vector<std::string> out;
        for (double i = 0; i < queued(); i++)
            out.push_back(record(i) + ";" + std::to_string(std::bit_cast<uint64_t>(sw_queue_depth(i))));
        return out;
    };
    size_t faces = 0;
    for (int round = 0; round < 400; round++) {
        cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-4, 4), u(-1.5, 1.5), u(0.5, 6));
        sc_set("amb", num(u(0, 1)));
        Xform x{u(-3, 3), u(-3, 3), u(-3, 3), u(-2, 2), u(-2, 2), u(-2, 2), u(-4, 4), u(-4, 4), u(-4, 4)};
        if (round % 40 == 7) x.sy = NAN;
        if (round % 40 == 13) x.px = std::numeric_limits<double>::infinity();
        if (round % 40 == 21) x.sz = 0;
        if (round % 40 == 29) {  // screen x beyond the largest double while the depth is finite
            cam_set(0, 0, 0, 0, 0, 2);
            x = {0, 0, 3, 1e306, 1, 1, 0, 0, 0};
        }
        double colour = std::floor(u(0, 16777216)), alpha = u(0, 1);
        for (const auto& [shared, reference] : shapes) {
            std::vector<std::string> got = queued_faces(shared, x, colour, alpha);
            ASSERT_EQ(got, queued_faces(reference, x, colour, alpha)) << "round " << round;
            faces += got.size();
        }
    }
    EXPECT_GT(faces, 20000u);  // most rounds queue faces: the comparison is not vacuous
}

// A shape found wholly beyond a reach queues only faces beyond it by the flush's rule
// (no corner within two pixels of it), over random shapes, cameras and reaches; and
// shapes are found beyond often enough for that to say something.
TEST_F(Solid, ShapesFoundBeyondTheReachQueueNoFaceWithinIt) {
    std::mt19937 rng(51);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const char* kinds[] = {"box", "sphere", "cylinder", "cone", "plane", "torus"};
    int found = 0;
    for (int round = 0; round < 3000; round++) {
        cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-4, 4), u(-1.5, 1.5), u(0.5, 6));
        cam_viewport(u(0, 100), u(0, 100), u(50, 400), u(50, 300));
        int32_t l = int32_t(u(0, 300)), t = int32_t(u(0, 200));
        int32_t r = l + int32_t(u(1, 300)), b = t + int32_t(u(1, 200));
        Xform x{u(-8, 8), u(-8, 8), u(-8, 8), u(0, 2), u(0, 2), u(0, 2), u(-4, 4), u(-4, 4), u(-4, 4)};
        FaceStep step;
        if (!step.shape_beyond(x, l, t, r, b)) continue;
        found++;
        sw_solid_begin();
        sw_solid_shape(step, text(kinds[round % 6]), x, col, 1);
        for (double i = 0; i < queued(); i++) {
            std::vector<double> f;
            std::string rec = record(i);
            for (const char* p = rec.c_str(); *p;) {
                char* end;
                f.push_back(std::strtod(p, &end));
                p = *end == ',' ? end + 1 : end;
            }
            double x0 = std::min({f[0], f[2], f[4], f[6]}), x1 = std::max({f[0], f[2], f[4], f[6]});
            double y0 = std::min({f[1], f[3], f[5], f[7]}), y1 = std::max({f[1], f[3], f[5], f[7]});
            EXPECT_TRUE(x1 < l - 2 || x0 > r + 2 || y1 < t - 2 || y0 > b + 2) << "round " << round << " face " << i;
        }
    }
    EXPECT_GT(found, 300);
}

// The face colour packing against c_rgb (and its -0 read back as 0), bit for bit: channels
// on and beside whole numbers, the clamps, -0, infinities and NaN.
TEST(FaceColour, EqualsTheChannelPacking) {
    std::mt19937 rng(77);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double odd[] = {0.0, -0.0, 1, std::nextafter(1.0, 0.0), 255, std::nextafter(255.0, 256.0), 256, -1e-300,
                          1e300, -1e300, INFINITY, -INFINITY, std::nan("")};
    auto channel = [&] {
        switch (rng() % 4) {
        case 0: return odd[rng() % std::size(odd)];
        case 1: return std::floor(u(-2, 258));
        case 2: return std::nextafter(std::floor(u(-2, 258)), u(-300, 300));
        default: return u(-50, 300);
        }
    };
    for (int i = 0; i < 200000; i++) {
        double r = channel(), g = channel(), b = channel();
        ASSERT_EQ(std::bit_cast<uint64_t>(face_rgb(r, g, b)), std::bit_cast<uint64_t>(c_rgb(r, g, b) + 0.0))
            << r << " " << g << " " << b;
    }
}

// A raster that says its reach and keeps the quads it is handed.
class ReachRaster : public host::RecordingRaster {
public:
    int32_t l = 0, t = 0, r = 0, b = 0;
    std::vector<TriQuad> shown;
    bool reach(int32_t& l_, int32_t& t_, int32_t& r_, int32_t& b_) override {
        l_ = l, t_ = t, r_ = r, b_ = b;
        return true;
    }
    void quads(std::span<const TriQuad> q) override { shown.insert(shown.end(), q.begin(), q.end()); }
};

// Over random shapes, cameras and reaches: a step of the flush's reach, which leaves out
// faces beyond it and faces that paint no row as they come, hands the raster exactly the
// quads that paint rows of those the flush of an untested queue hands it, and those are
// the queue's records deepest first less the faces beyond the reach (no corner within two
// pixels of it); faces from steps of a wider reach or of none in the same queue are still
// tested by the flush.
TEST_F(Solid, FacesLeftOutAsTheyComeAreThoseTheFlushLeavesOut) {
    ReachRaster reach;
    rt::set_raster(&reach);
    std::mt19937 rng(91);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const char* kinds[] = {"box", "sphere", "cylinder", "cone", "plane"};
    // The quads that paint a row, as bits.
    auto painting = [](const std::vector<TriQuad>& quads) {
        std::vector<uint64_t> out;
        std::vector<gfx::HSpan> rows;
        for (const TriQuad& q : quads) {
            rows.clear();
            tri_rows(q.f[0], q.f[1], q.f[2], q.f[3], q.f[4], q.f[5], rows);
            tri_rows(q.f[0], q.f[1], q.f[4], q.f[5], q.f[6], q.f[7], rows);
            if (!rows.empty())
                for (double v : q.f) out.push_back(std::bit_cast<uint64_t>(v));
        }
        return out;
    };
    // Faces with every corner exactly on a side's line two pixels out (x = 500 under the
    // camera at rest), or the top or bottom corners on y = 400, are kept; a pixel nearer
    // the reach, they are beyond it. Corners at z = -0.828125 land on y = 300 + 512 y:
    // a face of rows 310.625 to 311.375 paints none and is left out by a step of a reach,
    // one whose top or bottom is a row's centre paints that row.
    const Vec3 on_x[4] = {{0.5, 0, 1}, {0.5, 0.5, 1}, {1, 1, 4}, {1, 0, 4}};
    const Vec3 down_from_y[4] = {{0, 0.5, 1}, {0.5, 0.5, 1}, {1, 2, 4}, {0, 2, 4}};
    const Vec3 up_to_y[4] = {{0, 0, 1}, {0.5, 0, 1}, {1, 1, 4}, {0, 1, 4}};
    auto rows = [](double top, double bottom) {
        const double z = -0.828125;
        double y0 = (top - 300) / 512, y1 = (bottom - 300) / 512;
        return std::vector<Vec3>{{0, y0, z}, {0.1, y0, z}, {0.1, y1, z}, {0, y1, z}};
    };
    const std::vector<Vec3> between = rows(310.625, 311.375), to_centre = rows(310.625, 311.5),
                            from_centre = rows(310.5, 310.875);
    struct Edge {
        const Vec3* face;
        int32_t l, t, r, b;
        size_t untested, tested;
    } edges[] = {{on_x, 0, 0, 498, 800, 1, 1},           {on_x, 0, 0, 497, 800, 0, 0},
                 {on_x, 502, 0, 900, 800, 1, 1},         {on_x, 503, 0, 900, 800, 0, 0},
                 {down_from_y, 0, 0, 900, 398, 1, 1},    {down_from_y, 0, 0, 900, 397, 0, 0},
                 {up_to_y, 0, 402, 900, 800, 1, 1},      {up_to_y, 0, 403, 900, 800, 0, 0},
                 {between.data(), 0, 0, 900, 800, 1, 0}, {to_centre.data(), 0, 0, 900, 800, 1, 1},
                 {from_centre.data(), 0, 0, 900, 800, 1, 1}};
    for (const Edge& e : edges) {
        reach.l = e.l, reach.t = e.t, reach.r = e.r, reach.b = e.b;
        for (bool tested : {false, true}) {
            sw_solid_begin();
            (tested ? FaceStep(e.l, e.t, e.r, e.b) : FaceStep()).quad(e.face[0], e.face[1], e.face[2], e.face[3], col, 1);
            reach.shown.clear();
            sw_solid_flush();
            EXPECT_EQ(reach.shown.size(), tested ? e.tested : e.untested)
                << e.face[0].y << " " << e.l << " " << e.t << " " << e.r << " " << e.b << " " << tested;
        }
    }

    size_t kept = 0, left_out = 0, rowless = 0;
    for (int round = 0; round < 400; round++) {
        cam_set(u(-1, 1), u(-1, 1), u(-1, 1), u(-0.6, 0.6), u(-0.6, 0.6), u(1, 6));
        sc_set("amb", num(u(0, 1)));
        reach.l = int32_t(u(-100, 500)), reach.t = int32_t(u(-100, 400));
        reach.r = reach.l + int32_t(u(1, 600)), reach.b = reach.t + int32_t(u(1, 450));
        std::vector<std::pair<int, Xform>> shapes;
        // Two large shapes and two small ones, whose faces often lie between rows' centres.
        for (int k = 0; k < 4; k++) {
            double s = k % 2 ? 0.02 : 2;
            shapes.push_back({int(rng() % 5), {u(-4, 4), u(-3, 3), u(-1, 6), u(0, s), u(0, s), u(0, s), u(-4, 4),
                                               u(-4, 4), u(-4, 4)}});
        }
        auto queue_with = [&](const FaceStep& step, const FaceStep& last) {
            sw_solid_begin();
            for (size_t k = 0; k < shapes.size(); k++)
                sw_solid_shape(k + 1 < shapes.size() ? step : last, text(kinds[shapes[k].first]), shapes[k].second,
                               std::floor(u(0, 16777216)), 1);
        };
        const FaceStep open, same(reach.l, reach.t, reach.r, reach.b);
        const FaceStep wider(reach.l - 5, reach.t, reach.r, reach.b + 5);

        // The queue's records in order, those beyond the reach left out.
        std::mt19937 colours = rng;
        queue_with(open, open);
        std::vector<TriQuad> expect;
        for (double i = 0; i < queued(); i++) {
            TriQuad q;
            std::string rec = record(i);
            const char* p = rec.c_str();
            for (double& v : q.f) {
                char* end;
                v = std::strtod(p, &end);
                p = *end == ',' ? end + 1 : end;
            }
            double x0 = std::min({q.f[0], q.f[2], q.f[4], q.f[6]}), x1 = std::max({q.f[0], q.f[2], q.f[4], q.f[6]});
            double y0 = std::min({q.f[1], q.f[3], q.f[5], q.f[7]}), y1 = std::max({q.f[1], q.f[3], q.f[5], q.f[7]});
            if (x1 < reach.l - 2 || x0 > reach.r + 2 || y1 < reach.t - 2 || y0 > reach.b + 2) left_out++;
            else expect.push_back(q);
        }
        kept += expect.size();
        size_t painted = painting(expect).size() / 10;
        rowless += expect.size() - painted;
        for (const auto& [step, last] : {std::pair<const FaceStep*, const FaceStep*>{&open, &open},
                                         {&same, &same}, {&same, &open}, {&open, &same}, {&wider, &wider},
                                         {&same, &wider}}) {
            rng = colours;
            queue_with(*step, *last);
            reach.shown.clear();
            sw_solid_flush();
            ASSERT_EQ(painting(reach.shown), painting(expect)) << "round " << round;
            // Untested faces all go to the raster; a step of the reach hands it only faces that paint.
            if (step == &open && last == &open) {
                ASSERT_EQ(reach.shown.size(), expect.size()) << "round " << round;
            }
            if (step == &same && last == &same) {
                ASSERT_EQ(reach.shown.size(), painted) << "round " << round;
            }
        }
    }
    rt::set_raster(&raster);
    EXPECT_GT(kept, 5000u);  // every kind of face is common: the comparison is not vacuous
    EXPECT_GT(left_out, 20000u);
    EXPECT_GT(rowless, 500u);
}

}  // namespace

// Thousands of faces (enough for every digit of the depth keys to differ) at depths
// near and far, on both sides of zero, tied and a few units in the last place apart:
// the queue comes out deepest first and, among equal depths, in arrival order (each
// face's alpha is its arrival number), every face once.
TEST_F(Solid, QueueOrderIsAStableSortByDepth) {
    std::mt19937 rng(66);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double ties[] = {-1.5, -0.0, 0.0, 0.25, 3, 3.0000000000000004, 1e5};
    sw_solid_begin();
    const int n = 5000;
    for (int i = 0; i < n; i++) {
        int kind = static_cast<int>(rng() % 4);
        double z = kind == 0 ? ties[rng() % std::size(ties)]
                 : kind == 1 ? std::nextafter(ties[rng() % std::size(ties)], u(-1e6, 1e6))
                 : kind == 2 ? u(-1.9, 5) : u(5, 1e6);
        sw_quad({0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}, white, (i + 1) / double(n));
    }
    ASSERT_EQ(queued(), n);
    std::vector<bool> seen(n, false);
    double last_depth = INFINITY, last_id = -1;
    for (double i = 0; i < n; i++) {
        std::string rec = sw_queue_record(i);
        double id = std::strtod(rec.c_str() + rec.rfind(',') + 1, nullptr) * n - 1;
        int k = static_cast<int>(std::lround(id));
        ASSERT_TRUE(k >= 0 && k < n && !seen[size_t(k)]) << i;
        seen[size_t(k)] = true;
        double depth = sw_queue_depth(i);
        ASSERT_LE(depth, last_depth) << i;
        if (depth == last_depth) {
            ASSERT_GT(k, last_id) << i;
        }
        last_depth = depth;
        last_id = k;
    }
}

namespace {

// The queue's sort as it was first written: every 11-bit digit of the 64-bit keys, lowest
// first, a digit all keys share skipped.
std::vector<rt::DepthKey> sorted_as_first_written(std::vector<rt::DepthKey> order) {
    constexpr int bits = 11;
    constexpr size_t buckets = size_t{1} << bits;
    std::vector<rt::DepthKey> spare(order.size());
    for (int shift = 0; shift < 64 && !order.empty(); shift += bits) {
        size_t count[buckets] = {};
        for (const rt::DepthKey& o : order) count[(o.key >> shift) & (buckets - 1)]++;
        if (count[(order[0].key >> shift) & (buckets - 1)] == order.size()) continue;
        size_t at = 0;
        for (size_t& c : count) {
            size_t n = c;
            c = at;
            at += n;
        }
        for (const rt::DepthKey& o : order) spare[count[(o.key >> shift) & (buckets - 1)]++] = o;
        order.swap(spare);
    }
    return order;
}

}  // namespace

// Depth sets of every shape a frame or a scene can make: spread over many powers of two,
// within one, ties, clusters a few units in the last place wide among far ones (too many
// for the insertion pass: every digit then), all equal, one or none: the same order as every
// digit sorted, arrival order among ties.
TEST(FaceOrder, EqualsTheSortAsFirstWritten) {
    std::mt19937 rng(4242);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<rt::DepthKey> keys, spare;
    for (int round = 0; round < 600; round++) {
        int shape = round % 6;
        size_t n = round % 50 == 0 ? rng() % 3 : 1 + rng() % 3000;
        double base = u(-2, 500), ulps = std::vector<double>{2, 64, 4096}[rng() % 3];
        std::vector<double> ties = {u(-2, 9), u(9, 1e4), -0.0, 0.0, 1.5};
        keys.clear();
        for (size_t i = 0; i < n; i++) {
            double d = shape == 0   ? u(-1.9, 1e6)
                       : shape == 1 ? u(3, 3.5)
                       : shape == 2 ? ties[rng() % ties.size()]
                       : shape == 3 ? (rng() % 20 ? base + std::ldexp(std::floor(u(0, ulps)), -40) : u(-1, 1e5))
                       : shape == 4 ? base
                                    : (rng() % 2 ? u(0, 40) : ties[rng() % ties.size()]);
            keys.push_back({rt::depth_key(d), uint32_t(i)});
        }
        std::vector<rt::DepthKey> expect = sorted_as_first_written(keys);
        rt::sort_depth_keys(keys, spare);
        ASSERT_EQ(keys.size(), expect.size());
        for (size_t i = 0; i < n; i++)
            ASSERT_TRUE(keys[i].key == expect[i].key && keys[i].at == expect[i].at) << "round " << round << " at " << i;
    }
}
