// The HUD and the status screen drawn into a recording raster, the view model's
// camera-frame point, and what the world hook and the view model hand to a platform
// that draws 3-D.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/rt_cam.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;
using host::RasterCall;

// Draws the HUD into a recording raster and picks the resulting calls out by colour, position or
// text. The constructor enters a mission with two objectives; each test then sets store keys and
// calls draw(), which clears the recorder first so that the checks see a single frame. Since
// fps_hud takes its state from the store, no mission update runs between draws. The last test
// leaves the HUD and checks how fps_vm_point follows the camera.
class Hud : public FpsTest {
protected:
    Hud() {
        player(0, 0);
        rt::sc_set("ex", rt::text("obj=kill_all,exit"));
        fps_enter();
        // Cleared after fps_enter, so that nothing entering leaves in these two timers reaches the
        // frames under test.
        rt::put(keys::fp_intro_t, 0);
        rt::put(keys::fp_switch_t, 0);
    }
    void draw(double w = 800, double h = 600) {
        ras.calls.clear();
        fps_hud(0, 0, w, h);
    }
    // Keeps the discs with both this colour and an alpha of 0.95, which is what marks a segment as
    // lit.
    std::vector<RasterCall> discs_lit(double colour) const {
        std::vector<RasterCall> out;
        for (const RasterCall& c : ras.of("disc"))
            if (c.args[3] == colour && c.args[4] == 0.95) out.push_back(c);
        return out;
    }
    bool has_text(std::string_view t) const {
        for (const RasterCall& c : ras.of("text"))
            if (c.text == t) return true;
        return false;
    }
};

TEST_F(Hud, GaugesShowWhenHurtOrLow) {
    const struct {
        double hp, show_t, armour;
        size_t health_lit, armour_lit;
        bool shown;
    } cases[] = {
        {35, 0, 0, 0, 0, false}, {34.9, 0, 0, 11, 0, true}, {50, 1, 100, 11, 22, true}, {100, 1, 0, 22, 0, true},
    };
    for (const auto& c : cases) {
        rt::put(keys::fp_hp, c.hp);
        rt::put(keys::fp_show_t, c.show_t);
        rt::put(keys::fp_armor, c.armour);
        draw();
        // Two gauges of 22 segments appear together, even with no armour. The low-health limit is
        // strict: 35 hides them and 34.9 shows them.
        EXPECT_EQ(ras.of("disc").size(), c.shown ? 44u : 0u) << c.hp;
        // This row checks visibility only; its lit segments are counted after the loop.
        if (c.hp == 34.9) continue;
        // Segment i sits at (i + 0.5) / 22 and is lit up to the health fraction. At 50 health
        // segment 10 is at 0.477 and lit, segment 11 at 0.523 is not, which makes 11.
        EXPECT_EQ(discs_lit(rt::c_rgb(235, 70, 50)).size(), c.health_lit) << c.hp;
        EXPECT_EQ(discs_lit(rt::c_rgb(70, 140, 255)).size(), c.armour_lit) << c.hp;
    }
    rt::put(keys::fp_hp, 34.9);
    draw();
    EXPECT_EQ(discs_lit(rt::c_rgb(235, 70, 50)).size(), 8u);  // u = 7.5/22 is the last at or below 0.349
}

TEST_F(Hud, AmmunitionMarksAndTexts) {
    const double lit = rt::c_rgb(235, 200, 90), dim = rt::c_rgb(60, 50, 30);
    auto marks = [&](double colour) {
        std::vector<std::vector<double>> out;
        for (const RasterCall& c : ras.of("rect"))
            if (c.args[4] == colour) out.push_back({c.args[0], c.args[1]});
        return out;
    };
    rt::put("fp_mag1", 3);
    draw();
    // Marks run leftwards from 40 inside the right edge in steps of 7. Three lit and four dim make
    // up the magazine of 7.
    EXPECT_EQ(marks(lit), (std::vector<std::vector<double>>{{760, 540}, {753, 540}, {746, 540}}));
    EXPECT_EQ(marks(dim).size(), 4u);
    EXPECT_TRUE(has_text("21"));

    fps_give(2, 30);
    rt::put(keys::fp_w, 2);
    draw();
    auto all = marks(lit);
    ASSERT_EQ(all.size(), 30u);
    // A row holds 15 marks, so index 15 starts again at x 760.
    EXPECT_EQ(all[15], (std::vector<double>{760, 522}));  // the second row 18 higher

    const struct {
        double mag, res, reload;
        const char* shown;
        const char* hidden;
    } texts[] = {
        {0, 0, 0, "NO AMMO", "RELOADING"}, {0, 1, 0, nullptr, "NO AMMO"}, {0, 0, 0.5, "RELOADING", "NO AMMO"},
    };
    // A reload in progress takes the place of the empty warning, and a single round in reserve is
    // enough to silence it.
    for (const auto& t : texts) {
        rt::put("fp_mag2", t.mag);
        rt::put("fp_res2", t.res);
        rt::put(keys::fp_reload, t.reload);
        draw();
        if (t.shown) {
            EXPECT_TRUE(has_text(t.shown));
        }
        EXPECT_FALSE(has_text(t.hidden));
    }
    rt::put(keys::fp_w, 0);
    rt::put(keys::fp_switch_t, 1.5);
    draw();
    EXPECT_TRUE(marks(lit).empty());
    EXPECT_TRUE(has_text("Slappers"));
}

