#pragma once
// A fresh state store per test: the scene model keeps everything in the store.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kernel_init.h"
#include "rt/rt_scene.h"
#include "rt/value.h"
#include "runtime/run_context.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { kernel::kernel_ensure_init(); }
    runtime::RunContext ctx_;
    runtime::RunContextScope scope_{ctx_};
};

inline std::string shown(const runtime::Value& v) { return rt::display(v); }
inline double n_of(const runtime::Value& v) { return rt::to_num(v); }
