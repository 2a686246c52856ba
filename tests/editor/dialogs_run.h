#pragma once
// The editor run headless at 1280 x 720 for dialog tests: frames, clicks, double
// clicks, typed values and key bytes.
#include <string>
#include <string_view>

#include "editor/app.h"
#include "editor_fixture.h"

template <class Base>
class DialogRun : public Base {
protected:
    host::RecordingRaster raster;
    host::UseRaster use_raster{raster};
    editor::EditorRun run;

    DialogRun() {
        raster.record = false;
        editor::app_start(run);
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
    // Key bytes arrive during one frame and act in the next.
    void keys(std::string_view bytes) {
        board::host_serial_feed(std::string(bytes));
        frame();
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
