#pragma once
// A fresh run context with an empty scene and the recording platform, and builders for
// the bricks, balls and store values the breakout rules read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "host/plat_fakes.h"
#include "kernel/kernel_init.h"
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

class BrickTest : public ::testing::Test {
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
    static double at(std::string_view key, double i) { return rt::to_num(rt::list_get(key, i)); }
    static std::vector<double> nums(std::string_view key) {
        std::vector<double> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(at(key, i));
        return out;
    }
    static std::string text_of(std::string_view key) { return rt::display(rt::get_value(key, rt::text(""))); }

    // The sounds played, as the sample handles given to the sound keys by with_audio.
    void with_audio() {
        plat.answers["plat_has_audio"] = rt::boolean(true);
        rt::put(modes::keys::bk_sfx_loaded, 1);  // the stage start keeps these handles
        rt::Value names = modes::bk_sfx_names();
        for (const rt::Value& n : rt::list_items(names)) {
            std::string name = rt::display(n);
            rt::put("bk_sfx_" + name, static_cast<double>(sounds_.size()));
            sounds_.push_back(name);
        }
    }
    struct Sound {
        std::string name;
        double volume, pitch;
    };
    std::vector<Sound> sounds() const {
        std::vector<Sound> out;
        for (const auto& c : plat.calls)
            if (c.name == "plat_sample_play_pitch")
                out.push_back({sounds_.at(static_cast<size_t>(c.args[0].as_number())), rt::to_num(c.args[1]),
                               rt::to_num(c.args[2])});
        return out;
    }
    std::vector<std::string> sound_names() const {
        std::vector<std::string> out;
        for (const Sound& s : sounds()) out.push_back(s.name);
        return out;
    }
    // The numeric arguments of every call of the named operation.
    std::vector<std::vector<double>> calls_of(std::string_view name) const {
        std::vector<std::vector<double>> out;
        for (const auto& c : plat.calls) {
            if (c.name != name) continue;
            std::vector<double> a;
            for (const auto& v : c.args) a.push_back(rt::to_num(v));
            out.push_back(a);
        }
        return out;
    }
    // Restarts the one random sequence so a test can replay the draws an operation makes.
    void reseed() { ctx_.rand_state = runtime::kRandSeed; }

    runtime::RunContext ctx_;
    runtime::RunContextScope scope_{ctx_};
    host::RecordingPlatform plat;
    host::UsePlatform use{plat};
    std::vector<std::string> sounds_;
};
