// The overlay through a recording raster: top bar, lives, chips, combo, the centre
// message, the intro card, the pause screen and popups, at half scale (h = 360).
#include <string>
#include <vector>

#include "host/rt_doubles.h"
#include "rt/core.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/breakout/brick_fixture.h"
#include "tests/modes/hud_doubles.h"

namespace {

using namespace modes;
using host::RasterCall;

// Draws the overlay into a raster that records its calls, then checks the texts, discs and
// rectangles it asked for and their arguments. A test puts values under the game's keys, calls
// draw() and looks the recorded calls up by text, radius or kind. The keys keep their values
// between two draws of one test, so a later step builds on what an earlier one set. The play area
// starts at (10, 20) rather than at the origin, so a position that forgets the area's offset fails
// the comparison. Expected sizes are full-scale numbers times kS.
constexpr double kX = 10, kY = 20, kW = 640, kH = 360, kS = 0.5;

class HudTest : public BrickTest, protected HudRecorder {
protected:
    // Sets the two keys by hand instead of calling start(), so a test supplies the stage, score
    // and lives it needs itself.
    HudTest() {
        rt::put(keys::bk_on, 1);
        rt::put(keys::bk_state, rt::text("play"));
    }
    // Records one frame. The old calls are dropped first, because the tests count calls and a
    // second draw would otherwise find those of the first as well.
    void draw() {
        raster.calls.clear();
        brick_hud(kX, kY, kW, kH);
    }
};

// Groups are counted from the right: 999 stays whole, while 1000 gains its first comma. The
// fraction is cut before grouping, so 12.9 gives 12, and a minus sign stays in front of the first
// group.
TEST(BkFmt, GroupsThousandsAfterFlooring) {
    const std::pair<double, const char*> cases[] = {{0, "0"},           {100, "100"},         {999, "999"},
                                                    {1000, "1,000"},    {1234567, "1,234,567"}, {1000000, "1,000,000"},
                                                    {12.9, "12"},       {-1234, "-1,234"}};
    for (auto [n, want] : cases) EXPECT_EQ(bk_fmt(n), want) << n;
    EXPECT_EQ(bk_fmt(rt::text("abcd")), "a,bcd");  // every character counts from the end
}

TEST_F(HudTest, NothingWhileTheModeIsOff) {
    // A value of 0.5 is not zero, yet it counts as off. The pause flag is set too, to show that
    // the pause screen does not get past this check.
    rt::put(keys::bk_on, 0.5);
    rt::put(keys::bk_paused, 1);
    draw();
    EXPECT_TRUE(raster.drawing().empty());
}

TEST_F(HudTest, TopBarShowsScoreHighScoreStageAndLives) {
    rt::put(keys::bk_score, 12500);
    // The stored high score is below the score, so the bar shows 12,500 in both places without
    // bk_hi being changed first.
    rt::put(keys::bk_hi, 9000);
    rt::put(keys::bk_stage, 4);
    rt::put(keys::bk_title, rt::text("Nebula"));
    rt::put(keys::bk_lives, 0);
    draw();
    ASSERT_EQ(texts("12,500").size(), 2u);  // the score, and the high score it passed
    // A recorded text holds x, y, size and colour at indices 1 to 4. Here that is x = 10 + 12 =
    // 22, y = 20 + 12 = 32 and size 14.
    EXPECT_EQ(texts("12,500")[0].args, (std::vector<double>{0, kX + 24 * kS, kY + 24 * kS, 28 * kS, rt::c_rgb(235, 240, 255)}));
    EXPECT_EQ(texts("12,500")[1].args[4], rt::c_rgb(255, 220, 120));
    EXPECT_EQ(texts("STAGE 4").size(), 1u);
    EXPECT_EQ(texts("Nebula").size(), 1u);
    EXPECT_TRUE(discs(7 * kS).empty());

    // One life is drawn as two discs, of radius 3.5 and 5.5 at this scale, so both radii must
    // appear eight times.
    rt::put(keys::bk_lives, 8);
    draw();
    EXPECT_EQ(discs(7 * kS).size(), 8u);
    EXPECT_EQ(discs(11 * kS).size(), 8u);
    // Lives run leftwards from the right edge in steps of 13: the eighth stands at 10 + 640 - 17 -
    // 91 = 542.
    EXPECT_EQ(discs(7 * kS)[7].args[0], kX + kW - 34 * kS - 26 * kS * 7);
    EXPECT_TRUE(texts("x8").empty());
    // The ninth life adds no disc. The row stays at eight and a count appears beside it.
    rt::put(keys::bk_lives, 9);
    draw();
    EXPECT_EQ(discs(7 * kS).size(), 8u);
    ASSERT_EQ(texts("x9").size(), 1u);
    // Two characters at half the text size are 8 wide, so the text starts at 521 and ends at 529,
    // left of the last disc's rim at 536.5.
    EXPECT_EQ(texts("x9")[0].args[1], kX + kW - 242 * kS - 2 * 0.5 * 16 * kS);  // ends there
}

TEST_F(HudTest, ChipsTakeSlotsInTableOrder) {
    draw();
    EXPECT_TRUE(raster.of("rrect").empty());
    rt::put(keys::bk_barrier, 1);
    draw();
    ASSERT_EQ(raster.of("rrect").size(), 1u);
    EXPECT_EQ(raster.of("rrect")[0].args[0], kX + 24 * kS);  // the shield alone: the first slot
    EXPECT_EQ(raster.of("rrect")[0].args[2], 110 * kS);
    EXPECT_EQ(texts("SHIELD").size(), 1u);

    rt::put(keys::bk_barrier, 0);
    // The timers are set in the reverse of the expected order, so the slots cannot come from the
    // order of the calls. The second slot lies 71 pixels right of the first, and a chip is 55
    // wide.
    rt::put(keys::bk_t_shrink, 5);
    rt::put(keys::bk_t_laser, 3);
    draw();
    std::vector<RasterCall> bg = raster.of("rrect");
    ASSERT_EQ(bg.size(), 2u);
    EXPECT_EQ(bg[0].args[0], kX + 24 * kS);
    EXPECT_EQ(bg[1].args[0], kX + 166 * kS);
    EXPECT_EQ(texts("LASER")[0].args[1], kX + 64 * kS);
    EXPECT_EQ(texts("SHRINK")[0].args[1], kX + 206 * kS);
    // The bars: LASER 3 of 12 s, SHRINK 5 of 10 s, in the kind's colour without alpha.
    std::vector<double> bars;
    // Height 2.5 together with alpha 1 singles out the filled bars among the rectangles of the
    // frame; index 2 is the width.
    for (const RasterCall& c : raster.of("rect"))
        if (c.args[3] == 5 * kS && c.args[5] == 1) bars.push_back(c.args[2]);
    // A full bar is 41 wide, so LASER at 3 / 12 gives 10.25 and SHRINK at 5 / 10 gives 20.5.
    EXPECT_EQ(bars, (std::vector<double>{82 * kS * 0.25, 82 * kS * 0.5}));
}

TEST_F(HudTest, ComboFromThreeCappedAtSixteen) {
    // The factor is 1 + 0.25 per combo step: 3 gives 1.75. Steps past 16 add nothing, so 40 shows
    // 1 + 4 = 5. An empty string stands for no combo text.
    const std::pair<double, const char*> cases[] = {{2, ""}, {3, "COMBO x1.75"}, {4, "COMBO x2"}, {40, "COMBO x5"}};
    for (auto [combo, want] : cases) {
        rt::put(keys::bk_combo, combo);
        draw();
        int found = 0;
        for (const RasterCall& c : raster.of("text"))
            if (c.text.rfind("COMBO", 0) == 0) {
                EXPECT_EQ(c.text, want);
                found++;
            }
        EXPECT_EQ(found, *want ? 1 : 0) << combo;
    }
}

TEST_F(HudTest, MessagePopsInAndFadesOut) {
    rt::put(keys::bk_msg, rt::text("BALL LOST"));
    // 2.2 is the time a new message starts with, so this is its first frame, drawn at size 54
    // before it settles to 34.
    rt::put(keys::bk_msg_t, 2.2);
    draw();
    std::vector<RasterCall> t = texts("BALL LOST");
    ASSERT_EQ(t.size(), 2u);  // shadow and text
    EXPECT_EQ(t[1].args[3], 54 * kS);
    EXPECT_EQ(t[1].args[4], rt::c_rgb(255, 255, 255));
    EXPECT_EQ(t[0].args[4], rt::c_rgb(10, 6, 30));
    EXPECT_EQ(t[0].args[1], t[1].args[1] + 2);
    // Nine characters of width 13.5 make 121.5, so the centred text starts at 330 - 60.75 =
    // 269.25.
    EXPECT_EQ(t[1].args[1], kX + kW / 2 - 9 * 0.5 * 54 * kS * 0.5);
    EXPECT_EQ(t[1].args[2], kY + 0.42 * kH);

    // With a quarter second left the message is half faded: its colour lies midway between (10, 8,
    // 30) and white, and the shadow is no longer drawn.
    rt::put(keys::bk_msg_t, 0.25);
    draw();
    t = texts("BALL LOST");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].args[3], 34 * kS);
    EXPECT_EQ(t[0].args[4], rt::c_rgb(10 + 245 * 0.5, 8 + 247 * 0.5, 30 + 225 * 0.5));
    // The text is still stored; the timer at zero is what hides it.
    rt::put(keys::bk_msg_t, 0);
    draw();
    EXPECT_TRUE(texts("BALL LOST").empty());
}

