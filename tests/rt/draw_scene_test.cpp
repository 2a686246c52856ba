// Scene drawing, effect nodes, MIDI rolls, the model cache and the native pass, on a
// recording raster and a recording platform. The camera is at rest (eye 2 behind the
// origin, focal length 600, centre (400, 300)).
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "host/plat_fakes.h"
#include "rt/rt_cam.h"
#include "rt/rt_draw.h"
#include "rt/rt_fx.h"
#include "rt/rt_midi.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/theme.h"
#include "tests/rt/rt_fixture.h"

using namespace host;

namespace {

using namespace rt;

class DrawScene : public RtTest {
protected:
    DrawScene() { sc_new(text("Test"), text("3d")); }

    // A node of the kind at (x, y, z); its row.
    double node(const char* kind, double x, double y, double z, double par = 0) {
        double row = nd_add(text(kind), text(std::string("N") + kind), par);
        nd_set(row, "px", num(x));
        nd_set(row, "py", num(y));
        nd_set(row, "pz", num(z));
        for (const char* c : {"sx", "sy", "sz"}) nd_set(row, c, num(1));
        nd_set(row, "b", num(1));
        return row;
    }
    double id(double row) { return to_num(nd_id(row)); }
    size_t count(const char* op) { return raster.of(op).size(); }
};

TEST_F(DrawScene, VisibilityIsTheNodesOwnAndTwoDKindsNeverDraw) {
    draw_scene_game(0);  // no nodes: nothing at all
    EXPECT_TRUE(raster.calls.empty());
    EXPECT_EQ(sw_queue_len(), 0);

    double parent = node("empty", 0, 0, 6);
    nd_set(parent, "vis", num(0));
    double child = node("box", 0, 0, 0, id(parent));
    double half = node("box", 2, 0, 6);
    nd_set(half, "vis", num(0.5));
    node("label", 0, 0, 6);
    node("panel", 0, 0, 6);
    draw_scene_game(0);
    // Only the child's box: solid faces, no lines (a box shows no outline in the game).
    EXPECT_GT(count("hline"), 0u);
    EXPECT_EQ(count("line"), 0u);
    EXPECT_EQ(count("text"), 0u);
    double top = 1e9;
    for (const RasterCall& h : raster.of("hline")) top = std::min(top, h.args[1]);
    EXPECT_NEAR(top, 300 - 600.0 / 7, 1.5);  // the box's front top edge at depth 5 from the eye
    (void)child;
}

TEST_F(DrawScene, GameViewAlwaysShowsGizmosAndTheEditorFollowsTheSetting) {
    node("light", 0, 0, 6);
    double model = node("model", 3, 0, 6);
    nd_set(model, "sy", num(0.5));
    put(keys::view_gizmos, 0.0);
    draw_scene_game(0);
    EXPECT_EQ(count("line"), 146u + 13u);
    raster.calls.clear();
    draw_scene_sw(0, true, true);
    EXPECT_EQ(count("line"), 13u);      // the model's box and facing line only
    EXPECT_EQ(count("text"), 1u);       // its name label while editing
    EXPECT_EQ(raster.of("text")[0].text, "Nmodel");
    raster.calls.clear();
    put(keys::view_gizmos, 1.0);
    draw_scene_sw(0, true, true);
    EXPECT_EQ(count("line"), 146u + 13u);
    EXPECT_EQ(count("text"), 2u);
}

TEST_F(DrawScene, PrimitivesDrawSolidOrWireAsTheViewAsks) {
    double plane = node("plane", 0, 1, 6);
    double box = node("box", 3, 0, 6);
    draw_scene_game(0);
    // The plane gets its outline over its fill, at 0.6 and 0.6 x 0.35.
    auto lines = raster.of("line");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_DOUBLE_EQ(lines[0].args[5], 0.6);
    EXPECT_DOUBLE_EQ(lines[5].args[5], 0.6 * 0.35);
    // Selected while editing: the box's outline too, in the selection colour.
    raster.calls.clear();
    list_push("sel_ids", nd_id(box));
    draw_scene_sw(0, true, true);
    lines = raster.of("line");
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[6].args[4], theme::selection);
    EXPECT_DOUBLE_EQ(lines[6].args[5], 0.6);
    // Wire only: no faces, every primitive outlined at 0.85, the selected one at 1.
    raster.calls.clear();
    draw_scene_sw(0, false, true);
    EXPECT_EQ(count("hline"), 0u);
    lines = raster.of("line");
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_DOUBLE_EQ(lines[0].args[5], 0.85);
    EXPECT_DOUBLE_EQ(lines[6].args[5], 1);
    (void)plane;
}

