#pragma once
// A running game in a fresh store: an empty 3-D scene, a recording platform, scripted
// input, and every script hook call and mode hook call noted in one ordered log.
#include <initializer_list>
#include <string>
#include <vector>

#include "host/mode_recorder.h"
#include "host/plat_fakes.h"
#include "rt/rt_game_script.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "runtime/run_context.h"
#include "tests/rt/rt_fixture.h"

class PlayTest : public RtTest {
public:
    // Platform calls named here go into the log too (by name, without arguments).
    class NotingPlatform : public host::RecordingPlatform {
    public:
        std::vector<rt::PlatOp> noted;
        runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override {
            for (rt::PlatOp n : noted)
                if (n == op) note(rt::plat_op_name(op));
            return host::RecordingPlatform::call(op, args);
        }
    };
    NotingPlatform plat;
    host::UsePlatform use_plat{plat};

    host::RecordingModes modes{log()};

    PlayTest() {
        log().clear();
        rt::set_user_script(note_hook);
        rt::sc_new(rt::text("Test"), rt::text("3d"));
    }
    ~PlayTest() override {
        rt::set_user_script(nullptr);
    }

    // "hook script row dt arg", as the recording modes note their calls.
    static runtime::Value note_hook(const runtime::Value& script, const runtime::Value& hook, double row, double dt, const runtime::Value& arg) {
        note("hook", {hook, script, rt::num(row), rt::num(dt), arg});
        return rt::num(0);
    }
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void note(std::string_view op, std::initializer_list<runtime::Value> args = {}) {
        std::string line(op);
        for (const runtime::Value& a : args) {
            line += ' ';
            rt::display(line, a);
        }
        log().push_back(std::move(line));
    }

    // A key that went down in this frame.
    void press(std::string_view key) { input.pressed.emplace(key); }

    // A node of the running scene with its kind's defaults, placed and sized.
    double node(std::string_view kind, double x, double y, double z, double sx = 1, double sy = 1, double sz = 1) {
        double row = rt::nd_add(rt::text(kind), rt::text(kind), 0);
        set(row, "px", x);
        set(row, "py", y);
        set(row, "pz", z);
        set(row, "sx", sx);
        set(row, "sy", sy);
        set(row, "sz", sz);
        return row;
    }
    static void set(double row, std::string_view col, double v) { rt::nd_set(row, col, rt::num(v)); }
    static void set(double row, std::string_view col, std::string_view v) { rt::nd_set(row, col, rt::text(v)); }
    static double num_at(double row, std::string_view col) { return rt::to_num(rt::nd_get(row, col)); }
};
