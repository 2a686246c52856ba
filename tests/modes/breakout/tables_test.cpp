// The breakout vocabulary: palette, kinds, power-up tables, shading, sounds, chime.
#include <cmath>

#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// Channels run 0 to 255 and are not limited here, so callers must pass values already in range;
// for example, (0, 1, 0) packs to 256.
double rgb(double r, double g, double b) { return r * 65536 + g * 256 + b; }

TEST_F(BrickTest, PaletteWrapsEveryEightRowsBothWays) {
    struct Case {
        double row, same_as;
    };
    // The row is floored and then wrapped with a non-negative modulo, so 9.7 becomes 9 and then 1,
    // and -1 becomes 7, where C's own remainder would give -1. 1e300 is a multiple of 8 as a
    // double, so it lands on row 0.
    const Case cases[] = {{8, 0}, {9.7, 1}, {-1, 7}, {-8, 0}, {-9, 7}, {15.99, 7}, {1e300, 0}};
    for (const Case& c : cases) EXPECT_EQ(bk_row_col(c.row), bk_row_col(c.same_as)) << c.row;
    EXPECT_EQ(bk_row_col(0), rgb(255, 70, 110));
    EXPECT_EQ(bk_row_col(7), rgb(255, 110, 210));
    // NaN has no row to wrap to, so the answer is plain 0 (black) and not a palette entry.
    EXPECT_EQ(bk_row_col(NAN), 0);
}

TEST_F(BrickTest, KindNamesAreExactText) {
    struct Case {
        const char* name;
        double code;
    };
    // Matching is case-sensitive and does not trim, and any name that fails to match falls back to
    // 0, the same code as "normal".
    const Case cases[] = {{"normal", 0}, {"tough", 1}, {"steel", 2}, {"bomb", 3}, {"crystal", 4},
                          {"gold", 5},   {"Tough", 0}, {"tough ", 0}, {"", 0}, {"glass", 0}};
    for (const Case& c : cases) EXPECT_EQ(bk_type_code(c.name), c.code) << c.name;
    // A number is not a name, even when it equals a valid code.
    EXPECT_EQ(bk_type_code(rt::num(1)), 0);
}

TEST_F(BrickTest, PowerUpTablesInKindOrderAndColoursClamp) {
    EXPECT_EQ(rt::display(bk_pu_letters()), "[E, M, L, S, F, C, B, 1, R]");
    EXPECT_EQ(rt::display(bk_pu_names()),
              "[EXPAND, MULTIBALL, LASER, SLOW, FIREBALL, CATCH, SHIELD, EXTRA LIFE, SHRINK]");
    EXPECT_EQ(rt::length(bk_sfx_names()), 22);
    // The nine kinds have indices 0 to 8, so 12 reads the last entry and -3 the first.
    EXPECT_EQ(bk_pu_col(12), rgb(130, 130, 140));
    EXPECT_EQ(bk_pu_col(-3), rgb(70, 150, 255));
    EXPECT_EQ(bk_pu_col(4.9), rgb(255, 140, 30));
    EXPECT_EQ(bk_pu_col(7), rgb(255, 255, 255));
}

TEST_F(BrickTest, ShadingMovesChannelsAndLimitsThem) {
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(bk_bright(0, 0.5), rgb(127, 127, 127));
    EXPECT_EQ(bk_dark(rgb(255, 255, 255), 0.5), rgb(127, 127, 127));
    EXPECT_EQ(bk_bright(rgb(10, 20, 30), 0), rgb(10, 20, 30));
    EXPECT_EQ(bk_bright(rgb(10, 20, 30), 1), rgb(255, 255, 255));
    EXPECT_EQ(bk_bright(rgb(10, 20, 30), 2), rgb(255, 255, 255));  // beyond white is limited
    // The second argument of bk_dark is the share of each channel that is kept, so 2 doubles them:
    // 200 becomes 400 and is limited to 255, while 100 and 50 give 200 and 100. A negative share
    // ends at 0.
    EXPECT_EQ(bk_dark(rgb(200, 100, 50), 2), rgb(255, 200, 100));
    EXPECT_EQ(bk_dark(rgb(200, 100, 50), -1), 0);
}

TEST_F(BrickTest, SoundsPlayOnlyWithAudioAndALoadedSample) {
    bk_sfx("pop", 0.5, 1.2);
    EXPECT_TRUE(calls_of("plat_sample_play_pitch").empty());  // no sound output here
    with_audio();
    rt::put("bk_vol", 0.5);
    rt::put("bk_sfx_wall", -1);  // never loaded
    bk_sfx("wall", 1, 1);
    bk_sfx("nothing", 1, 1);
    bk_sfx("pop", 0.5, 1.2);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].name, "pop");
    // The played volume is the call's volume times bk_vol, 0.5 * 0.5, while the pitch passes
    // through unchanged.
    EXPECT_EQ(sounds()[0].volume, 0.25);
    EXPECT_EQ(sounds()[0].pitch, 1.2);
}

TEST_F(BrickTest, ChimeClimbsTheScaleWithTheCombo) {
    struct Case {
        double key, minor, combo, step, semitones;
    };
    // Step and combo add up to n; floor(n / 5) is the octave and the rest picks one of five scale
    // offsets, which are 0, 3, 5, 7, 10 in minor. Step 39 has rest 4, hence the offset 10.
    const Case cases[] = {
        {0, 0, 0, 0, 0},    // major root
        {0, 0, 0, 12, 16},  // octave 2, offset 4: 28 folded to 16
        {0, 1, 0, 1, 3},    // minor third
        {0, 1, 2, 0, 5},    // the combo adds steps
        {0, 1, 0, 5, 12},   // next octave
        {0, 1, 0, 39, 22},  // at most two octaves up, 24 + 10 = 34 folded to 22
        {3, 0, 0, 2, 7},    // the key moves everything
        {0, 1, 0, -1, -2},  // below the root: 10 - 12
        {0, 1, 0, 2.9, 5},  // steps are floored
    };
    for (const Case& c : cases) {
        rt::put("bk_key", c.key);
        rt::put("bk_minor", c.minor);
        rt::put("bk_combo", c.combo);
        // Five semitones above the root plays the sample at its own pitch, because 5 is taken off
        // before the power.
        EXPECT_DOUBLE_EQ(bk_chime_pitch(c.step), std::pow(2.0, (c.semitones - 5) / 12)) << c.step;
    }
    with_audio();
    rt::put("bk_key", 0);
    rt::put("bk_minor", 0);
    rt::put("bk_combo", 0);
    bk_chime(12, 0.4);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].name, "bell");
    EXPECT_EQ(sounds()[0].volume, 0.4);
    EXPECT_DOUBLE_EQ(sounds()[0].pitch, std::pow(2.0, 11.0 / 12));
}

TEST_F(BrickTest, ChimeOfAHugeRowReadsNoteZero) {
    rt::put("bk_minor", 1);
    // Here n - 5 floor(n / 5) rounds to a large negative number instead of 0..4.
    double p = bk_chime_pitch(1.4951396269443573e56);
    EXPECT_TRUE(std::isfinite(p));
    // That remainder finds no scale offset and counts as 0, which leaves the two-octave limit of
    // 24, folded down by 12 and lowered by 5.
    EXPECT_DOUBLE_EQ(p, std::pow(2.0, (24.0 - 12 - 5) / 12));
    EXPECT_TRUE(std::isfinite(bk_chime_pitch(-1e300)));
}

}  // namespace
