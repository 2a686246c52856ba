// The HUD and the cutscene overlay drawn into a real canvas with the built-in font,
// compared with reviewed pictures.
#include "gfx/font.h"
#include "rt/core.h"
#include "rt/rt_cut.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "tests/rt/hud_fixture.h"
#include "tests/rt/png_reference.h"
#include "tests/rt/rt_fixture.h"

using namespace kernel;
using namespace gfx;
using namespace runtime;
using namespace host;

namespace {

using namespace rt;

// Unlike the recording fixture, this one sets up the kernel and a window canvas itself, and the
// tests compare the finished pixels.
class Pictures : public ::testing::Test {
protected:
    ScriptedInput input;  // the clock stands at 0: no blink, the marker's pulse fixed
    UseInput use_input{input};

    // The order matters: the store is cleared before the font handle is put into it, and the
    // built-in assets are added before font_load looks for the face. With no raster set, drawing
    // goes to the 640 x 360 surface.
    Pictures() {
        kernel_ensure_init();
        state_store().clear();
        set_raster(nullptr);
        WindowCanvas& c = run_context().window;
        c = WindowCanvas{};
        c.exists = true;
        c.open = 1;
        c.surface.allocate(640, 360);
        embedded_add_builtin_assets();
        put(keys::font, font_load("assets/fonts/Daemon.otf"));
    }
    // Resets the shared window and store, so the next test does not inherit this canvas or its
    // keys.
    ~Pictures() override {
        run_context().window = WindowCanvas{};
        state_store().clear();
    }
    const Surface& surface() { return run_context().window.surface; }

    // The meaning of a depends on the kind: it is the text size of a label but the current value
    // of a bar.
    static double node(std::string_view kind, double x, double y, double w, double h, double col, double a,
                       std::string_view txt = "", double par = 0) {
        double row = hud_node(kind, x, y, w, h, par);
        nd_set(row, "col", num(col));
        nd_set(row, "a", num(a));
        nd_set(row, "txt", text(txt));
        return row;
    }
};

TEST_F(Pictures, HudFixture) {
    // Stops here with a clear message, since without the face the picture could only fail to
    // match.
    ASSERT_GE(get(keys::font), 0) << "the built-in face did not load";
    sc_new(text("Menu"), text("2d"));
    g_rect(0, 0, 640, 360, 0x1B1B1B);
    double panel = node("panel", 0, 0, 800, 560, 0x16171A, 0.9);
    // Centred on the default 1280 x 720 canvas the panel starts at (240, 80); at the fitted scale
    // of 0.5 it covers 400 x 280 pixels from (120, 40). The children are placed relative to it
    // through pid.
    nd_set(panel, "anc", text("cc"));
    double pid = to_num(nd_id(panel));
    // Both kinds of placeholder appear: the score 1234.9 is floored to 1234, and {$player} becomes
    // "Pobi".
    double label = node("label", 40, 30, 720, 40, 0xF5F5F5, 36, "Score {}  {$player}", pid);
    nd_set(label, "tag", text("score"));
    double boxed = node("button", 40, 120, 300, 64, 0x3BAAEB, 28, "Start", pid);
    nd_set(boxed, "scr", text("goto:scenes/one.vscene"));
    double plain = node("button", 40, 210, 300, 64, 0xAAAAAA, 28, "Options", pid);
    nd_set(plain, "ex", text("style=text"));
    double image = node("image", 420, 120, 300, 200, 0xFFFFFF, 0, "", pid);
    nd_set(image, "src", text("art/missing.png"));
    double bar = node("bar", 40, 440, 720, 28, 0x45C870, 70, "", pid);
    nd_set(bar, "b", num(100));
    put("gv_score", 1234.9);
    put("gs_player", text("Pobi"));
    put(keys::menu_sel.name, nd_id(plain));

    // The window has the canvas's proportions, so the fit is one scale of 0.5 without borders.
    HudFit fit = hud_fit(0, 0, 640, 360);
    EXPECT_EQ(display(hud_draw(-1, fit.ox, fit.oy, fit.s, num(0))), "");
    expect_matches_reference(surface(), "hud_fixture.png");
}

TEST_F(Pictures, DialogFrame) {
    g_rect(0, 0, 640, 360, 0x2A4058);
    // cut_overlay takes no scene or text: what it shows is set through these keys beforehand.
    put(keys::cut_box, 1);
    put(keys::cut_speaker, text("Queen"));
    put(keys::cut_text, text("The river remembers every name that was ever spoken over its water, and so do I."));
    put(keys::cut_dialog_kind, text("say"));
    cut_overlay(0, 0, 640, 360);
    expect_matches_reference(surface(), "cut_dialog.png");
}

TEST_F(Pictures, TitleFrame) {
    g_rect(0, 0, 640, 360, 0x2A4058);
    // Fade and flash are both partly on, so the picture also depends on how they combine. cut_box
    // stays unset here, since the constructor cleared the store.
    put(keys::cut_fade, 0.4);
    put(keys::cut_flash, 0.2);
    put(keys::cut_speaker, text("Narrator"));
    put(keys::cut_text, text("Chapter One"));
    put(keys::cut_dialog_kind, text("title"));
    cut_overlay(0, 0, 640, 360);
    expect_matches_reference(surface(), "cut_title.png");
}

}  // namespace
