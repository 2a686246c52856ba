#pragma once
// A fresh run context with an empty scene, the recording platform and scripted input,
// and builders for the page nodes and list values the platformer's rules read.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "tests/modes/mode_fixture.h"

class StoryTest : public ModeTest {
protected:
    StoryTest() {
        kernel::kernel_ensure_init();
        rt::sc_new(rt::text("Meadow"), rt::text("3d"));
    }

    // A node with the tag at (x, y) with half extents (sx, sy) and node options.
    static double node(std::string_view tag, double x, double y, double sx = 1, double sy = 1,
                       std::string_view options = "", double z = 0, double colour = 0x88cc88) {
        double row = rt::nd_add(rt::text("box"), rt::text("N"), 0);
        const double v[5] = {x, y, z, sx, sy};
        const std::string_view c[5] = {"px", "py", "pz", "sx", "sy"};
        for (int i = 0; i < 5; i++) rt::nd_set(row, c[i], rt::num(v[i]));
        rt::nd_set(row, "tag", rt::text(tag));
        rt::nd_set(row, "ex", rt::text(options));
        rt::nd_set(row, "col", rt::num(colour));
        return row;
    }
    // A started page from the scene built so far, its start calls forgotten.
    void start(std::string_view scene_options = "") {
        rt::sc_set("ex", rt::text(scene_options));
        modes::story_enter();
        plat.calls.clear();
    }
    // A page in play: the intro passed.
    void play(std::string_view scene_options = "") {
        start(scene_options);
        rt::put(modes::keys::sy_state, rt::text("play"));
    }
    // One hero step with these keys held (presses come from the held edges).
    void step(double dt, std::set<std::string> held = {}) {
        input.held = std::move(held);
        modes::sy_player_step(dt);
    }
    // Steps until the hero stands (at most two seconds of steps).
    void settle() {
        for (int i = 0; i < 60 && !(rt::get(modes::keys::sy_ground) > 0.5); i++) step(0.033);
    }

    // Objects appended as the page start would push them; each answers its index.
    static double fruit(double x, double y, double kind) {
        for (auto [key, v] : {std::pair{modes::keys::fr_x, x}, {modes::keys::fr_y, y}, {modes::keys::fr_k, kind},
                              {modes::keys::fr_ph, 0.0}, {modes::keys::fr_on, 1.0}})
            rt::list_push(key, rt::num(v));
        return rt::list_len(modes::keys::fr_x) - 1;
    }
    static double enemy(double x, double y, double kind, double vx = 1.6) {
        namespace k = modes::keys;
        for (auto [key, v] : {std::pair{k::en_x, x}, {k::en_y, y}, {k::en_vx, vx}, {k::en_vy, 0.0}, {k::en_k, kind},
                              {k::en_x0, x}, {k::en_y0, y}, {k::en_on, 1.0}, {k::en_t, 0.0}})
            rt::list_push(key, rt::num(v));
        return rt::list_len(k::en_x) - 1;
    }
    static double solid(double x, double y, double hw, double hh, double kind, double charge = 3) {
        namespace k = modes::keys;
        for (auto [key, v] : {std::pair{k::sd_x, x}, {k::sd_y, y}, {k::sd_hw, hw}, {k::sd_hh, hh}, {k::sd_k, kind},
                              {k::sd_n, 0.0}, {k::sd_bump, 0.0}, {k::sd_charge, charge}})
            rt::list_push(key, rt::num(v));
        return rt::list_len(k::sd_x) - 1;
    }

    static std::vector<std::string> list_texts(std::string_view key) {
        std::vector<std::string> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(rt::display(rt::list_get(key, i)));
        return out;
    }
    static double num(rt::NumKey k) { return rt::get(k); }
    static std::string state() { return text_of(modes::keys::sy_state.name); }

    // The sounds of the page's table, playable through the platform.
    void with_audio() { with_sounds("sy_sfx_", modes::keys::sy_sfx_loaded, modes::sy_sfx_names()); }

    host::ScriptedInput input;
    host::UseInput use_input{input};
};