TEST_F(Hud, DeathTintAndFailureText) {
    rt::put(keys::fp_hurt_t, 0.35);
    rt::put(keys::fp_dead, 1);
    // Paused as well as dead, so the checks below also show which of the two screens wins.
    rt::put(keys::fp_paused, 1);
    const struct {
        double dead_t, alpha;
        bool text;
    } cases[] = {{1.0, 0.3, false}, {1.3, 0.39, true}, {3, 0.6, true}};
    // The death tint is 0.3 times fp_dead_t, capped at 0.6: 1.3 gives 0.39, and 3 would give 0.9
    // but stops at the cap. The failure text is absent at 1.0 and present by 1.3.
    for (const auto& c : cases) {
        rt::put(keys::fp_dead_t, c.dead_t);
        draw();
        auto rects = ras.of("rect");
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_NEAR(rects[0].args[5], 0.315, 1e-12);  // the hurt flash first
        EXPECT_EQ(rects[1].args[4], rt::c_rgb(120, 0, 0));
        EXPECT_NEAR(rects[1].args[5], c.alpha, 1e-12);
        EXPECT_EQ(has_text("MISSION FAILED"), c.text);
        EXPECT_EQ(ras.of("text").size(), c.text ? 1u : 0u);  // no status screen while dead
    }
    rt::put("fps_on", 0);
    draw();
    EXPECT_TRUE(ras.drawing().empty());
}

TEST_F(Hud, StatusScreen) {
    // Finds the panel by its fill colour and returns its x, y, width and height, or an empty
    // vector if it was not drawn.
    auto panel = [&](double w, double h) {
        draw(w, h);
        for (const RasterCall& c : ras.of("rrect"))
            if (c.args[5] == rt::c_rgb(150, 175, 120)) return std::vector<double>{c.args[0], c.args[1], c.args[2], c.args[3]};
        return std::vector<double>{};
    };
    rt::put(keys::fp_paused, 1);
    // The full 560 by 380 panel is centred: (800 - 560) / 2 = 120 and (600 - 380) / 2 = 110. In
    // the smaller window it shrinks to leave a margin of 20 on each side.
    EXPECT_EQ(panel(800, 600), (std::vector<double>{120, 110, 560, 380}));
    EXPECT_EQ(panel(500, 300), (std::vector<double>{20, 20, 460, 260}));

    rt::put(keys::gv_difficulty, 0);
    rt::put(keys::fp_start, 10);
    // 19.7 - 10 is 9.7 seconds, cut down to 0:09, whereas health 99.5 is rounded up to 100.
    rt::put(rt::keys::game_t.name, 19.7);
    rt::put(keys::fp_hp, 99.5);
    rt::put(keys::fp_kills, 1);
    rt::list_set("fp_objdone", 1, rt::num(1));  // "exit" never shows done
    draw();
    EXPECT_TRUE(has_text("Time 0:09    Kills 1    Health 100    Armour 0"));
    EXPECT_TRUE(has_text("a.  Eliminate all hostiles (0 left)"));
    EXPECT_TRUE(has_text("b.  Reach the extraction point"));
    EXPECT_TRUE(has_text("Stage  /  Agent"));
    int complete = 0, incomplete = 0;
    for (const RasterCall& c : ras.of("text")) complete += c.text == "COMPLETE", incomplete += c.text == "INCOMPLETE";
    EXPECT_EQ(complete, 0);
    // kill_all reads "0 left" yet counts as incomplete, because the screen goes by fp_objdone and
    // no objectives tick has set it.
    EXPECT_EQ(incomplete, 2);
    // 3600 seconds after the start: minutes run on past 59 with no hours field.
    rt::put(rt::keys::game_t.name, 3610);
    rt::sc_set("name", rt::text(""));
    draw();
    EXPECT_TRUE(has_text("  /  Agent"));
    EXPECT_TRUE(has_text("Time 60:00    Kills 1    Health 100    Armour 0"));
}

TEST_F(Hud, ViewModelPoint) {
    // No camera set yet: right (1, 0, 0), up (0, -1, 0), forward (0, 0, 1).
    Vec3 p = fps_vm_point(0.3, -0.27, 0.86);
    EXPECT_NEAR(p.x, 0.3, 1e-12);
    EXPECT_NEAR(p.y, 0.27, 1e-12);
    EXPECT_NEAR(p.z, 0.86, 1e-12);
    rt::cam_set(1, 2, 3, 3.14159265358979 / 2, 0, 0.3);
    p = fps_vm_point(1, 0, 2);  // facing +x: right is -z
    // Two forward along +x from x = 1 gives 3, and one to the right along -z from z = 3 gives 2.
    EXPECT_NEAR(p.x, 3, 1e-9);
    EXPECT_NEAR(p.z, 2, 1e-9);
}

}  // namespace
