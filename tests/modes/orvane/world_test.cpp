// The native world drawing, read as the calls a host with native 3-D would get.
#include "rt/rt_cam_keys.h"
#include "rt/rt_mode.h"
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Each test sets up store keys, runs one draw and reads the platform's log. Entry is skipped, so
// the lists hold just what a test pushes and the ball's position is unset unless a test gives one.
class OrvaWorld : public OrvaTest {
protected:
    OrvaWorld() {
        // Makes the recording platform claim native 3-D; the world drawing under test is meant for
        // such a host.
        plat.answers[rt::PlatOp::has_3d] = rt::boolean(true);
        rt::put(k::ov_on, 1);
    }
    // The arguments of call i of `name` as numbers.
    std::vector<double> args(std::string_view name, size_t i) {
        std::vector<double> out;
        // Counts the calls that match the name, starting at 0. If there are i or fewer of them the
        // result is empty, so tests check the count before they index into it.
        size_t seen = 0;
        for (const auto& c : plat.calls) {
            if (c.name != name) continue;
            if (seen++ != i) continue;
            for (const rt::Value& v : c.args) out.push_back(rt::to_num(v));
        }
        return out;
    }
    // Torches are stored flat, six numbers each: the position, with y 0 here, then 1, 0, 0 as the
    // direction used to offset the light.
    void torch(double x, double z) { push(k::ov_torches, {x, 0, z, 1, 0, 0}); }
};

// Goes through the mode registry instead of calling the functions directly, so it fails if the row
// for orva is not wired to both of them.
TEST_F(OrvaWorld, TheRegistryRowCarriesTheWorldAndTheHud) {
    rt::mode_world_native(rt::Mode::orva);
    EXPECT_EQ(plat.count("plat_tm_draw_lit"), 3u);
    rt::mode_hud(rt::Mode::orva, 0, 0, 1280, 720);
    EXPECT_FALSE(raster.of("rect").empty());  // the hit-point bar
}

TEST_F(OrvaWorld, NothingWhileOff) {
    // Half is not enough to count as on: the draw returns 0 before it makes a single platform
    // call.
    rt::put(k::ov_on, 0.5);
    EXPECT_EQ(orva_world_native(), 0);
    EXPECT_TRUE(plat.calls.empty());
}

TEST_F(OrvaWorld, TheTitleDrawsTheGlyphRingsUnderACirclingCamera) {
    rt::put(k::ov_screen, rt::text("title"));
    ov_title_setup();
    // Drops whatever the setup logged, so the counts below belong to the draw alone.
    plat.calls.clear();
    // Font slot 0 holds a handle, which the glyphs need; the next test leaves it out and gets no
    // text.
    rt::put("ov_gfont0", 2.0);
    orva_world_native();
    EXPECT_EQ(plat.count("plat_text3d"), 256u);
    EXPECT_EQ(plat.count("plat_color"), 256u);
    EXPECT_EQ(plat.of("plat_tm_fov"), (std::vector<std::string>{"40 1280"}));
    EXPECT_EQ(plat.count("plat_fog") + plat.count("plat_tm_draw") + plat.count("plat_tm_draw_lit") +
                  plat.count("plat_tm_billboard") + plat.count("plat_pfx_draw"),
              0u);
    EXPECT_NEAR(n(rt::keys::cam_x), 0, 1e-12);
    EXPECT_NEAR(n(rt::keys::cam_y), -128, 1e-12);
    EXPECT_NEAR(n(rt::keys::cam_z), -6, 1e-12);
    std::vector<double> first = args("plat_text3d", 0);
    // The first glyph stands at -22.5 degrees, converted with the rounded factor 0.0174533. The
    // test repeats such rounded constants because its tolerance of 1e-9 is finer than their
    // rounding error.
    double a = -22.5 * 0.0174533;
    EXPECT_NEAR(first[1], std::sin(a) * 3.14159 * 32, 1e-9);
    EXPECT_NEAR(first[2], 0, 1e-12);
    EXPECT_NEAR(first[3], std::cos(a) * 3.14159 * 32, 1e-9);
    EXPECT_EQ(first[10], 32);
    std::vector<double> last = args("plat_text3d", 255);
    // A ring's radius is 3.14159 times the glyph size in argument 10: about 100.5 for size 32 and
    // 6.28 for size 2. Taking the length of the position checks this without knowing the last
    // glyph's angle.
    EXPECT_NEAR(std::hypot(last[1], last[2], last[3]), 3.14159 * 2, 1e-9);
    EXPECT_EQ(last[10], 2);
}

TEST_F(OrvaWorld, TheTitleWithoutItsFontSetsOnlyTheCamera) {
    rt::put(k::ov_screen, rt::text("title"));
    ov_title_setup();
    plat.calls.clear();
    orva_world_native();
    EXPECT_EQ(plat.count("plat_text3d"), 0u);
    EXPECT_EQ(plat.count("plat_tm_fov"), 1u);
}

