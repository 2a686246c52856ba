// The overlay drawn into a real canvas with the built-in fonts, compared with reviewed
// pictures (VESK_SOURCE=. VESK_UPDATE_REFS=1 build/host/test_modes
// --gtest_filter='OrvaPictures*' rewrites them for review). On this system the title
// shows only its prompt and a level only its overlay: no world, stars or logo.
#include "gfx/font.h"
#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "tests/rt/png_reference.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Draws orva_hud into a 640 by 360 window surface that belongs to the test's own run context, so
// nothing drawn or stored by one test reaches the next one's picture.
class OrvaPictures : public ::testing::Test {
protected:
    runtime::RunContext ctx_;
    // Declared after ctx_ because it takes a reference to it. Both are built before the
    // constructor body, so run_context() there already means this test's context.
    runtime::RunContextScope scope_{ctx_};
    host::ScriptedInput input;
    host::UseInput use_input{input};

    OrvaPictures() {
        kernel::kernel_ensure_init();
        runtime::run_context().rand_state = 0x2545F4914F6CDD1DULL;
        // With no raster double installed, the drawing lands in the window surface allocated
        // below, which is what gets compared.
        rt::set_raster(nullptr);
        gfx::WindowCanvas& c = runtime::run_context().window;
        c.exists = true;
        c.open = 1;
        c.surface.allocate(640, 360);
        runtime::embedded_add_builtin_assets();
        // The CJK face: the score label and the dialog are Chinese.
        rt::put(rt::keys::font.name, gfx::font_load("assets/font.ttf"));
        rt::sc_new(rt::text("Level"), rt::text("3d"));
        // The mode is switched on by hand instead of through orva_enter, so each test sets just
        // the state its picture needs. A fade of 1 is the value at which the fade-in ends.
        rt::put(k::ov_on, 1);
        rt::put(k::ov_fade, 1);
    }
    const gfx::Surface& surface() { return runtime::run_context().window.surface; }
    static void push(std::string_view list, std::initializer_list<double> v) {
        for (double d : v) rt::list_push(list, rt::num(d));
    }
};

TEST_F(OrvaPictures, Title) {
    // A negative handle means the face did not load; stopping here gives a clear message instead
    // of a picture mismatch.
    ASSERT_GE(rt::get(rt::keys::font), 0) << "the built-in face did not load";
    rt::put(k::ov_screen, rt::text("title"));
    rt::put(k::ov_t, 0.3);
    orva_hud(0, 0, 640, 360);
    expect_matches_reference(surface(), "orva_title.png", "tests/modes/orvane/ref/");
}

TEST_F(OrvaPictures, LevelWithANameTagAndADialog) {
    ASSERT_GE(rt::get(rt::keys::font), 0);
    rt::put(k::ov_frame, 3);
    rt::put(k::ov_hp, 70);
    rt::put(k::ov_score, 12);
    rt::put(k::ov_level, rt::text("lvl"));
    rt::Value edges = rt::list_new();
    // Six numbers an edge, the x, y, z of both ends: (-40, 0, -40) to (40, 0, -40) is the first.
    // The four edges close a square of side 80. list_append hands back the list, so its result has
    // to be kept.
    for (double v : {-40, 0, -40, 40, 0, -40, 40, 0, -40, 40, 0, 40, 40, 0, 40, -40, 0, 40, -40, 0, 40, -40, 0, -40})
        edges = rt::list_append(edges, rt::num(v));
    rt::put("ove:lvl", edges);
    rt::Value bounds = rt::list_new();
    // The low corner followed by the high corner, in x, y, z order, around the same square.
    for (double v : {-40, -5, -40, 40, 5, 40}) bounds = rt::list_append(bounds, rt::num(v));
    rt::put(k::ov_bounds, bounds);
    rt::put(k::ov_bx, 10);
    rt::put(k::ov_bz, -5);
    push(k::sn_x, {0});
    push(k::sn_y, {0});
    // The named figure stands at z 60, outside the bounds, which end at 40.
    push(k::sn_z, {60});
    rt::list_push(k::sn_name, rt::text("Ada"));
    // Index 0 picks the single entry pushed to the sn_ lists above.
    rt::put(k::ov_tag_i, 0);
    rt::put(k::ov_dlg, rt::text("出发吧！\nReady?"));
    // A timer of zero or more means a warp is under way, so this picture is taken a tenth of a
    // second into one.
    rt::put(k::ov_warp_t, 0.1);
    orva_hud(0, 0, 640, 360);
    expect_matches_reference(surface(), "orva_level.png", "tests/modes/orvane/ref/");
}

}  // namespace
