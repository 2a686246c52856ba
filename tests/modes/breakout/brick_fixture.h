#pragma once
// An empty scene in a fresh run context with the recording platform, and builders for
// the bricks, balls and store values the breakout rules read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "kernel/kernel_init.h"
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "tests/modes/mode_fixture.h"

class BrickTest : public ModeTest {
protected:
    BrickTest() {
        kernel::kernel_ensure_init();
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
    }

    // A node tagged "brick" (or the tag given) centred at (x, z) with half extents.
    static double brick_node(double x, double z, std::string_view options = "", double hw = 0.8, double hd = 0.4,
                             std::string_view tag = "brick", std::string_view kind = "box") {
        double row = rt::nd_add(rt::text(kind), rt::text("B"), 0);
        const double v[6] = {x, -0.4, z, hw, 0.4, hd};
        const std::string_view c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], rt::num(v[i]));
        rt::nd_set(row, "tag", rt::text(tag));
        rt::nd_set(row, "ex", rt::text(options));
        rt::nd_set(row, "col", rt::num(0x336699));
        return row;
    }
    // A started stage from the scene built so far, with no ball in play.
    void start(std::string_view scene_options = "") {
        rt::sc_set("ex", rt::text(scene_options));
        modes::brick_enter();
        modes::bk_ball_del(0);
        plat.calls.clear();
    }
    // A free ball at (x, z) moving with (vx, vz).
    static double ball(double x, double z, double vx, double vz) {
        modes::bk_add_ball(x, z, vx, vz);
        return rt::list_len(modes::keys::bl_x) - 1;
    }

    // A standing brick appended to the brick lists as the stage start would push it.
    static double add_brick(double x, double z, double t = 0, double hp = 1, double hw = 0.8, double hd = 0.4) {
        const std::pair<std::string_view, double> fields[] = {
            {modes::keys::bk_x, x},  {modes::keys::bk_x0, x},   {modes::keys::bk_z, z},    {modes::keys::bk_hw, hw},   {modes::keys::bk_hd, hd},
            {modes::keys::bk_hh, 0.4}, {modes::keys::bk_hp, hp}, {modes::keys::bk_hp0, hp}, {modes::keys::bk_t, t},    {modes::keys::bk_c, 0x808080},
            {modes::keys::bk_alive, 1}, {modes::keys::bk_fl, 0}, {modes::keys::bk_die, 0},  {modes::keys::bk_drop, -1}, {modes::keys::bk_slide, 0},
            {modes::keys::bk_row, 0}};
        for (auto [k, v] : fields) rt::list_push(k, rt::num(v));
        return rt::list_len(modes::keys::bk_x) - 1;
    }
    // The sounds of the breakout table, playable through the platform.
    void with_audio() { with_sounds("bk_sfx_", modes::keys::bk_sfx_loaded, modes::bk_sfx_names()); }
};
