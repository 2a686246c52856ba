#pragma once
// Test doubles of the compiled half's seams: a raster that records every call (and
// can draw into a canvas of its own), fixed-advance font metrics, and scripted input
// with a settable clock.
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"
#include "rt/input_source.h"
#include "rt/raster.h"

namespace host {

struct RasterCall {
    std::string op;  // "rect", "hline", "line", "clip", "text", "font_width", "fit", ...
    std::vector<double> args;
    std::string text;  // the text of text calls, font_width and fit

    bool operator==(const RasterCall&) const = default;
};

// How test failures show a call.
inline void PrintTo(const RasterCall& c, std::ostream* os) {
    *os << c.op << "(";
    for (double a : c.args) *os << a << " ";
    *os << "\"" << c.text << "\")";
}

class RecordingRaster : public rt::Raster {
public:
    // Fixed metrics: every character advances `advance` × size; a font handle below 0
    // measures 0 and draws nothing, as an unusable handle does.
    double advance = 0.5;
    double width = 1280, height = 720;
    bool record = true;              // false: a null raster (metrics only)
    gfx::WindowCanvas* canvas = nullptr;  // when set, shapes and clips are drawn there too
    std::vector<RasterCall> calls;

    void rect(double x, double y, double w, double h, double colour, double alpha) override;
    void hline(double x, double y, double w, double colour, double alpha) override;
    void vline(double x, double y, double h, double colour, double alpha) override;
    void outline(double x, double y, double w, double h, double colour, double alpha) override;
    void rrect(double x, double y, double w, double h, double radius, double colour, double alpha) override;
    void rrect_outline(double x, double y, double w, double h, double radius, double colour,
                       double alpha) override;
    void line(double x1, double y1, double x2, double y2, double colour, double alpha) override;
    void disc(double cx, double cy, double radius, double colour, double alpha) override;
    void ring(double cx, double cy, double radius, double colour, double alpha) override;
    void clip(double x, double y, double w, double h) override;
    void unclip() override;
    double font_width(double font, double size, std::string_view text) override;
    std::string fit(double font, double size, double width, std::string_view text) override;
    void text(double font, double x, double y, double size, double colour, std::string_view text) override;
    bool image(std::string_view path, double x, double y, double w, double h) override;
    double surface_w() override { return width; }
    double surface_h() override { return height; }

    // The recorded calls of one kind, in order (measurements are left out by default).
    std::vector<RasterCall> of(std::string_view op) const;
    // Drawing calls only: no font_width or fit.
    std::vector<RasterCall> drawing() const;

private:
    void note(std::string_view op, std::initializer_list<double> args, std::string_view text = {});
};

// Puts the raster in place for the lifetime of the object.
class UseRaster {
public:
    explicit UseRaster(rt::Raster& r) { rt::set_raster(&r); }
    ~UseRaster() { rt::set_raster(nullptr); }
};

class ScriptedInput : public rt::InputSource {
public:
    double x = -10000, y = -10000;
    bool buttons[3] = {false, false, false};
    double wheel = 0;
    double clock = 0;
    std::set<std::string> held;         // key names held down
    std::vector<std::string> asked;     // every key_down name, in order
    uint64_t reads = 0;                 // mouse and wheel calls

    double mouse_x() override { reads++; return x; }
    double mouse_y() override { reads++; return y; }
    bool mouse_down(int b) override { reads++; return b >= 0 && b < 3 && buttons[b]; }
    double mouse_scroll() override { reads++; return wheel; }
    bool key_down(std::string_view name) override {
        asked.emplace_back(name);
        return held.count(std::string(name)) > 0;
    }
    double time_now() override { return clock; }

    // Typed text waits in `typed` until polled; `pressed` holds this frame's key
    // presses (the test clears it between frames); text_set arguments are kept.
    std::string typed;
    std::set<std::string> pressed;
    std::vector<std::string> text_sets;
    bool key_pressed(std::string_view name) override { return pressed.count(std::string(name)) > 0; }
    void text_set(std::string_view t) override { text_sets.emplace_back(t); }
    std::string text_poll() override {
        std::string out;
        out.swap(typed);
        return out;
    }
    double take_scroll() override {
        reads++;
        double out = wheel;
        wheel = 0;
        return out;
    }
    bool quiet() override {
        return held.empty() && pressed.empty() && typed.empty() && wheel == 0 && !buttons[0] && !buttons[1] && !buttons[2];
    }
    void forget_typed() override {
        typed.clear();
        pressed.clear();
    }
};

class UseInput {
public:
    explicit UseInput(rt::InputSource& in) { rt::set_input_source(&in); }
    ~UseInput() { rt::set_input_source(nullptr); }
};

}  // namespace host