TEST_F(DrawScene, TextActorsTriggersAndTheYawChain) {
    double label = node("text3d", 0, 0, 4);
    nd_set(label, "a", num(1));
    nd_set(label, "txt", text("Hello"));
    draw_scene_game(0);
    ASSERT_EQ(count("text"), 1u);
    EXPECT_EQ(raster.of("text")[0].args[3], 20);
    EXPECT_EQ(raster.of("text")[0].text, "Hello");

    // A ball actor rests on py + sy; a figure is 85 lines.
    raster.calls.clear();
    double ball = node("actor", 0, 0, 6);
    nd_ex_set(ball, "shape", text("sphere"));
    node("actor", 2, 0, 6);
    nd_set(label, "vis", num(0));
    draw_scene_game(0);
    EXPECT_EQ(count("line"), 104u + 85u);

    // A trigger's bottom diagonals stay on the world axes when it turns.
    raster.calls.clear();
    nd_set(ball, "vis", num(0));
    nd_set(ball + 1, "vis", num(0));
    double trig = node("trigger", 0, 0, 6);
    nd_set(trig, "ry", num(0.5));
    draw_scene_game(0);
    auto lines = raster.of("line");
    ASSERT_EQ(lines.size(), 14u);
    Vec3 a = cam_project(-1, 1, 5), b = cam_project(1, 1, 7);
    EXPECT_NEAR(lines[12].args[0], a.x, 1e-9);
    EXPECT_NEAR(lines[12].args[3], b.y, 1e-9);
    EXPECT_DOUBLE_EQ(lines[12].args[5], 0.3);

    // A child of a parent turned a quarter turn sits at the parent plus its offset turned.
    raster.calls.clear();
    nd_set(trig, "vis", num(0));
    double group = node("empty", 0, 0, 6);
    nd_set(group, "ry", num(std::numbers::pi / 2));
    node("empty", 1, 0, 0, id(group));
    draw_scene_game(0);
    lines = raster.of("line");
    ASSERT_EQ(lines.size(), 6u);
    Vec3 at = cam_project(0, 0, 5);  // (1, 0, 0) turned by pi/2 about y is (0, 0, -1)
    EXPECT_NEAR(lines[3].args[0], at.x, 1e-9);
    EXPECT_NEAR(lines[3].args[1], at.y, 1e-9);
}

// A recording raster that answers a reach, so the wire pass may leave nodes out.
class ReachRaster : public RecordingRaster {
public:
    int32_t l = 0, t = 0, r = 0, b = 0;
    bool reach(int32_t& l0, int32_t& t0, int32_t& r0, int32_t& b0) override {
        l0 = l, t0 = t, r0 = r, b0 = b;
        return true;
    }
};

