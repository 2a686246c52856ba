// The overlay through the recording raster: title, play pieces, fade and minimap.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class OrvaHud : public OrvaTest {
protected:
    // A fade of 1 means fully faded in. Without it the overlay would add a rectangle to the ones
    // that the tests count.
    OrvaHud() {
        rt::put(k::ov_on, 1);
        rt::put(k::ov_fade, 1);
    }
    std::vector<host::RasterCall> texts() { return raster.of("text"); }
    std::vector<host::RasterCall> rects() { return raster.of("rect"); }
};

// A speed of 10 would turn the stars during play, so an unchanged angle shows that the state is
// left alone too, not just the drawing.
TEST_F(OrvaHud, NothingWhileOff) {
    rt::put(k::ov_on, 0);
    rt::put(k::ov_star_rot, 3);
    rt::put(k::ov_vx, 10);
    orva_hud(0, 0, 1280, 720);
    EXPECT_TRUE(raster.calls.empty());
    EXPECT_TRUE(plat.calls.empty());
    EXPECT_EQ(n(k::ov_star_rot), 3);
}

// Sizes scale with the viewport height: 2880 is 4 * 720, 1080 is 1.5 * 720 and 468 is 0.65 * 720.
// Each character counts as half the font size, so the 15-character prompt is 120 wide and starts
// at 640 - 60 = 580.
TEST_F(OrvaHud, TheTitleAtTimeZero) {
    rt::put(k::ov_screen, rt::text("title"));
    orva_hud(0, 0, 1280, 720);
    EXPECT_EQ(plat.of("plat_tm_sprite"), (std::vector<std::string>{"-1 640 360 2880 2880 0 4849794 0.15 0",
                                                                    "-1 640 360 1080 468 0 65280 1 0"}));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "ENTER  /  START");
    EXPECT_EQ(texts()[0].args, (std::vector<double>{0, 640 - 15 * 16 * 0.5 * 0.5, 660, 16, 15129855}));
    EXPECT_TRUE(rects().empty());  // faded in: no overlay
}

// The prompt shows while the whole part of t * 1.5 is even: 0.66 gives 0, 0.67 and 1.33 give 1,
// and 1.34 gives 2.
TEST_F(OrvaHud, ThePromptBlinksEveryTwoThirdsOfASecond) {
    rt::put(k::ov_screen, rt::text("title"));
    for (auto [t, shown] : {std::pair{0.0, true}, {0.66, true}, {0.67, false}, {1.33, false}, {1.34, true}}) {
        raster.calls.clear();
        rt::put(k::ov_t, t);
        orva_hud(0, 0, 1280, 720);
        EXPECT_EQ(texts().size(), shown ? 1u : 0u) << t;
    }
}

// Half the points fill half the width, 640 of 1280. The score is right-aligned: its start plus the
// text width, 5 * 0.5 * 50.4 = 126, lands at 992.8. The 5 counts characters, not UTF-8 bytes.
TEST_F(OrvaHud, BarAndScoreFollowTheViewport) {
    rt::put(k::ov_hp, 50);
    orva_hud(0, 0, 1280, 720);
    std::vector<host::RasterCall> r = rects();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0].args, (std::vector<double>{0, 0, 1280, 9, 3355443, 1}));
    EXPECT_EQ(r[1].args, (std::vector<double>{0, 0, 640, 9, 16711680, 1}));
    ASSERT_EQ(texts().size(), 1u);
    host::RasterCall score = texts()[0];
    EXPECT_EQ(score.text, "得分： 0");
    EXPECT_NEAR(score.args[3], 50.4, 1e-9);
    EXPECT_NEAR(score.args[1] + 5 * 0.5 * 50.4, 640 + 352.8, 1e-9);
    EXPECT_NEAR(score.args[2], 360 - 362.16, 1e-9);
    EXPECT_EQ(score.args[4], 16777215);  // the pen colour, whatever ov_text was handed
}

TEST_F(OrvaHud, ADialogOfThreeLinesIsCentred) {
    rt::put(k::ov_dlg, rt::text("one\ntwo\nthree"));
    orva_hud(0, 0, 1280, 720);
    std::vector<host::RasterCall> t = texts();
    ASSERT_EQ(t.size(), 1u + 6u);
    for (int line = 0; line < 3; line++) {
        const host::RasterCall& shadow = t[1 + 2 * line];
        const host::RasterCall& text = t[2 + 2 * line];
        EXPECT_NEAR(text.args[2], 360 - 56.16 + 37.44 * line, 1e-9);
        EXPECT_NEAR(text.args[3], 28.8, 1e-9);
        EXPECT_EQ(shadow.args[1], text.args[1] + 2);
        EXPECT_EQ(shadow.args[2], text.args[2] + 2);
    }
    EXPECT_EQ(t[2].text, "one");
    EXPECT_NEAR(t[2].args[1], 640 - 3 * 0.5 * 28.8 * 0.5, 1e-9);
}