TEST_F(HudTest, IntroCardFadesInAndTheHintBlinks) {
    rt::put(keys::bk_state, rt::text("intro"));
    rt::put(keys::bk_title, rt::text("Nebula"));
    // At time zero the card has not begun to show, so the title and the hint must not be drawn for
    // it yet.
    rt::put(keys::bk_state_t, 0);
    draw();
    EXPECT_EQ(texts("Nebula").size(), 1u);  // only the top bar's
    EXPECT_TRUE(texts("click or press SPACE to launch").empty());
    rt::put(keys::bk_state_t, 0.6);
    // The blink follows game_t and not the state's time: 0.2 is in the lit half and 0.7 in the
    // dark one.
    rt::put(rt::keys::game_t, 0.2);
    draw();
    EXPECT_EQ(texts("Nebula").size(), 3u);  // top bar, card shadow and card title
    EXPECT_EQ(texts("click or press SPACE to launch").size(), 2u);
    rt::put(rt::keys::game_t, 0.7);
    draw();
    EXPECT_TRUE(texts("click or press SPACE to launch").empty());
}

TEST_F(HudTest, PauseScreenVeilsThePlayArea) {
    rt::put(keys::bk_paused, 1);
    draw();
    std::vector<RasterCall> r = raster.of("rect");
    ASSERT_FALSE(r.empty());
    // The veil must be the last rectangle of the frame, otherwise parts of the play area would be
    // drawn over it.
    EXPECT_EQ(r.back().args, (std::vector<double>{kX, kY, kW, kH, rt::c_rgb(6, 4, 18), 0.6}));
    EXPECT_EQ(texts("PAUSED").size(), 1u);
    EXPECT_EQ(texts("PAUSED")[0].args[3], 48 * kS);
    EXPECT_EQ(texts("P resume      Q quit to the game over screen").size(), 1u);
}

