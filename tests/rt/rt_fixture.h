#pragma once
#include <gtest/gtest.h>

#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/state_store.h"

// A fresh state store, a recording raster with fixed font metrics and scripted input
// with a clock the test moves.
class RtTest : public ::testing::Test {
protected:
    host::RecordingRaster raster;
    host::ScriptedInput input;
    host::UseRaster use_raster{raster};
    host::UseInput use_input{input};

    RtTest() {
        kernel::kernel_ensure_init();
        runtime::state_store().clear();
    }
    ~RtTest() override { runtime::state_store().clear(); }

    // One u_begin with the pointer at (x, y), the left button as given, at time t.
    void begin(double x, double y, bool down, double t) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.clock = t;
        rt::u_begin();
    }
    double key(rt::NumKey k) { return rt::get(k.name, -12345); }
};

inline std::vector<double> args(std::initializer_list<double> a) { return a; }
