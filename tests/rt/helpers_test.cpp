/*
 * Checks small value helpers against tables of expected results: number and clock texts, choices
 * and clamps, packed colours, and the lookups from a kind name or file extension to an icon or
 * colour. Helpers compute and the tests compare; expected colours are packed by rgb(), so they do
 * not depend on the functions under test. The lookup tables mix known names with unknown ones to
 * pin down the fallbacks too. The last test needs no fixture, because it only inspects theme
 * constants.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/theme.h"
#include "tests/rt/rt_fixture.h"

using namespace runtime;

namespace {

using Helpers = RtTest;
// Packs without clamping, so a channel above 255 spills upwards: rgb(300, 0, 0) lies above
// 16777215, which the c_r case below depends on. rgb(18, 52, 86) is 18·65536 + 52·256 + 86 =
// 1193046.
double rgb(double r, double g, double b) { return r * 65536 + g * 256 + b; }

TEST_F(Helpers, NumberAndClockTexts) {
    struct Case {
        Value got;
        const char* want;
    };
    // fmt1 rounds halves away from zero on both sides, and fmt2 and fmt3 drop trailing zeros. pad2
    // and fmt_time cut instead of rounding: 59.999 s stays 00:59.99 and does not roll over to the
    // next minute. Minutes have no hour to carry into, so 6000 s reads 100:00.00.
    const Case cases[] = {
        {rt::fmt1(2.25), "2.3"},       {rt::fmt1(-2.25), "-2.3"},     {rt::fmt1(0.05), "0.1"},
        {rt::fmt2(3), "3"},            {rt::fmt2(0.1 + 0.2), "0.3"},  {rt::fmt3(1), "1"},
        {rt::pad2(7.9), "07"},         {rt::pad2(12.5), "12"},        {rt::pad2(123), "123"},
        {rt::fmt_time(75.5), "01:15.50"}, {rt::fmt_time(5), "00:05.00"}, {rt::fmt_time(6000), "100:00.00"},
        {rt::fmt_time(59.999), "00:59.99"}, {rt::c_str(rgb(18, 52, 86)), "18,52,86"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::display(c.got), c.want);
}

TEST_F(Helpers, ChoicesAndClamps) {
    EXPECT_EQ(rt::to_num(rt::sel(rt::text(""), rt::num(1), rt::num(2))), 1);
    // Zero and none both count as false and take the third argument.
    EXPECT_EQ(rt::to_num(rt::sel(rt::num(0), rt::num(1), rt::num(2))), 2);
    EXPECT_EQ(rt::to_num(rt::sel(Value::none(), rt::num(1), rt::num(2))), 2);
    EXPECT_EQ(rt::bool_num(Value::boolean(false)), 0);
    // A negative fraction is still true, so the number is neither truncated to 0 nor required to
    // be positive.
    EXPECT_EQ(rt::bool_num(rt::num(-0.5)), 1);
    EXPECT_EQ(rt::clampf(5, 0, 3), 3);
    EXPECT_EQ(rt::clampf(-1, 0, 3), 0);
    EXPECT_EQ(rt::clampf(2, 0, 3), 2);
    // The low bound wins when the bounds cross; raising 1 to 5 first and capping at 3 afterwards
    // would give 3.
    EXPECT_EQ(rt::clampf(1, 5, 3), 5);  // lo above hi
    EXPECT_EQ(rt::lerpf(2, 4, 0.25), 2.5);
}

TEST_F(Helpers, ColourNumbers) {
    struct Case {
        double got, want;
    };
    // Mixing and tinting work per channel, then clamp and floor: halfway from 0 to 255 is 127.5,
    // stored as 127, and 200 tinted by 2 is 400, stored as 255. c_parse needs three parts ("10,20"
    // gives 0), ignores a fourth, reads a part that is no number as 0, and passes a number Value
    // through.
    const Case cases[] = {
        {rt::c_g(rgb(18, 255, 52)), 255},
        {rt::c_b(rgb(18, 255, 52)), 52},
        {rt::c_r(rgb(300, 0, 0)), 300},  // no mask above 16777215
        {rt::c_b(12.5), 12.5},
        {rt::c_rgb(300, -5, 12.7), rgb(255, 0, 12)},
        {rt::c_mix(0, 16777215, 0.5), rgb(127, 127, 127)},
        {rt::c_mix(rgb(0, 100, 200), rgb(100, 100, 100), 2), rgb(200, 100, 0)},  // extrapolates, clamped
        {rt::c_tint(rgb(128, 128, 128), 1.5), rgb(192, 192, 192)},
        {rt::c_tint(rgb(128, 128, 128), 0.5), rgb(64, 64, 64)},
        {rt::c_tint(rgb(200, 10, 0), 2), rgb(255, 20, 0)},
        {rt::c_parse(rt::text("255,128,0")), rgb(255, 128, 0)},
        {rt::c_parse(rt::text("10,20")), 0},
        {rt::c_parse(rt::text("1,2,3,4")), rgb(1, 2, 3)},
        {rt::c_parse(rt::text(" 4660 ")), 4660},
        {rt::c_parse(rt::num(99)), 99},
        {rt::c_parse(rt::text("a,300,b")), rgb(0, 255, 0)},
    };
    for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// c_rgb's channels against clamping and floor, bit for bit (-0, NaN and the ends of the
// range included), over the edges and random channels.
TEST_F(Helpers, ColourChannelsAreClampedFloors) {
    // NaN fails both comparisons and reaches floor unchanged, and -0.0 is not below 0, so its sign
    // survives as well. Swapping the tests for min and max calls could change either result.
    auto channel = [](double v) { return std::floor(v < 0 ? 0 : v > 255 ? 255 : v); };
    auto reference = [&](double r, double g, double b) { return channel(r) * 65536 + channel(g) * 256 + channel(b); };
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0, -0.0, 0.5, 0.9999999, 1, 1.5, 127.99, 254.999, 255, 255.5, 256, -1, -0.5,
                                  1e300, -1e300, inf, -inf, std::nan("")};
    // The fixed seed makes a failure repeatable. The range reaches well past 0 and 255 on both
    // sides, so clamped and unclamped channels both turn up often.
    std::mt19937 rng(51);
    std::uniform_real_distribution<double> any(-300, 600);
    for (int i = 0; i < 2000; i++) values.push_back(any(rng));
    for (size_t i = 0; i < values.size(); i++) {
        // The strides 7 and 13 share no factor with the 2018 values, so each value serves once as
        // red, once as green and once as blue. For i = 0 the channels are 0, 0.9999999 and 1.5.
        double r = values[i], g = values[(i * 7 + 3) % values.size()], b = values[(i * 13 + 5) % values.size()];
        // Compared as bits because NaN never equals itself as a double, while -0 would wrongly
        // equal 0.
        EXPECT_EQ(std::bit_cast<uint64_t>(rt::c_rgb(r, g, b)), std::bit_cast<uint64_t>(reference(r, g, b)))
            << r << " " << g << " " << b;
    }
}

TEST_F(Helpers, CategoryColours) {
    struct Case {
        const char* kind;
        double r, g, b;
    };
    // "Asm" shows that the lookup is case-sensitive: it gets the same colour as "ink", as does the
    // number passed after the loop.
    const Case cases[] = {
        {"asm", 234, 99, 102},  {"lit", 248, 155, 56},  {"bind", 219, 177, 56}, {"ctl", 88, 178, 113},
        {"call", 80, 142, 223}, {"func", 114, 105, 208}, {"mod", 177, 105, 212}, {"ink", 123, 134, 151},
        {"Asm", 123, 134, 151},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::ds_col(c.kind), rgb(c.r, c.g, c.b)) << c.kind;
    EXPECT_EQ(rt::ds_col(rt::num(1)), rgb(123, 134, 151));
}

TEST_F(Helpers, KindAndFileLookups) {
    struct Icon {
        const char* in;
        const char* kind_icon;
        const char* ext_icon;
    };
    // Each name goes through both lookups, so a row that is only a kind also checks the extension
    // fallback "file", and a row that is only an extension checks the kind fallback "cube".
    // Extensions are case-sensitive: "PNG" is a plain file.
    const Icon icons[] = {
        {"box", "cube", "file"},       {"Box", "cube", "file"},   {"plane", "grid", "file"},
        {"swarm", "dot", "file"},      {"knot", "orbit", "file"}, {"text3d", "text", "file"},
        {"midi", "midi", "midi"},      {"vesk", "cube", "script"}, {"vcut", "cube", "film"},
        {"md", "cube", "file"},        {"PNG", "cube", "file"},   {"png", "cube", "image"},
        {"glb", "cube", "layers"},     {"otf", "cube", "text"},   {"vscene", "cube", "scene"},
        {"image", "image", "file"},    {"flac", "cube", "audio"},
    };
    for (const Icon& c : icons) {
        EXPECT_EQ(rt::kind_icon(c.in), c.kind_icon) << c.in;
        EXPECT_EQ(rt::ext_icon(c.in), c.ext_icon) << c.in;
    }
    EXPECT_EQ(rt::kind_icon(rt::num(3)), "cube");
    EXPECT_EQ(rt::ext_col("jpeg"), rt::theme::file_image);
    EXPECT_EQ(rt::ext_col("vesk"), rt::theme::file_script);
    EXPECT_EQ(rt::ext_col("toml"), rt::theme::file_plain);

    EXPECT_EQ(rt::kind_col("actor"), rt::kind_col("model"));
    EXPECT_EQ(rt::kind_col("midi"), rt::theme::kind_sound);
    // A kind without a colour of its own gets this blend of two theme roles, and so does a Value
    // that is not text.
    double fallback = rt::c_mix(rt::theme::kind_fallback, rt::theme::kind_fallback_mix, 0.35);
    EXPECT_EQ(rt::kind_col("box"), fallback);
    EXPECT_EQ(rt::kind_col(Value::none()), fallback);

    struct Pal {
        double i;
        int slot;
    };
    // The index is floored and wraps at the seven palette slots, so 13 gives 6 and 8 gives 1.
    // Negative indices go to slot 0: -1 does not wrap round to 6.
    for (Pal p : {Pal{3.9, 3}, Pal{-1, 0}, Pal{-6.5, 0}, Pal{13, 6}, Pal{7, 0}, Pal{8, 1}, Pal{0, 0}})
        EXPECT_EQ(rt::c_pal(p.i), rt::theme::palette[p.slot]) << p.i;
}

TEST(Theme, EveryRoleHasAColour) {
    namespace t = rt::theme;
    // The list is kept by hand: a role added to the theme is checked only once it is added here
    // too. A failure names the position in this list.
    const double roles[] = {
        t::background, t::text, t::muted_text, t::separator, t::ui_separator, t::border, t::button,
        t::icon_button, t::icon_button_on, t::field, t::field_hover, t::edit_field, t::focus_outline,
        t::caret, t::slider_track, t::bar_outline, t::thumb, t::thumb_hover, t::combo_box,
        t::combo_box_hover, t::combo_text, t::combo_arrow, t::list_background, t::list_border,
        t::list_hover_row, t::list_current_marker, t::list_row_text, t::list_current_text, t::list_thumb,
        t::kv_label, t::kv_value, t::tile_text_mix, t::card_title_bar,
        t::kind_camera, t::kind_light, t::kind_model, t::kind_spawn, t::kind_trigger, t::kind_sound,
        t::kind_2d, t::kind_empty, t::kind_swarm, t::kind_knot, t::kind_fallback, t::kind_fallback_mix,
        t::palette[0], t::palette[1], t::palette[2], t::palette[3], t::palette[4], t::palette[5], t::palette[6],
        t::file_model, t::file_image, t::file_audio, t::file_midi, t::file_script, t::file_scene,
        t::file_cutscene, t::file_font, t::file_plain,
    };
    for (size_t i = 0; i < std::size(roles); i++) {
        EXPECT_GT(roles[i], 0) << "role " << i;
        EXPECT_LE(roles[i], 16777215) << "role " << i;
        // A fraction would end up in the blue channel, since c_b(12.5) gives 12.5.
        EXPECT_EQ(roles[i], std::floor(roles[i]));
    }
    // the label stays readable on the button face
    double face = rt::c_mix(t::button, 0, 0.35);
    // The average text channel must lie more than 100 above the red channel of the face; the
    // face's green and blue are not looked at.
    EXPECT_GT(rt::c_r(t::text) + rt::c_g(t::text) + rt::c_b(t::text), 3 * (rt::c_r(face) + 100));
}

}  // namespace