TEST_F(HudTest, PopupsFadeFromSixTenthsAndLeaveAtOnePointOne) {
    // The ages cover a fresh popup, one halfway through its fade, (1.1 - 0.85) / 0.5 = 0.5, and
    // one exactly at its end. The age times 100 serves as the text, so each can be found again.
    for (double age : {0.0, 0.85, 1.1}) {
        rt::list_push(keys::pp_x, rt::num(0));
        rt::list_push(keys::pp_z, rt::num(10));
        rt::list_push(keys::pp_txt, rt::text("+" + std::to_string(static_cast<int>(age * 100))));
        rt::list_push(keys::pp_t, rt::num(age));
        rt::list_push(keys::pp_c, rt::num(rt::c_rgb(255, 255, 255)));
    }
    draw();
    EXPECT_EQ(texts("+0").size(), 2u);
    ASSERT_EQ(texts("+85").size(), 1u);
    EXPECT_EQ(texts("+85")[0].args[3], 16 * kS);
    EXPECT_EQ(texts("+85")[0].args[4], rt::c_rgb(10 + 245 * 0.5, 8 + 247 * 0.5, 30 + 225 * 0.5));
    EXPECT_TRUE(texts("+110").empty());
    // Both popups share one world position, so the smaller y of the older one comes from its age
    // alone. Index 1 picks the text, since the shadow is recorded first.
    EXPECT_GT(texts("+0")[1].args[2], texts("+85")[0].args[2]);  // rising up the screen
}

}  // namespace
