// One toolkit frame of 500 widgets (buttons, tabs, check boxes, chips, section
// headers, key-value rows and text) and the value widgets (20 sliders, 100 drag-value
// fields, 20 text fields, one of them focused, two scroll areas, an open combo list of
// 40 items and 200 icons named across the whole chain) on a 1280x720 canvas, the
// pointer sweeping across them. Prints the time per frame with a null raster (the toolkit alone) and with the
// program window's raster (toolkit and drawing), and per frame the state-store
// lookups, kernel-heap blocks and C++ heap allocations.
//   bench_toolkit            all figures
//   bench_toolkit null N     N frames with the null raster (for whole-process timing)
//   bench_toolkit real N     N frames with the window raster
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "desktop/system_register.h"
#include "gfx/font.h"
#include "bench/bench.h"
#include "host/host_board.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;
using namespace host;

// Allocation counters: C++ heap through operator new, the kernel heap (strings and
// lists) through the linker's wrap of heap_alloc.
static uint64_t news = 0, heap_blocks = 0;
void* operator new(size_t n) {
    news++;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
extern "C" void* __real__ZN6kernel10heap_allocEm(uint64_t size);
extern "C" void* __wrap__ZN6kernel10heap_allocEm(uint64_t size) {
    heap_blocks++;
    return __real__ZN6kernel10heap_allocEm(size);
}

namespace {

struct Ui {
    std::vector<std::string> ids, labels, value_ids, value_texts;
    std::vector<Value> texts;
    std::vector<double> values;
    Value combo_items = list_new();
    Value focused = rt::text("v120"), combo_id = rt::text("cb");
    Ui() {
        for (int i = 0; i < 500; i++) {
            ids.push_back("w" + std::to_string(i));
            labels.push_back(i % 3 ? "Label " + std::to_string(i) : "A longer label that gets cut " + std::to_string(i));
        }
        for (int i = 0; i < 140; i++) {
            value_ids.push_back("v" + std::to_string(i));
            values.push_back(i % 10);
            value_texts.push_back(std::to_string(i % 10) + ".00");
        }
        for (int i = 0; i < 20; i++) texts.push_back(rt::text("Field text " + std::to_string(i)));
        for (int i = 0; i < 40; i++) combo_items = list_append(combo_items, rt::text("Choice " + std::to_string(i)));
    }
};

// The value widgets over the same canvas; their results go back into the Ui as a
// caller's would.
void value_widgets(Ui& ui) {
    for (int i = 0; i < 20; i++) {
        double r = rt::u_hslider(ui.value_ids[i], (i % 4) * 300 + 20, (i / 4) * 30 + 10, 200, 22, ui.values[i] / 10, 0, 1, 0x508EDF);
        if (rt::u_has(r)) ui.values[i] = r * 10;
    }
    for (int i = 0; i < 100; i++) {
        int n = 20 + i;
        double r = rt::u_dragval(ui.value_ids[n], (i % 10) * 120 + 10, (i / 10) * 30 + 170, 80, 24, ui.values[n], 0, 100, 0.1, ui.value_texts[n]);
        if (rt::u_has(r)) ui.values[n] = r;
    }
    rt::put(rt::keys::focus, ui.focused);  // one field edits the buffer
    for (int i = 0; i < 20; i++) {
        int n = 120 + i;
        ui.texts[i] = rt::u_textfield(ui.value_ids[n], (i % 5) * 250 + 10, (i / 5) * 30 + 480, 200, 24, ui.texts[i]);
    }
    for (int i = 0; i < 2; i++)
        ui.values[i] = rt::u_scroll_y(i ? "sb1" : "sb0", i * 640, 0, 640, 720, 4000, ui.values[i] * 100) / 100;
    auto names = rt::icon_names();
    for (int i = 0; i < 200; i++) rt::icon_draw(names[i % names.size()], (i % 40) * 32 + 16, (i / 40) * 32 + 600, 16, 0xE6E9EF);
    rt::u_combo("cb", 500, 100, 200, 24, ui.combo_items, 3);
    rt::put(rt::keys::cb_open, ui.combo_id);  // the list stays open every frame
    rt::put(rt::keys::cb_items, ui.combo_items);
    rt::combo_overlay();
}

// 500 widgets in 20 columns of 25 rows, 64 x 28 pixels per cell.
void frame(Ui& ui, ScriptedInput& in, int n) {
    in.x = (n * 7) % 1280;
    in.y = (n * 3) % 720;
    in.buttons[0] = (n / 10) % 2;
    in.clock = n / 60.0;
    rt::put(rt::keys::frame, n);
    rt::u_begin();
    for (int i = 0; i < 500; i++) {
        double x = (i % 20) * 64, y = (i / 20) * 28 + 20;
        const std::string& id = ui.ids[i];
        const std::string& label = ui.labels[i];
        switch (i % 7) {
            case 0: rt::u_button(id, x, y, 60, 24, label, i % 2 ? 0 : 0xE5383B); break;
            case 1: rt::u_tab(id, x, y, 60, 24, label, i % 3 == 0, 0); break;
            case 2: rt::u_check(id, x, y, "Loop", i % 2); break;
            case 3: rt::ds_word(x, y, 10, std::string_view("ASSETS"), 0x508EDF, i % 2); break;
            case 4: rt::u_section(x, y, 60, std::string_view("KEYS"), 0x58B271); break;
            case 5: rt::u_kv(x, y, 60, "Name", label); break;
            default: rt::g_text(x, y, 12, 0xE6E9EF, label); break;
        }
    }
    value_widgets(ui);
    rt::u_end();
}

struct Figures {
    double us_per_frame;
    double lookups, blocks, news;
};

Figures run(Ui& ui, ScriptedInput& in, int frames) {
    for (int n = 0; n < 20; n++) frame(ui, in, n);  // keys exist, caches warm
    uint64_t l0 = rt::store_lookups(), b0 = heap_blocks, n0 = news;
    auto start = std::chrono::steady_clock::now();
    for (int n = 20; n < 20 + frames; n++) frame(ui, in, n);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return {us / frames, double(rt::store_lookups() - l0) / frames, double(heap_blocks - b0) / frames,
            double(news - n0) / frames};
}

void print(const char* what, const Figures& f) {
    std::printf("%-28s %9.1f us/frame  %7.0f lookups  %6.1f heap blocks  %6.1f new\n", what, f.us_per_frame,
                f.lookups, f.blocks, f.news);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    host_console_echo(false);
    kernel_ensure_init();
    Ui ui;
    ScriptedInput in;
    UseInput use_input(in);
    RecordingRaster null_raster;
    null_raster.record = false;

    FrameBenchArgs a = frame_bench_args(argc, argv);
    int frames = a.frames;

    if (a.null) {
        UseRaster use(null_raster);
        print("toolkit, null raster", run(ui, in, frames));
    }
    if (a.real) {
        open_window(1280, 720);
        embedded_add_builtin_assets();
        rt::put(rt::keys::font, font_load("assets/fonts/Daemon.otf"));
        print("toolkit and window raster", run(ui, in, a.all ? frames / 4 : frames));
    }
    return 0;
}