// Over random nodes, cameras and reaches, the wire pass with a reach draws the lines
// it draws without one, or none when every one of them lies beyond the reach with two
// pixels to spare; labels are never left out; and nodes are left out often enough for
// that to say something.
TEST_F(DrawScene, WireNodesLeftOutBeyondTheReachWouldDrawNothingWithinIt) {
    std::mt19937 rng(64);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const char* kinds[] = {"box",     "sphere", "cylinder", "cone",  "plane",
                           "torus",   "capsule", "light",   "actor", "actor"};
    ReachRaster reach;
    int left_out = 0;
    for (int round = 0; round < 3000; round++) {
        runtime::state_store().clear();
        sc_new(text("Test"), text("3d"));
        int k = round % 10;
        double row = node(kinds[k], u(-8, 8), u(-8, 8), u(-8, 8));
        for (const char* c : {"sx", "sy", "sz"}) nd_set(row, c, num(u(-2, 2)));
        for (const char* c : {"rx", "ry", "rz"}) nd_set(row, c, num(u(-4, 4)));
        nd_set(row, "b", num(u(-5, 5)));
        if (k == 9) nd_ex_set(row, "shape", text("sphere"));
        cam_set(u(-3, 3), u(-3, 3), u(-3, 3), u(-4, 4), u(-1.5, 1.5), u(0.5, 6));
        cam_viewport(u(0, 100), u(0, 100), u(50, 400), u(50, 300));
        reach.l = int32_t(u(0, 300)), reach.t = int32_t(u(0, 200));
        reach.r = reach.l + int32_t(u(1, 300)), reach.b = reach.t + int32_t(u(1, 200));
        raster.calls.clear();
        draw_scene_sw(0, false, true);
        reach.calls.clear();
        set_raster(&reach);
        draw_scene_sw(0, false, true);
        set_raster(&raster);
        EXPECT_EQ(reach.of("text").size(), raster.of("text").size()) << "round " << round;
        std::vector<RasterCall> all = raster.of("line"), drawn = reach.of("line");
        if (drawn.size() == all.size()) continue;
        left_out++;
        ASSERT_TRUE(drawn.empty()) << "round " << round;
        for (const RasterCall& c : all) {
            const std::vector<double>& a = c.args;
            double x0 = std::min(a[0], a[2]), x1 = std::max(a[0], a[2]);
            double y0 = std::min(a[1], a[3]), y1 = std::max(a[1], a[3]);
            EXPECT_TRUE(x1 < reach.l - 2 || x0 > reach.r + 2 || y1 < reach.t - 2 || y0 > reach.b + 2)
                << "round " << round << " kind " << kinds[k];
        }
    }
    EXPECT_GT(left_out, 300);
}

TEST_F(DrawScene, EffectHelpersAndCounts) {
    EXPECT_EQ(fx_hash(0, 0), 0);
    EXPECT_NEAR(fx_hash(1, 0), 0.92169, 1e-5);
    EXPECT_NEAR(fx_hash(0, 1), 0.18292, 1e-5);
    auto rgb = [](double c) { return std::vector<double>{std::floor(c / 65536), std::fmod(std::floor(c / 256), 256), std::fmod(c, 256)}; };
    EXPECT_EQ(rgb(fx_hue(0, 1)), (std::vector<double>{117, 206, 28}));
    EXPECT_EQ(rgb(fx_hue(3, 0)), (std::vector<double>{15, 15, 15}));
    EXPECT_EQ(rgb(fx_hue(0, 2)), (std::vector<double>{220, 255, 42}));

    double knot = node("knot", 0, 0, 40);
    nd_set(knot, "b", num(6));  // the new knot's outer radius
    KnotPoint k0 = knot_pos(knot, 0, 0), k15 = knot_pos(knot, 15, 0);
    EXPECT_NEAR(k0.x, 8.4, 1e-12);
    EXPECT_EQ(k0.y, 0);
    EXPECT_NEAR(k15.x, -8.4, 1e-3);

    double swarm = node("swarm", 0, 0, 40);
    nd_set(swarm, "a", num(1000));
    nd_set(knot, "vis", num(0));
    draw_scene_game(0);
    EXPECT_EQ(count("disc"), 400u);
    raster.calls.clear();
    nd_set(swarm, "a", num(2.5));
    draw_scene_game(0);
    EXPECT_EQ(count("disc"), 3u);
    // Wire cubes and orbs; orbs go when the native pass has drawn them.
    raster.calls.clear();
    nd_set(swarm, "c", num(0));
    draw_effects(0, false, false);
    EXPECT_EQ(count("line"), 36u);
    raster.calls.clear();
    nd_set(swarm, "c", num(1.5));
    draw_effects(0, false, true);
    EXPECT_EQ(count("line"), 0u);
    draw_effects(0, false, false);
    EXPECT_EQ(count("line"), 3u * 104);
    // A knot of 200 beads draws 120 wire cubes; a selected node gets a sphere while editing.
    raster.calls.clear();
    nd_set(swarm, "vis", num(0));
    nd_set(knot, "vis", num(1));
    nd_set(knot, "a", num(200));
    draw_effects(0, false, false);
    EXPECT_EQ(count("line"), 120u * 12);
    raster.calls.clear();
    list_push("sel_ids", nd_id(knot));
    draw_effects(0, true, true);
    EXPECT_EQ(count("line"), 104u);
    EXPECT_EQ(raster.of("line")[0].args[4], theme::selection);
}

