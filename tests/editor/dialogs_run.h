#pragma once
// The editor run headless at 1280 x 720 for dialog tests: frames, clicks, double
// clicks, typed values and key bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/app.h"
#include "editor_fixture.h"
#include "gfx/canvas.h"

template <class Base>
class DialogRun : public Base {
protected:
    host::RecordingRaster raster;
    std::optional<host::UseRaster> use_raster;
    editor::EditorRun run;

    DialogRun() : DialogRun(0, 0) {}
    // A width above 0: the frames are drawn with the built-in face into a window canvas
    // of w x h, for pictures compared with reviewed ones.
    DialogRun(uint64_t w, uint64_t h) {
        raster.record = false;
        if (w == 0) use_raster.emplace(raster);
        editor::app_start(run);
        if (w > 0) resize(w, h);
    }
    // The window's new size shows from the next frame on.
    void resize(uint64_t w, uint64_t h) { runtime::run_context().window.surface.allocate(w, h); }
    // The window's rows y to y + h, a copy.
    gfx::Surface rows(double y, double h) {
        const gfx::Surface& s = runtime::run_context().window.surface;
        gfx::Surface out;
        uint64_t top = static_cast<uint64_t>(y), n = static_cast<uint64_t>(h);
        out.allocate(s.width, n);
        for (uint64_t r = 0; r < n && top + r < s.height; r++)
            for (uint64_t x = 0; x < s.width; x++) out.pixels.data()[r * out.stride + x] = s.pixels.data()[(top + r) * s.stride + x];
        return out;
    }
    void frame() {
        this->input.clock += 0.016;
        editor::app_frame(run);
    }
    void move(double x, double y) {
        this->input.x = x;
        this->input.y = y;
        frame();
    }
    void press(double x, double y) {
        move(x, y);
        this->input.buttons[0] = true;
        frame();
        this->input.buttons[0] = false;
    }
    void click(double x, double y) {
        press(x, y);
        frame();
    }
    // A frame with the named key down, then one without.
    void keys(std::string_view name) {
        this->input.pressed.emplace(name);
        frame();
        this->input.pressed.clear();
        frame();
    }
    // A drag-value field typed into: a double click, the text, Enter (which the
    // toolkit's fields read from the input source).
    void type_value(double x, double y, std::string_view value) {
        click(x, y);
        click(x, y);
        this->input.typed = std::string(16, '\b') + std::string(value);  // clear the seed first
        frame();
        this->input.pressed.insert("enter");
        frame();
        this->input.pressed.clear();
        frame();
    }
};
