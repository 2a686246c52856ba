// The page HUD drawn into a real canvas with the built-in font and compared with
// reviewed pictures: the intro card, play (petals, eggs, fruit panel, a popup), the
// clear texts, the oops veil and the pause screen, over a 640x360 play area.
#include "gfx/font.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "runtime/embedded_files.h"
#include "tests/modes/hud_doubles.h"
#include "tests/modes/platformer/story_fixture.h"
#include "tests/rt/png_reference.h"

namespace {

using namespace modes;
namespace k = modes::keys;

constexpr double kW = 640, kH = 360;
constexpr const char* kRefs = "tests/modes/platformer/ref/";

class StoryHudPictures : public StoryTest {
protected:
    StoryHudPictures() {
        node("player", 0, 0);
        play("title=Sunny Hill;page=2;goal=12;lucky=melon");
        rt::put(k::sy_petals, 5);
        rt::put(k::sy_eggs, 2);
        rt::put(k::sy_fruits, 7);
        rt::put(rt::keys::game_t, 0.3);
        rt::cam_viewport(0, 0, kW, kH);
        sy_camera(1);
    }
    const gfx::Surface& drawn() {
        rt::g_rect(0, 0, kW, kH, rt::c_rgb(150, 210, 250));
        story_hud(0, 0, kW, kH);
        return canvas.surface();
    }

    HudCanvas canvas{kW, kH};
};

TEST_F(StoryHudPictures, IntroCard) {
    ASSERT_GE(rt::get(rt::keys::font), 0) << "the built-in face did not load";
    rt::put(k::sy_state, rt::text("intro"));
    rt::put(k::sy_state_t, 0.3);
    expect_matches_reference(drawn(), "story_intro.png", kRefs);
}

TEST_F(StoryHudPictures, PlayWithAPopup) {
    sy_popup(2.4, -0.5, "Lucky! +3", rt::c_rgb(255, 170, 60));
    rt::list_set(k::pp_t, 0, rt::num(0.3));
    expect_matches_reference(drawn(), "story_play.png", kRefs);
}

TEST_F(StoryHudPictures, Clear) {
    rt::put(k::sy_state, rt::text("clear"));
    rt::put(k::sy_state_t, 0.2);
    expect_matches_reference(drawn(), "story_clear.png", kRefs);
}

TEST_F(StoryHudPictures, Oops) {
    rt::put(k::sy_state, rt::text("oops"));
    rt::put(k::sy_state_t, 1);
    rt::put(k::sy_petals, 0);
    expect_matches_reference(drawn(), "story_oops.png", kRefs);
}

TEST_F(StoryHudPictures, Pause) {
    rt::put(k::sy_paused, 1);
    expect_matches_reference(drawn(), "story_pause.png", kRefs);
}

}  // namespace
