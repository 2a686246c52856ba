// The overlay drawn into a real canvas with the built-in font and compared with reviewed
// pictures: the intro card, play with power-up chips, a combo and a score popup, and the
// pause screen, over a 640x360 play area.
#include "gfx/font.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "runtime/embedded_files.h"
#include "tests/modes/breakout/brick_fixture.h"
#include "tests/modes/hud_doubles.h"
#include "tests/rt/png_reference.h"

namespace {

using namespace modes;

constexpr double kW = 640, kH = 360;
constexpr const char* kRefs = "tests/modes/breakout/ref/";

class HudPictures : public BrickTest {
protected:
    HudPictures() {
        brick_node(-1.6, 9);
        brick_node(1.6, 9, "t=bomb");
        start("field=-4,4,12;title=First Light");
        rt::put(keys::bk_score, 4250);
        rt::put(keys::bk_hi, 12500);
        rt::put(keys::bk_lives, 3);
        rt::put(keys::bk_state, rt::text("play"));
        rt::put(keys::bk_state_t, 2);
        rt::put(rt::keys::game_t, 0.2);  // the intro hint's blink on
        rt::cam_viewport(0, 0, kW, kH);
        bk_camera(1);
    }
    const gfx::Surface& drawn() {
        rt::g_rect(0, 0, kW, kH, rt::c_rgb(20, 30, 60));
        brick_hud(0, 0, kW, kH);
        return canvas.surface();
    }

    HudCanvas canvas{kW, kH};
};

TEST_F(HudPictures, IntroCard) {
    ASSERT_GE(rt::get(rt::keys::font), 0) << "the built-in face did not load";
    rt::put(keys::bk_state, rt::text("intro"));
    rt::put(keys::bk_state_t, 0.8);
    expect_matches_reference(drawn(), "brick_intro.png", kRefs);
}

TEST_F(HudPictures, PlayWithChipsComboAndPopup) {
    rt::put(keys::bk_t_laser, 3);
    rt::put(keys::bk_t_expand, 9);
    rt::put(keys::bk_barrier, 1);
    rt::put(keys::bk_combo, 4);
    rt::list_push(keys::pp_x, rt::num(0));
    rt::list_push(keys::pp_z, rt::num(9));
    rt::list_push(keys::pp_txt, rt::text("+400"));
    rt::list_push(keys::pp_t, rt::num(0.2));
    rt::list_push(keys::pp_c, rt::num(rt::c_rgb(255, 230, 120)));
    expect_matches_reference(drawn(), "brick_play.png", kRefs);
}

TEST_F(HudPictures, PauseScreen) {
    rt::put(keys::bk_paused, 1);
    expect_matches_reference(drawn(), "brick_pause.png", kRefs);
}

}  // namespace
