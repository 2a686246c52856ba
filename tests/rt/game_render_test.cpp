/*
 * Checks what game_render draws and in which order, for 3-D and 2-D scenes, and where the subtitle
 * and the message line land. A raster that writes its fills, rounded boxes and texts into the same
 * log as the script hooks and mode HUDs makes the order between them comparable. The tests set
 * store keys, clear the log or the recorded calls so that set-up leaves no entries, render one
 * frame and compare. Order is read from the log, geometry from the recorded calls.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rt/rt_cam_keys.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_render.h"
#include "rt/rt_hud_keys.h"
#include "rt/theme.h"
#include "tests/rt/play_fixture.h"

namespace {

using namespace host;
using namespace rt;
using Log = std::vector<std::string>;

// Fills, rounded boxes and texts go into the one log beside the hooks and the modes'
// rows ("rect 102030", "rrect 445566", "text hello"); lines and spans do not.
class NotingRaster : public RecordingRaster {
public:
    // Formats a colour as six upper-case digits with leading zeros, so 0x102030 gives "102030" and
    // 0 gives "000000". The value must be non-negative and fit an unsigned, because converting any
    // other double is undefined.
    static std::string hex(double c) {
        char b[16];
        std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c));
        return b;
    }
    // Notes the call, then passes it on to RecordingRaster, so that its arguments can still be
    // read back through of(), as the subtitle test does.
    void rect(double x, double y, double w, double h, double colour, double alpha) override {
        PlayTest::note("rect " + hex(colour));
        RecordingRaster::rect(x, y, w, h, colour, alpha);
    }
    void rrect(double x, double y, double w, double h, double r, double colour, double alpha) override {
        PlayTest::note("rrect " + hex(colour));
        RecordingRaster::rrect(x, y, w, h, r, colour, alpha);
    }
    void text(double font, double x, double y, double size, double colour, std::string_view t) override {
        PlayTest::note("text " + std::string(t));
        RecordingRaster::text(font, x, y, size, colour, t);
    }
};

class Render : public PlayTest {
protected:
    NotingRaster noting;
    // Declared after noting because it takes a reference to it: members are built in this order
    // and destroyed in reverse, so the raster outlives its use.
    UseRaster use_noting{noting};
    // The log entry that the subtitle's box leaves, built from the theme so that a new colour
    // there needs no change here.
    const std::string sub = "rrect " + NotingRaster::hex(theme::subtitle_box);

    Render() { sc_set("bg", num(0x102030)); }
    // A scripted node that is drawn by nothing but its hook.
    double scripted(std::string_view script, double vis) {
        double r = node("empty", 0, 0, 0);
        set(r, "scr", script);
        set(r, "vis", vis);
        return r;
    }
};

TEST_F(Render, ThreeDFrameInOrder) {
    scripted("drawer", 1);
    scripted("half", 0.5);  // hidden: the test is strictly above 0.5
    // The overlay scene: one panel.
    nd_use("h");
    sc_new(text("Overlay"), text("2d"));
    set(node("panel", 0, 0, 0), "col", 0x445566);
    nd_use("");
    put(keys::game_hud, text("hud.vscene"));
    put("cut_box", 1);
    // The HUD order in the log is game_render's own: fps, brick, orva, story. These flags are set
    // in another order, so the test would notice if drawing followed that instead.
    for (const char* flag : {"sy_on", "ov_on", "bk_on", "fps_on"}) put(flag, 1);
    // A dead agent has no weapon view, so "fps_view_model" is missing from the first log.
    put("fp_dead", 1);
    put(keys::game_t, 3);
    put(keys::game_say_until, 5);
    put(keys::game_say_text, text("hello"));
    put(keys::game_msg, text("note"));
    log().clear();

    game_render(10, 20, 1280, 720);
    EXPECT_EQ(log(), (Log{"rect 102030", "hook draw drawer 0 0 ", "rrect 445566", "rect 000000", "rect 000000",
                          "fps_hud 10 20 1280 720", "brick_hud 10 20 1280 720", "orva_hud 10 20 1280 720",
                          "story_hud 10 20 1280 720", sub, "text hello", "text note"}));
    // Drawing the overlay must leave the main scene's nodes selected, or later node calls would
    // act on the overlay.
    EXPECT_EQ(display(ns()), "");

    // Viewport keys, as cam_viewport writes them.
    std::vector<double> vp;
    for (NumKey k : {keys::vp_x, keys::vp_y, keys::vp_w, keys::vp_h, keys::vp_cx, keys::vp_cy, keys::vp_f})
        vp.push_back(get(k));
    // The centre is the middle of the area: 10 + 1280 / 2 = 650 and 20 + 720 / 2 = 380.
    EXPECT_EQ(vp, (std::vector<double>{10, 20, 1280, 720, 650, 380, 720}));

    // A live agent gets the weapon view before the hooks.
    put("fp_dead", 0);
    log().clear();
    game_render(10, 20, 1280, 720);
    // Stops the test before the indexing below could run past the end of a short log.
    ASSERT_GE(log().size(), 3u);
    EXPECT_EQ(log()[1], "fps_view_model");
    EXPECT_EQ(log()[2], "hook draw drawer 0 0 ");
}

TEST_F(Render, TwoDFrameRunsTheFiredButtonAndLeavesTheWorldOut) {
    sc_set("kind", text("2d"));
    scripted("drawer", 1);
    double button = node("button", 0, 0, 0);
    set(button, "scr", "set:clicked=1");
    // The selection is the button's id, not its row. With hud_key_fire at 1, drawing the button
    // runs its script, which is why the variable is already set when game_render returns.
    put(keys::menu_sel, num_at(button, "id"));
    put(keys::hud_key_fire, 1);
    put("bk_on", 1);
    put("cut_box", 1);
    put(keys::game_hud, text("hud.vscene"));
    put(keys::game_msg, text("note"));
    log().clear();

    game_render(0, 0, 1280, 720);
    EXPECT_EQ(to_num(game_var("clicked")), 1);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "rect 102030");
    EXPECT_EQ(log().back(), "text note");
    // The hook, the brick HUD and the letterbox were all requested above, so their absence shows
    // that a 2-D frame leaves them out.
    for (const std::string& l : log()) {
        EXPECT_EQ(l.find("hook"), std::string::npos) << l;
        EXPECT_EQ(l.find("_hud"), std::string::npos) << l;
        EXPECT_NE(l, "rect 000000") << "no letterbox in 2-D";
    }
}

TEST_F(Render, SubtitleBoxAndMessageLine) {
    struct Case {
        double h;
        const char* speaker;
        double until;
        const char* line;
        bool shown;
        double fs;
    };
    const Case cases[] = {
        {720, "", 4, "hello", true, 18.72},
        {300, "", 4, "hello", true, 11},
        {720, "Ada", 4, "hello", true, 18.72},
        {720, "", 3, "hello", false, 0},  // until must be after game_t
        {720, "", 4, "", false, 0},
    };
    put(keys::game_t, 3);
    for (const Case& c : cases) {
        put(keys::game_say_until, c.until);
        put(keys::game_say_text, text(c.line));
        put(keys::game_say_speaker, text(c.speaker));
        noting.calls.clear();
        game_render(100, 50, 800, c.h);
        std::vector<RasterCall> boxes = noting.of("rrect");
        ASSERT_EQ(boxes.size(), c.shown ? 1u : 0u) << c.h << c.speaker;
        if (!c.shown) continue;
        // The size follows the height but never goes below 11: 720 gives 18.72, while 300 would
        // give 7.8 and is raised to 11.
        double fs = std::max(11.0, 0.026 * c.h);
        EXPECT_NEAR(fs, c.fs, 1e-12);
        std::string prefix = *c.speaker ? std::string(c.speaker) + ": " : "";
        double pw = prefix.empty() ? 0 : noting.font_width(0, fs, prefix), tw = noting.font_width(0, fs, "hello");
        // The box holds prefix and line with 20 of padding at each side and is centred in the 800
        // wide area. Its top lies at 82% of the height.
        double bw = tw + 40 + pw, bx = 100 + (800 - bw) * 0.5, by = 50 + 0.82 * c.h;
        EXPECT_EQ(boxes[0].args,
                  (std::vector<double>{bx, by, bw, fs + 18, 6, theme::subtitle_box, 0.8}));
        if (c.h == 720) {  // the worked numbers: box top at y + 590.4, 36.72 high
            EXPECT_NEAR(boxes[0].args[1], 50 + 590.4, 1e-9);
            EXPECT_NEAR(boxes[0].args[3], 36.72, 1e-9);
        }
        std::vector<RasterCall> texts = noting.of("text");
        std::vector<RasterCall> want;
        // The speaker's prefix is a text of its own, and the line starts after its measured width.
        // Without a speaker pw is 0 and one text is drawn.
        if (!prefix.empty()) want.push_back({"text", {0, bx + 20, by + 9, fs, theme::subtitle_text}, prefix});
        want.push_back({"text", {0, bx + 20 + pw, by + 9, fs, theme::subtitle_text}, "hello"});
        EXPECT_EQ(texts, want) << c.h << c.speaker;
    }

    put(keys::game_say_text, text(""));
    put(keys::game_msg, text("Scene not found: x"));
    noting.calls.clear();
    // With no subtitle text, the message is the one text left. It starts 12 in from the left edge
    // (100 + 12) and 24 above the bottom (50 + 600 - 24 = 626).
    game_render(100, 50, 800, 600);
    EXPECT_EQ(noting.of("text"),
              (std::vector<RasterCall>{{"text", {0, 112, 626, 12, theme::game_message}, "Scene not found: x"}}));
}

}  // namespace
