// What the shooter hands to the platform's native 3-D batch: the world hook's guards
// and pickup models, and the view model of each weapon, through the recording
// platform.
#include <cmath>

#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_mode.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;
using rt::c_rgb;

class NativeDraw : public FpsTest {
protected:
    // The colours of the boxes handed over, in order.
    std::vector<double> colours() const {
        std::vector<double> out;
        double colour = -1;
        for (const auto& c : plat.calls) {
            // A colour holds for the shapes after it until the next color call, so two shapes
            // under one call give the same entry twice.
            if (c.op == rt::PlatOp::color) colour = c.args[0].as_number();
            if (c.op == rt::PlatOp::shape) out.push_back(colour);
        }
        return out;
    }
};

TEST_F(NativeDraw, PickupModelsByItem) {
    const struct {
        const char* options;
        std::vector<double> boxes;  // the model's colours, then the ground mark
    } cases[] = {
        {"item=pistol", {c_rgb(38, 38, 44), c_rgb(30, 30, 30)}},
        {"item=smg", {c_rgb(38, 38, 44), c_rgb(30, 30, 30), c_rgb(50, 50, 54)}},
        {"", {c_rgb(70, 90, 50), c_rgb(200, 170, 60)}},
        {"item=armor", {c_rgb(40, 70, 140), c_rgb(70, 110, 190)}},
        {"item=keycard", {c_rgb(235, 235, 240), c_rgb(200, 40, 40)}},
        {"item=disk", {c_rgb(30, 30, 60), c_rgb(190, 190, 200)}},
        {"item=plans", {c_rgb(240, 200, 60)}},
        {"item=unarmed", {c_rgb(240, 200, 60)}},
    };
    rt::put("fps_on", 1);
    for (const auto& c : cases) {
        double row = pickup(0, 0, c.options);
        plat.calls.clear();
        fps_world_native();
        std::vector<double> want = c.boxes;
        // The table rows hold the model alone and the mark is added here, so a keycard expects 2 +
        // 1 = 3 boxes.
        want.push_back(c_rgb(70, 60, 20));
        EXPECT_EQ(colours(), want) << c.options;
        EXPECT_EQ(plat_count("plat_blend"), 1) << c.options;
        rt::nd_set(row, "vis", rt::num(0));  // a taken pickup is not drawn
    }
    // The rows are all hidden by now while fps_on is still 1, so with nothing to draw not even the
    // blend call is made.
    plat.calls.clear();
    fps_world_native();
    EXPECT_TRUE(plat.calls.empty());
}

TEST_F(NativeDraw, PickupFloatsOverTheFloor) {
    rt::put("fps_on", 1);
    rt::sc_set("floor", rt::num(2));
    pickup(0, 0, "item=keycard");
    double second = pickup(3, 0, "item=keycard");
    // A wild node height, to show that the drawn height comes from the scene's floor and not from
    // py.
    rt::nd_set(second, "py", rt::num(-50));
    fps_world_native();
    std::vector<double> ys;
    for (const auto& c : plat.calls)
        if (c.op == rt::PlatOp::shape) ys.push_back(c.args[2].as_number());
    // Two keycards of three boxes each, so ys[3] is the first box of the second one.
    ASSERT_EQ(ys.size(), 6u);
    EXPECT_NEAR(ys[0], 2 - 0.35, 1e-12);
    EXPECT_NEAR(ys[3], 2 - 0.35 - 0.06 * std::sin(1.0), 1e-12);
}

TEST_F(NativeDraw, GuardsWhenShownWithTheirFlash) {
    rt::put("fps_on", 1);
    double g = guard(0, 3);
    // Runs once the guard's node exists, because gset below addresses the guard by index and not
    // by its row.
    gd_reset();
    fps_world_native();
    size_t figure = colours().size();
    EXPECT_EQ(figure, 15u);
    plat.calls.clear();
    gset(0, "fl", 0.05);
    fps_world_native();
    EXPECT_GT(colours().size(), figure);  // the flash's boxes
    plat.calls.clear();
    rt::nd_set(g, "vis", rt::num(0));
    fps_world_native();
    EXPECT_TRUE(colours().empty());
    // Now the node is visible and the mode is off, so each condition is seen to stop the drawing
    // by itself.
    rt::put("fps_on", 0);
    rt::nd_set(g, "vis", rt::num(1));
    fps_world_native();
    EXPECT_TRUE(colours().empty());
}

TEST_F(NativeDraw, ViewModelByWeapon) {
    const struct {
        double w;
        size_t boxes;
    } cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 6}, {5, 6}, {-1, 6}};
    rt::put("fps_on", 1);
    for (const auto& c : cases) {
        rt::put(keys::fp_w, c.w);
        rt::put(keys::fp_flash, 0);
        plat.calls.clear();
        fps_draw_view();
        EXPECT_EQ(colours().size(), c.boxes) << c.w;
        EXPECT_EQ(plat_count("plat_3d_flush"), 1) << c.w;
        rt::put(keys::fp_flash, 0.05);
        plat.calls.clear();
        fps_draw_view();
        // Both sides are booleans: weapon 1 must exceed its 5 boxes, while weapon 0 must stay at
        // 4.
        EXPECT_EQ(colours().size() > c.boxes, c.w != 0) << c.w;  // the fists have no flash
    }
    // fps_on is still 1 and the flash is still set from the last case, so fp_dead alone accounts
    // for the empty list.
    rt::put(keys::fp_dead, 1);
    plat.calls.clear();
    fps_draw_view();
    EXPECT_TRUE(plat.calls.empty());
}

TEST_F(NativeDraw, SwitchAndReloadMoveTheAnchor) {
    rt::put("fps_on", 1);
    rt::put(keys::fp_w, 1);
    // Draws afresh and returns the y of the first box, which stands for the whole anchor.
    auto hand_y = [&] {
        plat.calls.clear();
        fps_draw_view();
        for (const auto& c : plat.calls)
            if (c.op == rt::PlatOp::shape) return c.args[2].as_number();
        return 0.0;
    };
    double rest = hand_y();
    rt::put(keys::fp_switch_t, 2);
    EXPECT_NEAR(hand_y() - rest, 0.4, 1e-9);  // 0.4 lower: y grows downward at pitch 0
    rt::put(keys::fp_switch_t, 1.75);
    EXPECT_NEAR(hand_y(), rest, 1e-12);
    // fp_switch_t stays at 1.75, where it adds no drop, so the 0.22 comes from the reload alone.
    rt::put(keys::fp_reload, 0.55);
    EXPECT_NEAR(hand_y() - rest, 0.22, 1e-9);
}

TEST_F(NativeDraw, TheRegistryRowIsTheShooters) {
    const rt::ModeHooks& row = rt::mode_row(rt::Mode::fps);
    EXPECT_EQ(row.enter, &fps_enter);
    EXPECT_EQ(row.update, &fps_update);
    EXPECT_EQ(row.view_model, &fps_draw_view);
    EXPECT_EQ(row.hud, &fps_hud);
    EXPECT_EQ(row.world_native, &fps_world_native);
    EXPECT_EQ(row.ready_to_exit, &fps_ready_to_exit);
    rt::put("fps_on", 1);
    // The failure hook is checked by its effect, the stored reason, and not by its address.
    rt::mode_fail(rt::Mode::fps, rt::text("Mission aborted"));
    EXPECT_EQ(str("gs_fail"), "Mission aborted");
}

}  // namespace
