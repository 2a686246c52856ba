// One toolkit frame of 500 widgets (buttons, tabs, check boxes, chips, section
// headers, key-value rows and text) on a 1280x720 canvas, the pointer sweeping across
// them. Prints the time per frame with a null raster (the toolkit alone) and with the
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

#include "gfx/font.h"
#include "bench/bench.h"
#include "host/host_board.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/window.h"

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
extern "C" void* __real__Z10heap_allocm(uint64_t size);
extern "C" void* __wrap__Z10heap_allocm(uint64_t size) {
    heap_blocks++;
    return __real__Z10heap_allocm(size);
}

namespace {

struct Ui {
    std::vector<std::string> ids, labels;
    Ui() {
        for (int i = 0; i < 500; i++) {
            ids.push_back("w" + std::to_string(i));
            labels.push_back(i % 3 ? "Label " + std::to_string(i) : "A longer label that gets cut " + std::to_string(i));
        }
    }
};

// 500 widgets in 20 columns of 25 rows, 64 x 28 pixels per cell.
void frame(const Ui& ui, ScriptedInput& in, int n) {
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
    rt::u_end();
}

struct Figures {
    double us_per_frame;
    double lookups, blocks, news;
};

Figures run(const Ui& ui, ScriptedInput& in, int frames) {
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