TEST_F(DrawScene, MidiRollsDrawTheNotesInTheirWindow) {
    double midi = node("midi", 0, 0, 4);
    std::string key = "midin_" + display(nd_id(midi));
    auto notes = [&](std::initializer_list<double> v) {
        list_clear(key);
        for (double x : v) list_push(key, num(x));
        raster.calls.clear();
        draw_midi_nodes(10);
        return raster.of("line");
    };
    EXPECT_TRUE(notes({1, 60}).empty());                   // no whole triple: not even the now line
    EXPECT_EQ(notes({11, 60, 1, 12, 62, 0.5, 13}).size(), 5u);  // two notes and the now line
    EXPECT_EQ(notes({1, 60, 2}).size(), 1u);               // ended notes: the now line alone
    EXPECT_EQ(notes({16, 60, 1, 17, 60, 1, 12, 60, 1}).size(), 1u);  // 6 s ahead: not drawn, scan goes on; later ends it
    auto sounding = notes({10, 72, 1});  // dt = 0 sounds: highlight, alpha 1
    ASSERT_EQ(sounding.size(), 3u);
    EXPECT_EQ(sounding[0].args[4], theme::midi_sounding);
    EXPECT_EQ(sounding[0].args[5], 1);
    // Pitch 48 lies 2.16 to -x; a duration of 0 gives a body of 0.2.
    auto later = notes({11, 48, 0});
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0].args[5], 0.7);
    Vec3 s = cam_project(-2.16, 0, 7), e = cam_project(-2.16, 0, 7.2);
    EXPECT_NEAR(later[0].args[0], s.x, 1e-9);
    EXPECT_NEAR(later[0].args[1], s.y, 1e-9);
    EXPECT_NEAR(later[0].args[2], e.x, 1e-9);
    std::initializer_list<double> many = {};
    std::vector<double> hundred;
    for (int i = 0; i < 100; i++) hundred.insert(hundred.end(), {10.0 + i * 0.01, 60, 1});
    list_clear(key);
    for (double x : hundred) list_push(key, num(x));
    raster.calls.clear();
    draw_midi_nodes(10);
    EXPECT_EQ(count("line"), 64u * 2 + 1);
    (void)many;
    // Notes off (b = 0) or a hidden node: nothing.
    nd_set(midi, "b", num(0));
    raster.calls.clear();
    draw_midi_nodes(10);
    EXPECT_TRUE(raster.calls.empty());
}

TEST_F(DrawScene, ModelHandlesAreCachedOnlyWhereModelsLoad) {
    EXPECT_EQ(model_handle(text("")), -1);
    EXPECT_EQ(model_handle(text("tree.obj")), -1);
    EXPECT_EQ(rt::get_value("mdl:tree.obj", num(-7)).as_number(), -7);  // no key on this target

    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.answers[rt::PlatOp::has_models] = Value::boolean(true);
    plat.answers[rt::PlatOp::model_load] = num(3);
    put(keys::proj_root, text("/games/demo"));
    EXPECT_EQ(model_handle(text("models\\tree.obj")), 3);
    EXPECT_EQ(model_handle(text("models\\tree.obj")), 3);
    model_handle(text("C:\\art\\tree.obj"));
    model_handle(text("/art/tree.obj"));
    std::vector<std::string> loads;
    for (const auto& c : plat.calls)
        if (c.op == rt::PlatOp::model_load) loads.push_back(display(c.args[0]));
    EXPECT_EQ(loads, (std::vector<std::string>{"/games/demo/models/tree.obj", "C:\\art\\tree.obj", "/art/tree.obj"}));
    plat.answers[rt::PlatOp::model_load] = num(-1);
    EXPECT_EQ(model_handle(text("bad.obj")), -1);
    EXPECT_EQ(model_handle(text("bad.obj")), -1);
    EXPECT_EQ(rt::get_value("mdl:bad.obj", num(0)).as_number(), -1);
}

