#pragma once
// What the game modes' rule tests share: a fresh run context with the recording
// platform, list and store readers, sound handles for the platform to play, and the
// calls it recorded.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/plat_fakes.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

class ModeTest : public ::testing::Test {
protected:
    static double at(std::string_view key, double i) { return rt::to_num(rt::list_get(key, i)); }
    static std::vector<double> nums(std::string_view key) {
        std::vector<double> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(at(key, i));
        return out;
    }
    static std::string text_of(std::string_view key) { return rt::display(rt::get_value(key, rt::text(""))); }

    // Sound output, with a handle under prefix + name for every sound of the mode's
    // table; the loaded flag keeps a stage or page start from loading them again.
    void with_sounds(std::string_view prefix, rt::NumKey loaded, const rt::Value& names) {
        plat.answers[rt::PlatOp::has_audio] = rt::boolean(true);
        rt::put(loaded, 1);
        for (const rt::Value& n : rt::list_items(names)) {
            std::string name = rt::display(n);
            rt::put(std::string(prefix) + name, static_cast<double>(sounds_.size()));
            sounds_.push_back(name);
        }
    }
    struct Sound {
        std::string name;
        double volume, pitch;
    };
    // The sounds played, named through the handles with_sounds gave.
    std::vector<Sound> sounds() const {
        std::vector<Sound> out;
        for (const auto& c : plat.calls)
            if (c.op == rt::PlatOp::sample_play_pitch)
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
