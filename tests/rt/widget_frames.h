#pragma once
// Frame scripts for the value widgets: each step is one u_begin ... u_end frame with
// the pointer, the left button, typed text, this frame's key presses, Shift and the
// wheel given through the input seam.
#include <functional>
#include <set>
#include <string>

#include "tests/rt/rt_fixture.h"

struct Step {
    double x = 0, y = 0;
    bool down = false;
    std::string typed{};
    std::set<std::string> keys{};
    bool shift = false;
    double wheel = 0;
    double dt = 1;  // seconds since the previous frame; below 0.4 pairs clicks
};

class FrameScript : public RtTest {
protected:
    double t = 10;

    // Runs one frame: input set, u_begin, the widget calls, u_end.
    void frame(const Step& s, const std::function<void()>& widgets) {
        input.typed += s.typed;
        input.pressed = s.keys;
        input.held.clear();
        if (s.shift) input.held.insert("lshift");
        input.wheel = s.wheel;
        begin(s.x, s.y, s.down, t += s.dt);
        raster.calls.clear();
        widgets();
        rt::u_end();
    }
    std::string focus() { return rt::display(rt::get_value(rt::keys::focus)); }
    std::string active() { return rt::display(rt::get_value(rt::keys::active)); }
    // The texts drawn in the last frame.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const host::RasterCall& c : raster.of("text")) out.push_back(c.text);
        return out;
    }
};
