#pragma once
// A fresh run context (store and random sequence from its seed) with an empty 3-D
// scene, and builders for the nodes the shooter world reads.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/plat_fakes.h"
#include "kernel/kernel_init.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        kernel::kernel_ensure_init();
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
    }

    // A box node centred at (x, y, z) with half extents (sx, sy, sz).
    static double box(double x, double y, double z, double sx, double sy, double sz, std::string_view tag = "solid",
                      std::string_view kind = "box") {
        double row = rt::nd_add(rt::text(kind), rt::text("B"), 0);
        const double v[6] = {x, y, z, sx, sy, sz};
        const std::string_view c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], rt::num(v[i]));
        rt::nd_set(row, "tag", rt::text(tag));
        rt::nd_set(row, "vis", rt::num(1));
        return row;
    }
    // An actor tagged "guard" standing at (x, 0, z) with heading ry and node options.
    static double guard(double x, double z, double ry = 0, std::string_view options = "",
                        std::string_view tag = "guard") {
        double row = rt::nd_add(rt::text("actor"), rt::text("Guard"), 0);
        rt::nd_set(row, "px", rt::num(x));
        rt::nd_set(row, "py", rt::num(0));
        rt::nd_set(row, "pz", rt::num(z));
        rt::nd_set(row, "ry", rt::num(ry));
        rt::nd_set(row, "tag", rt::text(tag));
        rt::nd_set(row, "ex", rt::text(options));
        rt::nd_set(row, "vis", rt::num(1));
        return row;
    }
    // The list under a key as numbers.
    static std::vector<double> nums(std::string_view key) {
        std::vector<double> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(rt::to_num(rt::list_get(key, i)));
        return out;
    }
    static double rand_next() { return rt::rand01(); }
    // Restarts the random sequence so a test can replay the draws an operation makes.
    void reseed() { ctx_.rand_state = runtime::kRandSeed; }

    runtime::RunContext ctx_;
    runtime::RunContextScope scope_{ctx_};
};

// The recording platform answering that it draws 3-D; calls() lists what was drawn.
class DrawTest : public WorldTest {
protected:
    DrawTest() { plat.answers[rt::PlatOp::has_3d] = runtime::Value::boolean(true); }

    // Each call as its name and numeric arguments (texts as -1 so shapes line up).
    struct Seen {
        rt::PlatOp op;
        std::string name;
        std::vector<double> args;
    };
    std::vector<Seen> calls() const {
        std::vector<Seen> out;
        for (const auto& c : plat.calls) {
            Seen s{c.op, c.name, {}};
            for (const auto& a : c.args) s.args.push_back(a.is_number() ? a.as_number() : -1);
            out.push_back(s);
        }
        return out;
    }
    // The shapes drawn, each with the colour set just before it: colour, then the ten
    // numbers after "box".
    std::vector<std::vector<double>> boxes() const {
        std::vector<std::vector<double>> out;
        double colour = -1;
        for (const Seen& s : calls()) {
            if (s.name == "plat_color") colour = s.args[0];
            if (s.name != "plat_shape") continue;
            std::vector<double> b{colour};
            b.insert(b.end(), s.args.begin() + 1, s.args.end());
            out.push_back(b);
        }
        return out;
    }

    host::RecordingPlatform plat;
    host::UsePlatform use{plat};
};
