// Pixels per second of the raster primitives and of present on a 1280x720 canvas.
// Each figure counts the pixels a call covers (its bounding area for round shapes).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "board/framebuffer.h"
#include "desktop/system_register.h"
#include "gfx/raster.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/core.h"
#include "rt/tri_fill.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace {

using Clock = std::chrono::steady_clock;

// Runs round() (covering `pixels` pixels) until 0.5 s have passed.
template <class F>
double per_second(F&& round, double pixels) {
    auto start = Clock::now();
    double done = 0, elapsed = 0;
    while (elapsed < 0.5) {
        round();
        done += pixels;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return done / elapsed;
}

void report(const char* what, double rate) { printf("%-44s %8.1f Mpx/s\n", what, rate / 1e6); }

}  // namespace

int main() {
    desktop::system_register();
    host_console_echo(false);
    kernel_ensure_init();
    // No margins: the window is the whole 1280x720 screen.
    framebuffer_info.margin_x = framebuffer_info.margin_y = 0;
    if (!open_window(1280, 720)) return 1;
    WindowCanvas& c = run_context().window;
    printf("canvas %llux%llu, framebuffer %ux%u at %u bpp\n", static_cast<unsigned long long>(c.surface.width),
           static_cast<unsigned long long>(c.surface.height), framebuffer_info.width, framebuffer_info.height,
           framebuffer_info.bpp);
    double area = static_cast<double>(c.surface.width * c.surface.height);

    report("px_rect opaque 400x300", per_second([&] { px_rect(c.surface, c.pen, 100, 100, 400, 300, 0x336699, 1); }, 400 * 300));
    // A blend reads and writes every pixel, as a copy of the same rows does. The two in
    // turn, the best of five windows each, so a loaded machine skews neither alone.
    std::vector<uint32_t> rows(400 * 300, 0x123456);
    double alpha_rect = 0, copy_rate = 0;
    for (int i = 0; i < 5; i++) {
        alpha_rect = std::max(alpha_rect, per_second([&] { px_rect(c.surface, c.pen, 100, 100, 400, 300, 0x336699, 0.5); }, 400 * 300));
        copy_rate = std::max(copy_rate, per_second([&] {
            for (uint64_t y = 0; y < 300; y++)
                memcpy(c.surface.pixels.data() + (100 + y) * c.surface.stride + 100, rows.data() + y * 400, 400 * 4);
        }, 400 * 300));
    }
    report("px_rect alpha 0.5 400x300", alpha_rect);
    report("memcpy of the same 400x300 rows", copy_rate);
    printf("%-44s %8.1f %%\n", "  alpha rect of memcpy", 100 * alpha_rect / copy_rate);
    double layer = per_second([&] { px_rect(c.surface, c.pen, 0, 0, 1280, 720, 0x336699, 0.5); }, 1);
    printf("%-44s %8.2f ms\n", "full-screen alpha 0.5 layer 1280x720", 1000.0 / layer);
    report("px_line 1000 px long (2 px per step)",
           per_second([&] { px_line(c.surface, c.pen, 10, 10.3, 1010, 600.7, 0xFFFFFF, 0.8); }, 2 * 1001));
    {
        // The rings of far lights in the editor: 42 rings of 24 lines about 3.7 px long
        // (3 to 4 steps each), drawn many at once as the wire shapes draw them.
        std::vector<LineSeg> segs;
        for (int ring = 0; ring < 42; ring++) {
            double cx = 90.3 + ring % 7 * 170, cy = 60.6 + ring / 7 * 115, r = 14;
            for (int k = 0; k < 24; k++) {
                double a0 = k / 24.0 * 6.2831853, a1 = (k + 1) / 24.0 * 6.2831853;
                segs.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
            }
        }
        double rate = per_second([&] { px_lines(c.surface, c.pen, segs, 0xE0C070, 0.25); }, static_cast<double>(segs.size()));
        printf("%-44s %8.1f ns\n", "px_lines 1008 short lines, each", 1e9 / rate);
    }
    report("px_disc r 100 (box 204x204)", per_second([&] { px_disc(c.surface, c.pen, 600.5, 300.5, 100, 0xE03050, 1); }, 204.0 * 204));
    report("px_rrect 400x200 r 20", per_second([&] { px_rrect(c.surface, c.pen, 50.5, 50.5, 400, 200, 20, 0x8C9098, 1); }, 401.0 * 201));
    report("draw_filled_circle r 100", per_second([&] { draw_filled_circle(c.surface, c.pen, 600, 300, 100); }, 31400));
    PointD tri[] = {{100, 50}, {900, 120}, {300, 650}};
    report("triangle (~220k px)", per_second([&] { draw_poly_fill(c.surface, c.pen, tri, 3, 0x44AA44); }, 0.5 * 800 * 600 - 0.5 * 200 * 70));
    // Triangle fill through the rt layer (rows worked out, then painted), against memset
    // of the same pixel count: a large triangle, and the small ones a solid scene is made of.
    double memset_rate = per_second([&] { memset(c.surface.pixels.data(), 0x5A, c.surface.pixels.size() * 4); }, area);
    report("memset (whole canvas)", memset_rate);
    double big_tri = per_second([&] { rt::g_tri_a(100, 50, 900, 120, 300, 650, 0x44AA44, 1); },
                                0.5 * 800 * 600 - 0.5 * 200 * 70);
    report("g_tri_a opaque (~220k px)", big_tri);
    printf("%-44s %8.1f %%\n", "  of memset", 100 * big_tri / memset_rate);
    double small_tri = per_second([&] {
        for (int i = 0; i < 1000; i++) {
            double x = (i % 40) * 30, y = (i / 40) * 28;
            rt::g_tri_a(x + 0.3, y + 0.6, x + 12.7, y + 3.1, x + 4.2, y + 9.8, 0x44AA44, 1);
        }
    }, 1000 * 52.0);
    report("g_tri_a opaque, 1000 of ~52 px", small_tri);
    printf("%-44s %8.1f %%\n", "  of memset", 100 * small_tri / memset_rate);
    // The floor under that figure: the same triangles' rows stored as the fill stores
    // them, with every span worked out beforehand (no set-up, no edges, no rounding).
    struct Row {
        uint32_t* at;
        int64_t n;
    };
    std::vector<Row> spans;
    std::vector<HSpan> tri_spans;
    for (int i = 0; i < 1000; i++) {
        double x = (i % 40) * 30, y = (i / 40) * 28;
        tri_spans.clear();
        rt::tri_rows(x + 0.3, y + 0.6, x + 12.7, y + 3.1, x + 4.2, y + 9.8, tri_spans);
        for (const HSpan& s : tri_spans)
            spans.push_back({c.surface.pixels.data() + static_cast<int64_t>(s.y) * c.surface.stride +
                                 static_cast<int64_t>(s.x),
                             static_cast<int64_t>(s.w)});
    }
    double rows_alone = per_second([&] {
        for (const Row& r : spans) fill_short(r.at, r.n, 0xFF44AA44);
    }, 1000 * 52.0);
    report("  their rows alone, spans known beforehand", rows_alone);
    printf("%-44s %8.1f %%\n", "  of memset", 100 * rows_alone / memset_rate);
    report("px_text8 scale 1, 100 chars", per_second([&] {
               px_text8(c.surface, c.pen, 10, 10, 0xFFFFFF, "The quick brown fox jumps over the lazy dog. 0123456789 "
                                             "The quick brown fox jumps over the lazy d", 1);
           }, 100 * 64));
    report("present 32 bpp (whole canvas)", per_second([&] { present(); }, area));
    FramebufferInfo saved = framebuffer_info;
    std::vector<uint8_t> fb16(size_t{saved.width} * saved.height * 2);
    framebuffer_info.bpp = 16;
    framebuffer_info.pitch = saved.width * 2;
    framebuffer_info.address = reinterpret_cast<uint64_t>(fb16.data());
    report("present 16 bpp (whole canvas)", per_second([&] { present(); }, area));
    framebuffer_info = saved;
    return 0;
}
