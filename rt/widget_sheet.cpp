#include "rt/widget_sheet.h"

#include <string>

#include "gfx/font.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "rt/widget_edit.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace rt {

namespace {

// No keys, no typing, a still clock: the sheet is the same on every machine.
class StillInput final : public InputSource {
public:
    double mouse_x() override { return -10000; }
    double mouse_y() override { return -10000; }
    bool mouse_down(int) override { return false; }
    double mouse_scroll() override { return 0; }
    bool key_down(std::string_view) override { return false; }
    double time_now() override { return 0.25; }
};

// The pointer of one widget's frame: where it is, whether the left button is held and
// whether it went down in this frame.
void pointer(double x, double y, bool down = false, bool pressed = false) {
    put(keys::mx, x);
    put(keys::my, y);
    put(keys::md, down ? 1 : 0);
    put(keys::mp, pressed ? 1 : 0);
    put(keys::scroll, 0);
}

Value list_of(std::initializer_list<const char*> items) {
    Value list = list_new();
    for (const char* t : items) list = list_append(list, text(t));
    return list;
}

void label(double x, double y, std::string_view t) { g_text(x, y, 11, theme::muted_text, t); }

// Every icon at one size, `per_row` to a row of cells `cell` pixels square.
double icon_rows(double y, double size, double cell, int per_row) {
    auto names = icon_names();
    for (size_t i = 0; i < names.size(); i++) {
        double col = static_cast<double>(i % per_row), row = static_cast<double>(i / per_row);
        icon_draw(names[i], 40 + col * cell + cell * 0.5, y + row * cell + cell * 0.5, size, theme::text);
    }
    double rows = static_cast<double>((names.size() + per_row - 1) / per_row);
    std::string n = std::to_string(static_cast<int>(size));
    label(8, y + cell * 0.5 - 6, n);
    return y + rows * cell + 4;
}

void sliders() {
    label(10, 366, "slider idle, hot, pressed");
    pointer(-100, -100);
    u_hslider("sh_s1", 10, 380, 200, 22, 0.3, 0, 1, theme::accent);
    pointer(60, 415);
    u_hslider("sh_s2", 10, 404, 200, 22, 0.5, 0, 1, theme::sample_green);
    put(keys::active, text("sh_s3"));
    pointer(174, 439, true);
    u_hslider("sh_s3", 10, 428, 200, 22, 0.8, 0, 1, theme::sample_orange);
    put(keys::active, empty_text());
}

void fields() {
    label(10, 456, "drag-value idle, hot, editing");
    pointer(-100, -100);
    u_dragval("sh_d1", 10, 470, 64, 24, 1.25, 0, 10, 0.01, "1.25");
    pointer(100, 480);
    u_dragval("sh_d2", 80, 470, 64, 24, 42, 0, 100, 1, "42");
    put(keys::focus, text("sh_d3"));
    pointer(-100, -100);
    edit_take("sh_d3", "3.14");
    u_dragval("sh_d3", 150, 470, 64, 24, 3, 0, 10, 0.01, "3");

    label(10, 500, "text field idle, focused, long focused");
    put(keys::focus, empty_text());
    u_textfield("sh_t1", 10, 514, 200, 24, text("Name"));
    put(keys::focus, text("sh_t2"));
    edit_take("sh_t2", "Editing text");
    u_textfield("sh_t2", 10, 542, 200, 24, text("Editing text"));
    std::string long_text = "A text too long for its box shows its end";
    put(keys::focus, text("sh_t3"));
    edit_take("sh_t3", long_text);
    u_textfield("sh_t3", 10, 570, 200, 24, text(long_text));
    edit_release("sh_t3");
    put(keys::focus, empty_text());
}

void choices() {
    label(10, 602, "switch off, on; selector");
    pointer(-100, -100);
    ds_switch("sh_w1", 10, 618, 16, "OFF", false, theme::sample_green, "");
    ds_switch("sh_w2", 90, 618, 16, "ON", true, theme::sample_green, "");
    ds_selector("sh_sel", 10, 646, 10, list_of({"ALL", "SCN", "MDL", "IMG"}), 1, theme::accent, "Show");
}

void combos() {
    Value items = list_of({"Empty", "Platformer", "FPS", "Racing", "Puzzle"});
    label(250, 366, "combo idle, hot; open down, open up");
    pointer(-100, -100);
    u_combo("sh_c1", 250, 380, 160, 24, items, 2);
    pointer(300, 420);
    u_combo("sh_c2", 250, 410, 160, 24, items, 0);

    // Opened by a press on the box, the list drawn in the same frame.
    pointer(440, 390, true, true);
    u_combo("sh_c3", 430, 380, 160, 24, items, 1);
    pointer(470, 460);  // over the list's third row, the second being the current one
    combo_overlay();
    Value more = list_of({"linear", "ease in", "ease out", "ease in out", "bounce", "elastic", "step", "hold"});
    pointer(630, 650, true, true);
    u_combo("sh_c4", 620, 640, 160, 24, more, 3);
    pointer(-100, -100);
    combo_overlay();
    put(keys::cb_open, empty_text());
    put(keys::blk, 0);
}

void scrolls() {
    label(820, 366, "scroll top, bottom, hot; strips");
    for (int i = 0; i < 3; i++) {
        double x = 820 + i * 70;
        g_frame(x, 380, 60, 200, theme::border);
        double offset = i == 0 ? 0 : i == 1 ? 600 : 300;
        pointer(i == 2 ? x + 55 : -100, 480);
        u_scroll_y(i == 0 ? "sh_y1" : i == 1 ? "sh_y2" : "sh_y3", x, 380, 60, 200, 800, offset);
    }
    pointer(-100, -100);
    u_scroll_x("sh_x1", 820, 600, 200, 100, 400, 0);
    u_scroll_x("sh_x2", 820, 620, 200, 100, 400, 300);
    u_scroll_x("sh_x3", 820, 640, 200, 400, 100, 0);
}

void knobs() {
    label(1060, 366, "knob 0, 0.5, 1");
    pointer(-100, -100);
    ds_knob("sh_k1", 1080, 410, 20, "LOW", 0, theme::accent, "", "");
    ds_knob("sh_k2", 1130, 410, 20, "MID", 0.5, theme::sample_orange, "", "");
    ds_knob("sh_k3", 1180, 410, 20, "TOP", 1, theme::sample_green, "", "");
}

void draw_sheet() {
    Raster& r = raster();
    r.rect(0, 0, r.surface_w(), r.surface_h(), theme::background, 1);
    double y = icon_rows(6, 8, 14, 75);
    y = icon_rows(y, 16, 22, 38);
    y = icon_rows(y, 24, 30, 38);
    icon_rows(y, 48, 54, 21);
    put(keys::now, 0.25);  // the caret shows
    sliders();
    fields();
    choices();
    combos();
    scrolls();
    knobs();
}

void run_widgets_selftest() {
    if (!widget_sheet_show()) {
        console_write("widget sheet none\n");
        return;
    }
    const Surface& s = run_context().window.surface;
    console_write("widget sheet ");
    print_u64(s.width);
    console_write("x");
    print_u64(s.height);
    console_write("\n");
}

}  // namespace

bool widget_sheet_show() {
    embedded_add_builtin_assets();
    if (!open_window(1228, 690)) return false;
    double font = font_load(kSheetFont);
    if (font < 0) return false;
    StillInput still;
    set_input_source(&still);
    set_raster(nullptr);
    put(keys::font, font);
    put(keys::clip_on, 0);
    put(keys::blk, 0);
    draw_sheet();
    set_input_source(nullptr);
    present();
    return true;
}

void register_widgets_selftests() {
    selftest_register("widgets", run_widgets_selftest);
}

}  // namespace rt