TEST_F(DrawScene, NativePassMakesOneFrameInItsOrder) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.draw_natively();
    plat.answers[rt::PlatOp::has_models] = Value::boolean(true);
    plat.answers[rt::PlatOp::model_load] = num(0);
    sc_ex_set("mode", text("story"));
    sc_ex_set("fog", text("8,10,30,160,900,5"));
    double box = node("box", 0, 0, 5);
    double model = node("model", 1, 0, 5);
    nd_set(model, "src", text("m.obj"));
    nd_ex_set(model, "hue", text("0.5"));
    double actor = node("actor", 2, 0, 5);
    nd_set(actor, "sy", num(0.9));
    nd_ex_set(actor, "shape", text("sphere"));
    nd_set(actor, "src", text(""));
    double knot = node("knot", 0, 0, 9);
    nd_set(knot, "a", num(2));
    double swarm = node("swarm", 0, 0, 9);
    nd_set(swarm, "c", num(2));
    nd_set(swarm, "a", num(1));
    double txt = node("text3d", 0, 0, 3);
    nd_set(txt, "txt", text("hi"));
    draw_scene_game(2);
    std::vector<std::string> names;
    for (const auto& c : plat.calls) names.push_back(c.name);
    std::vector<std::string> want = {
        "plat_has_3d", "plat_3d_begin", "plat_depth", "plat_fog", "plat_shade", "plat_light",
        "plat_color", "plat_shape",                                      // the box
        "plat_has_models", "plat_model_load", "plat_mesh_hue", "plat_model_draw", "plat_mesh_hue",  // the model
        "plat_color", "plat_shape",                                      // the actor's placeholder ball
        "plat_color", "plat_shape", "plat_color", "plat_shape",          // two beads
        "plat_color", "plat_shape",                                      // one orb
        "plat_3d_flush"};
    EXPECT_EQ(names, want);
    auto arg = [&](size_t i, size_t a) { return to_num(plat.calls[i].args[a]); };
    EXPECT_EQ(arg(2, 0), 1);  // story: depth 1 by default
    EXPECT_EQ(arg(3, 4), 900);
    EXPECT_EQ(arg(5, 0), 4);  // the default light
    EXPECT_NEAR(arg(10, 0), 2 * 0.5 + 1 * 1.257, 1e-12);
    EXPECT_EQ(arg(14, 2), 0.9 - 1);  // the ball of radius sx rests on y + sy
    EXPECT_EQ(count("text"), 1u);   // the label after the frame
    EXPECT_EQ(count("hline"), 0u);  // no software faces
    (void)box;
}

// The recording platform as a platform that draws 3-D: every native call and its
// arguments are in its log; switched back, the scene is drawn in software again.
TEST_F(DrawScene, NativeDoubleLogsEveryCallWithItsArguments) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.draw_natively();
    double box = node("box", 1, -2, 3.5);
    nd_set(box, "col", num(0xFF8000));
    nd_set(box, "sy", num(0.25));
    draw_scene_game(0);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(plat.lines("plat_color"), (Lines{"plat_color 16744448"}));
    EXPECT_EQ(plat.lines("plat_shape"), (Lines{"plat_shape box 1 -2 3.5 1 0.25 1 0 0 0 0"}));
    EXPECT_EQ(plat.lines("plat_light"), (Lines{"plat_light 4 -8 -4 255 245 230 2.5 30"}));
    EXPECT_EQ(count("hline"), 0u);

    plat.draw_natively(false);
    plat.calls.clear();
    draw_scene_game(0);
    EXPECT_EQ(plat.lines("plat_shape"), Lines{});
    EXPECT_GT(count("hline"), 0u);
}

TEST_F(DrawScene, NativePassLeavesToAModeTheNodesItsRowClaims) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.draw_natively();
    ModeHooks saved = mode_row(Mode::brick);
    mode_register(Mode::brick, {.draws_node = [](double row) { return kind_is(nd_get(row, "tag"), "mine"); }});
    nd_set(node("box", 1, 0, 5), "tag", text("mine"));
    node("box", 2, 0, 5);
    using Lines = std::vector<std::string>;
    const Lines both = {"plat_shape box 1 0 5 1 1 1 0 0 0 0", "plat_shape box 2 0 5 1 1 1 0 0 0 0"};
    struct Case {
        double brick_on, orva_on;  // orva's row claims nothing
        Lines shapes;
    };
    for (const Case& c : {Case{0, 0, both}, Case{1, 0, {both[1]}}, Case{0, 1, both}, Case{1, 1, {both[1]}}}) {
        put(mode_flag(Mode::brick), c.brick_on);
        put(mode_flag(Mode::orva), c.orva_on);
        plat.calls.clear();
        draw_scene_game(0);
        EXPECT_EQ(plat.lines("plat_shape"), c.shapes) << c.brick_on << " " << c.orva_on;
    }
    mode_register(Mode::brick, saved);
}

}  // namespace
