#pragma once
// A fresh run context for each Orvane test: its own store and seeded rand sequence,
// a recording raster with fixed metrics, scripted input and a recording platform
// whose collision answers a flat floor when a test asks for one. Fixture projects are
// small files added to the file table under "ovfix/<name>/".
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/core_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/state_store.h"

namespace orvafix {

// Logs every call; plat_coll_sphere answers a floor at y = floor_y (the level's solid
// below it, y pointing down) when `floor` is set, and the sound queries answer as if
// sound were there when `audio` is set (every sample load gives handle 3).
class FloorPlatform : public host::RecordingPlatform {
public:
    bool floor = false;
    double floor_y = 0;
    bool audio = false;

    runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override {
        runtime::Value out = host::RecordingPlatform::call(op, args);
        if (floor && op == rt::PlatOp::coll_sphere) return sphere(args);
        if (audio && op == rt::PlatOp::has_audio) return runtime::Value::boolean(true);
        if (audio && (op == rt::PlatOp::sample_load || op == rt::PlatOp::music_load)) return rt::num(3);
        if (audio && (op == rt::PlatOp::sample_play || op == rt::PlatOp::sample_play_flat)) return rt::num(7);
        return out;
    }

    // Calls whose name is `name`, as display texts of their arguments joined by " ".
    std::vector<std::string> of(std::string_view name) const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.name != name) continue;
            std::string line;
            for (size_t i = 0; i < c.args.size(); i++) line += (i ? " " : "") + rt::display(c.args[i]);
            out.push_back(line);
        }
        return out;
    }
    size_t count(std::string_view name) const { return of(name).size(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.name);
        return out;
    }

private:
    runtime::Value sphere(std::span<const runtime::Value> a) {
        double x = rt::to_num(a[1]), y = rt::to_num(a[2]), z = rt::to_num(a[3]), r = rt::to_num(a[4]);
        bool touch = y + r > floor_y;
        double items[8] = {x, touch ? floor_y - r : y, z, 0, touch ? -1.0 : 0.0, 0, touch ? 1.0 : 0.0, 0};
        std::vector<runtime::Value> v;
        for (double d : items) v.push_back(rt::num(d));
        return runtime::list_value_new(v.data(), v.size());
    }
};

inline void add_file(const std::string& path, std::string_view content) {
    runtime::embedded_add_owned(path, std::vector<uint8_t>(content.begin(), content.end()));
}

// Adds a fixture project's files under "ovfix/<name>/" once per test program.
struct FixtureFile {
    std::string path, content;
};
inline void add_project(std::string_view name, std::initializer_list<FixtureFile> files) {
    static std::set<std::string, std::less<>> added;
    if (!added.emplace(name).second) return;
    for (const FixtureFile& f : files) add_file("ovfix/" + std::string(name) + "/" + f.path, f.content);
}

}  // namespace orvafix

class OrvaTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 0x2545F4914F6CDD1DULL;

    OrvaTest() {
        kernel::kernel_ensure_init();
        runtime::run_context().rand_state = kSeed;
        rt::sc_new(rt::text("Level"), rt::text("3d"));
    }

    runtime::RunContext ctx_;
    runtime::RunContextScope scope_{ctx_};

public:
    host::RecordingRaster raster;
    host::ScriptedInput input;
    orvafix::FloorPlatform plat;
    host::UseRaster use_raster{raster};
    host::UseInput use_input{input};
    host::UsePlatform use_plat{plat};

    // The running scene's option string.
    void options(std::string_view ex) { rt::sc_set("ex", rt::text(ex)); }
    // Opens the fixture project "ovfix/<name>" (its files added once by the caller).
    void project(std::string_view name) { rt::put(rt::keys::proj_root.name, rt::text("ovfix/" + std::string(name))); }

    static double n(std::string_view key) { return rt::get(key, -12345); }
    static double n(rt::NumKey key) { return rt::get(key.name, -12345); }
    static std::string s(std::string_view key) { return rt::display(rt::get_value(key, rt::text("<unset>"))); }
    static std::string s(rt::TextKey key) { return s(key.name); }
    static std::string s(rt::NumKey key) { return s(key.name); }
    static double len(std::string_view list) { return rt::list_len(list); }
    static double at(std::string_view list, double i) { return rt::to_num(rt::list_get(list, i)); }
    static std::string list_text(std::string_view key) { return s(key); }
    // A list of numbers as the store holds it.
    static runtime::Value nums(std::initializer_list<double> v) {
        std::vector<runtime::Value> items;
        for (double d : v) items.push_back(rt::num(d));
        return runtime::list_value_new(items.data(), items.size());
    }
    static void push(std::string_view list, std::initializer_list<double> v) {
        for (double d : v) rt::list_push(list, rt::num(d));
    }
};