TEST_F(OrvaWorld, FogAndAmbientDefaults) {
    struct Case {
        const char* options;
        const char* fog;
        double ambient;
    };
    // The fog option replaces the first two numbers and leaves 14 110 560 as they are. Argument 17
    // of each lit draw is the ambient level, 0.42 unless the option sets it.
    for (Case c : {Case{"", "6 3 14 110 560", 0.42}, Case{"fog=1,2;ambient=0.8", "1 2 14 110 560", 0.8}}) {
        plat.calls.clear();
        options(c.options);
        orva_world_native();
        EXPECT_EQ(plat.of("plat_fog"), (std::vector<std::string>{c.fog}));
        ASSERT_EQ(plat.count("plat_tm_draw_lit"), 3u);
        for (size_t i = 0; i < 3; i++) EXPECT_EQ(args("plat_tm_draw_lit", i)[17], c.ambient);
        // The hole is set with size 7 and then reset to 0 within the same draw, so it does not
        // carry over into later drawing.
        EXPECT_EQ(plat.of("plat_tm_hole"), (std::vector<std::string>{"0 0 0 7", "0 0 0 0"}));
    }
}

TEST_F(OrvaWorld, TorchesWithinThreeHundredAndTwentyFourLights) {
    // The limit is strict, so the torch at exactly 300 adds nothing. The counts then give the cost
    // of one torch: one light, two shapes and three billboards.
    torch(300, 0);    // exactly 300: neither
    torch(299.9, 0);  // both
    orva_world_native();
    EXPECT_EQ(plat.count("plat_light"), 1u);
    EXPECT_EQ(plat.count("plat_shape"), 2u);
    EXPECT_EQ(plat.count("plat_tm_billboard"), 3u);
    rt::list_clear(k::ov_torches);
    for (int i = 0; i < 30; i++) torch(i, 0);
    plat.calls.clear();
    orva_world_native();
    // Lights stop at 24, while the bodies of all 30 torches are drawn: 30 * 2 shapes and 30 * 3
    // billboards.
    EXPECT_EQ(plat.count("plat_light"), 24u);
    EXPECT_EQ(plat.count("plat_shape"), 60u);
    EXPECT_EQ(plat.count("plat_tm_billboard"), 90u);
    EXPECT_EQ(args("plat_light", 23)[0], 23 + 1.2);  // the first 24 in list order
}

TEST_F(OrvaWorld, LettersWithinTwoHundredTwentyWithALoadedFont) {
    // Only slot 1 gets a handle, so the letter with font 2 is skipped even at distance 0.
    rt::put("ov_gfont1", 4.0);
    struct Case {
        double x, font;
        bool drawn;
    };
    for (Case c : {Case{220, 1, false}, Case{219.9, 1, true}, Case{0, 2, false}}) {
        // These lists are read by a shared index, so all six are emptied together before one
        // letter is pushed to each.
        for (std::string_view l : {k::sl_x, k::sl_y, k::sl_z, k::sl_f, k::sl_ph, k::sl_ch}) rt::list_clear(l);
        push(k::sl_x, {c.x});
        // Far above the origin on purpose: the letter at 219.9 is still drawn, so height does not
        // count towards the distance.
        push(k::sl_y, {-500});
        push(k::sl_z, {0});
        push(k::sl_f, {c.font});
        push(k::sl_ph, {0});
        rt::list_push(k::sl_ch, rt::text("m"));
        plat.calls.clear();
        orva_world_native();
        EXPECT_EQ(plat.count("plat_text3d"), c.drawn ? 1u : 0u) << c.x << " " << c.font;
    }
    EXPECT_EQ(plat.of("plat_text3d").size(), 0u);
}

TEST_F(OrvaWorld, MonstersPortalsAndTheBall) {
    rt::put(k::ov_t, 2);
    push(k::sm_x, {1, 2});
    push(k::sm_y, {0, 0});
    push(k::sm_z, {0, 0});
    push(k::sm_s, {1.5, 1});
    push(k::sm_yin, {1, 0});
    push(k::sp_x, {0, 0});
    push(k::sp_y, {0, 0});
    push(k::sp_z, {0, 0});
    orva_world_native();
    // The width is twice sm_s, 1.5 giving 3 and 1 giving 2, and sm_yin picks the sign of the sixth
    // number, 6 or -6.
    EXPECT_EQ(plat.of("plat_tm_billboard"),
              (std::vector<std::string>{"-1 1 0 0 3 6 16777215 1 0", "-1 2 0 0 2 -6 16777215 1 0"}));
    // Two draws a portal, base and then flower, come first, so the bases are calls 0 and 2 and the
    // flowers 1 and 3.
    ASSERT_EQ(plat.count("plat_tm_draw"), 4u + 3u);
    // The base bobs by 0.6 * sin(2 * ov_t + index): with ov_t at 2 that is sin(4) for portal 0 and
    // sin(5) for portal 1.
    EXPECT_NEAR(args("plat_tm_draw", 0)[6] - 1.4, 0.6 * std::sin(4), 1e-12);  // base of portal 0
    EXPECT_NEAR(args("plat_tm_draw", 2)[6] - 1.4, 0.6 * std::sin(5), 1e-12);  // portal 1, a radian on
    EXPECT_EQ(args("plat_tm_draw", 1)[9], args("plat_tm_draw", 3)[9]);         // flowers fade in step
    // Particles come last, after all the other calls of the frame.
    EXPECT_EQ(plat.names().back(), "plat_pfx_draw");
}

}  // namespace