// The overlay takes the stronger of two values: 1 - fade, and the warp time divided by 0.5 and
// capped at 1. For 0.2 and 0.1 these are 0.8 and 0.2, so 0.8 wins. A remainder of 0.005 draws
// nothing.
TEST_F(OrvaHud, TheFadeCoversStartsAndWarps) {
    struct Case {
        double fade, warp, alpha;
    };
    for (Case c : {Case{1, 0.25, 0.5}, Case{1, 0.6, 1}, Case{1, -1, 0}, Case{0.995, -1, 0}, Case{0.2, 0.1, 0.8}}) {
        raster.calls.clear();
        rt::put(k::ov_fade, c.fade);
        rt::put(k::ov_warp_t, c.warp);
        // The title screen has no points bar, so any rectangle recorded here is the overlay.
        rt::put(k::ov_screen, rt::text("title"));
        orva_hud(10, 20, 300, 200);
        std::vector<host::RasterCall> r = rects();
        if (c.alpha == 0) {
            EXPECT_TRUE(r.empty()) << c.fade << " " << c.warp;
            continue;
        }
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].args[0], 10);
        EXPECT_EQ(r[0].args[3], 200);
        EXPECT_NEAR(r[0].args[5], c.alpha, 1e-12) << c.fade << " " << c.warp;
    }
}

// The map finds its edges under "ove:" plus the level name, and six numbers make one line.
TEST_F(OrvaHud, TheMinimapWithDefaultBounds) {
    rt::put(k::ov_level, rt::text("lvl"));
    rt::put("ove:lvl", nums({0, 0, 0, 1, 0, 1}));
    orva_hud(0, 0, 1280, 720);
    ASSERT_EQ(raster.of("disc").size(), 1u);
    EXPECT_NEAR(raster.of("disc")[0].args[0], 640 + 251.64, 1e-9);
    EXPECT_NEAR(raster.of("disc")[0].args[1], 360 + 267.84, 1e-9);
    ASSERT_EQ(raster.of("line").size(), 1u);
    EXPECT_NEAR(raster.of("line")[0].args[2], 640 + 251.64 + 90, 1e-9);
    EXPECT_EQ(raster.of("line")[0].args[5], 0.45);
    // A level without extent draws no map rather than dividing by zero.
    raster.calls.clear();
    // Only the fifth number is nonzero, and it does not count as extent for the map.
    rt::put(k::ov_bounds, nums({0, 0, 0, 0, 5, 0}));
    orva_hud(0, 0, 1280, 720);
    EXPECT_TRUE(raster.of("disc").empty());
}

// The tag is projected from 7 above the character at depth 10 + 0.5. The factor f comes from a
// half view angle of 20 degrees over half the screen width. At z = -1 the depth is -0.5, and
// dividing by it would mirror the tag onto the screen.
TEST_F(OrvaHud, TheNameTagAboveTheCharacter) {
    push(k::sn_x, {0});
    push(k::sn_y, {0});
    push(k::sn_z, {10});
    rt::list_push(k::sn_name, rt::text("Ada"));
    rt::put(k::ov_tag_i, 0);
    orva_hud(0, 0, 1280, 720);
    ASSERT_EQ(texts().size(), 2u);
    host::RasterCall tag = texts()[1];
    EXPECT_EQ(tag.text, "Ada");
    double f = 640 / std::tan(0.349066);
    EXPECT_NEAR(tag.args[2], 360 + f * -7 / 10.5, 1e-9);
    EXPECT_NEAR(tag.args[1], 640 - 3 * 0.5 * 26 * 0.5, 1e-9);
    // Behind the camera's pivot: no tag.
    raster.calls.clear();
    rt::list_set(k::sn_z, 0, rt::num(-1));
    orva_hud(0, 0, 1280, 720);
    EXPECT_EQ(texts().size(), 1u);
}

// The stars turn by twice the speed in degrees per second: 10 * 2 * 0.016 = 0.32 degrees, stored
// in radians. The angle accumulates, so a ball at rest leaves it where it was.
TEST_F(OrvaHud, ThePlayStarsTurnWithTheBallsSpeed) {
    rt::put(k::ov_vx, 10);
    rt::put(rt::keys::game_dt, 0.016);
    orva_hud(0, 0, 1280, 720);
    EXPECT_NEAR(n(k::ov_star_rot), 10 * 2 * 0.016 * 0.0174533, 1e-12);
    rt::put(k::ov_vx, 0);
    orva_hud(0, 0, 1280, 720);
    EXPECT_NEAR(n(k::ov_star_rot), 10 * 2 * 0.016 * 0.0174533, 1e-12);
}

}  // namespace
