#pragma once
// A shooter mission over a small built scene: the world fixture plus the player,
// doors, pickups and consoles, scripted input, a recording platform and raster.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/rt_doubles.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "tests/modes/shooter/world_fixture.h"

// The fixture project's files (tests/editor/play_fixture/shooter), read from the source tree
// and served as built-in files under `root` + "/".
inline void add_shooter_project(std::string_view root) {
    const char* source = std::getenv("VESK_SOURCE");
    std::string from = std::string(source ? source : ".") + "/tests/editor/play_fixture/shooter/";
    for (const char* f : {"veskdev.toml", "scenes/menu.vscene", "scenes/stage.vscene", "scenes/complete.vscene",
                          "scenes/failed.vscene"}) {
        std::ifstream in(from + f, std::ios::binary);
        EXPECT_TRUE(in.good()) << from << f;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        runtime::embedded_add_owned(std::string(root) + "/" + f, std::move(bytes));
    }
}

class FpsTest : public WorldTest {
protected:
    // Every mission starts from the same random sequence, whatever ran before.
    FpsTest() { reseed(); }

    // The player actor standing at (x, 0, z), 1.8 tall (half extent 0.9).
    static double player(double x, double z, double ry = 0) {
        double row = guard(x, z, ry, "", "player");
        rt::nd_set(row, "sy", rt::num(0.9));
        return row;
    }
    static double pickup(double x, double z, std::string_view options) {
        double row = rt::nd_add(rt::text("box"), rt::text("P"), 0);
        rt::nd_set(row, "px", rt::num(x));
        rt::nd_set(row, "pz", rt::num(z));
        rt::nd_set(row, "tag", rt::text("pickup"));
        rt::nd_set(row, "ex", rt::text(options));
        rt::nd_set(row, "vis", rt::num(1));
        return row;
    }
    static double with_options(double row, std::string_view options) {
        rt::nd_set(row, "ex", rt::text(options));
        return row;
    }
    static double n(std::string_view key, double dflt = 0) { return rt::get(key, dflt); }
    static std::string str(std::string_view key) { return rt::display(rt::get_value(key, rt::empty_text())); }
    static double col(double row, std::string_view c) { return rt::to_num(rt::nd_get(row, c)); }
    static std::vector<std::string> texts(std::string_view key) {
        std::vector<std::string> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(rt::display(rt::list_get(key, i)));
        return out;
    }
    // The platform operations asked for, by name.
    std::vector<std::string> plat_names() const {
        std::vector<std::string> out;
        for (const auto& c : plat.calls) out.push_back(c.name);
        return out;
    }
    int plat_count(std::string_view name) const {
        int k = 0;
        for (const auto& c : plat.calls) k += c.name == name;
        return k;
    }
    // One frame of the mode with these keys pressed this frame.
    void frame(double dt, std::initializer_list<const char*> pressed = {}) {
        in.pressed.clear();
        for (const char* k : pressed) in.pressed.insert(k);
        modes::fps_update(dt);
        in.pressed.clear();
    }

    host::RecordingPlatform plat;
    host::UsePlatform use_plat{plat};
    host::ScriptedInput in;
    host::UseInput use_in{in};
    host::RecordingRaster ras;
    host::UseRaster use_ras{ras};
};
