#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gfx/font.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_solid.h"
#include "rt/ds.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"
#include "tests/rt/rt_fixture.h"

using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace {

// The live raster: the toolkit draws into the program window as the builtins would.
class WindowRaster : public ::testing::Test {
protected:
    WindowRaster() {
        kernel_ensure_init();
        state_store().clear();
        rt::set_raster(nullptr);
        open_window(40, 30);
    }
    ~WindowRaster() override { state_store().clear(); }
    uint32_t at(int x, int y) { return pixel_at(run_context().window.surface, x, y); }
};

TEST_F(WindowRaster, ColoursAndClipsReachTheCanvas) {
    WindowCanvas& c = run_context().window;
    ASSERT_TRUE(c.exists);
    EXPECT_EQ(rt::raster().surface_w(), c.surface.width);  // the screen area when there is a framebuffer
    EXPECT_EQ(rt::raster().surface_h(), c.surface.height);
    rt::g_rect(0, 0, 40, 30, 0x123456);
    EXPECT_EQ(at(5, 5), 0x123456u);
    rt::g_rect(0, 0, 2, 2, 4294967296.0);  // 2^32 and up draw white
    EXPECT_EQ(at(1, 1), 0xFFFFFFu);
    rt::g_rect(2, 0, 2, 2, 0x1000000 + 0xABCDEF);  // the low 24 bits
    EXPECT_EQ(at(2, 0), 0xABCDEFu);

    rt::u_clip(10, 10, 5, 5);
    rt::g_rect(0, 0, 40, 30, 0xFF0000);
    EXPECT_EQ(at(12, 12), 0xFF0000u);
    EXPECT_EQ(at(9, 12), 0x123456u);
    rt::ds_hatch(0, 0, 40, 30, 0x00FF00, 45, 3, 1);  // clipped, and the clip comes back
    EXPECT_EQ(c.pen.clip_on, 1u);
    EXPECT_EQ(c.pen.clip_x0, 10);
    EXPECT_EQ(c.pen.clip_x1, 15);
    rt::u_unclip();
    EXPECT_EQ(c.pen.clip_on, 0u);
}

TEST_F(WindowRaster, TextThroughTheFontBuiltins) {
    embedded_add_builtin_assets();
    double font = font_load("assets/fonts/Daemon.otf");
    ASSERT_GE(font, 0);
    rt::put(rt::keys::font, font);
    rt::g_rect(0, 0, 40, 30, 0);
    EXPECT_GT(rt::g_text_w(12, "Wi"), 0);
    EXPECT_EQ(rt::g_text_w(12, "Wi"), font_width(font, 12, "Wi"));
    rt::g_text(2, 2, 16, 0xFFFFFF, "Wi");
    int lit = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) lit += at(x, y) != 0;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(rt::display(rt::g_fit(12, 1000, "whole")), "whole");
}

// Triangles reach the canvas row by row, inside the clip only; one with no row centre
// within its height draws nothing.
TEST_F(WindowRaster, TrianglesFillTheirRows) {
    rt::g_tri(0, 0, 10, 0, 0, 10, 0x00FF00);  // row r covers columns 0 to 9 - r
    EXPECT_EQ(at(9, 0), 0x00FF00u);
    EXPECT_EQ(at(10, 0), 0u);
    EXPECT_EQ(at(0, 9), 0x00FF00u);
    EXPECT_EQ(at(1, 9), 0u);
    EXPECT_EQ(at(0, 10), 0u);
    rt::u_clip(20, 0, 5, 5);
    rt::g_tri_a(15, 0, 35, 0, 15, 20, 0xFF0000, 1);
    rt::u_unclip();
    EXPECT_EQ(at(20, 0), 0xFF0000u);
    EXPECT_EQ(at(19, 0), 0u);
    EXPECT_EQ(at(25, 0), 0u);
    EXPECT_EQ(at(20, 5), 0u);
    rt::g_tri(30, 20.6, 39, 20.6, 35, 21.4, 0xFFFFFF);  // between the centres of rows 20 and 21
    for (int x = 30; x < 40; x++) EXPECT_EQ(at(x, 20) | at(x, 21), 0u);
}

// The flush leaves out faces beyond the clip: the pixels are those of every queued
// face's two triangles filled in queue order, over random faces in, across and beyond
// random clips (the surface's edges too), opaque and blended, some at equal depths,
// the queue flushed as it came or after being read in order, or queued by a face step
// of the clip's reach.
TEST_F(WindowRaster, SolidFlushPaintsWhatEveryTriangleWould) {
    WindowCanvas& c = run_context().window;
    std::mt19937 rng(51);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    rt::cam_set(0, 0, 0, 0, 0, 2);
    rt::cam_viewport(0, 0, 40, 30);
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++) out.push_back(at(x, y));
        return out;
    };
    auto clear_and_clip = [&](int round) {
        rt::u_unclip();
        rt::g_rect(0, 0, 40, 30, 0x203040);
        if (round % 5 != 0) rt::u_clip(std::floor(u(-10, 30)), std::floor(u(-10, 20)), std::floor(u(5, 40)), std::floor(u(5, 30)));
    };
    int beyond = 0, faces = 0;
    for (int round = 0; round < 300; round++) {
        struct Quad {
            rt::Vec3 a, b, c, d;
            double colour, alpha;
        };
        std::vector<Quad> quads;
        for (int k = 0; k < 10; k++) {
            double x = u(-3, 2.5), y = u(-2.5, 2), z = u(0.5, 3), s = u(0.02, 0.6);
            // Some faces share a depth: their order is the arrival order.
            if (k % 4 == 3) z = quads.back().a.z;
            quads.push_back({{x, y, z}, {x + s, y + u(-s, s), z + u(-0.2, 0.2)}, {x + s, y + s, z},
                             {x + u(-s, s), y + s, z + u(-0.2, 0.2)}, std::floor(u(0, 16777216)),
                             k % 3 ? 1 : u(0, 1)});
        }
        auto queue_all = [&] {
            rt::sw_solid_begin();
            for (const Quad& q : quads) rt::sw_quad(q.a, q.b, q.c, q.d, q.colour, q.alpha);
        };
        queue_all();
        std::vector<std::vector<double>> records;
        for (double i = 0; i < rt::sw_queue_len(); i++) {
            std::vector<double> r;
            std::string text = rt::sw_queue_record(i);
            for (const char* p = text.c_str(); *p;) {
                char* end;
                r.push_back(std::strtod(p, &end));
                p = *end == ',' ? end + 1 : end;
            }
            records.push_back(r);
        }
        uint32_t seed = rng();
        rng.seed(seed);
        clear_and_clip(round);
        // Reading the records put the queue in order; every other round the flush sorts
        // a queue of its own.
        if (round % 2) queue_all();
        rt::sw_solid_flush();
        std::vector<uint32_t> flushed = pixels();
        // A face step of the flush's reach, which leaves out faces as they come, paints the same.
        rng.seed(seed);
        clear_and_clip(round);
        int32_t l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(rt::raster().reach(l, t, r, b));
        rt::sw_solid_begin();
        rt::FaceStep step(l, t, r, b);
        for (const Quad& q : quads) step.quad(q.a, q.b, q.c, q.d, q.colour, q.alpha);
        rt::sw_solid_flush();
        ASSERT_EQ(flushed, pixels()) << "round " << round;
        rng.seed(seed);
        clear_and_clip(round);
        for (const std::vector<double>& f : records) {
            rt::g_tri_a(f[0], f[1], f[2], f[3], f[4], f[5], f[8], f[9]);
            rt::g_tri_a(f[0], f[1], f[4], f[5], f[6], f[7], f[8], f[9]);
            double x0 = std::min({f[0], f[2], f[4], f[6]}), x1 = std::max({f[0], f[2], f[4], f[6]});
            double y0 = std::min({f[1], f[3], f[5], f[7]}), y1 = std::max({f[1], f[3], f[5], f[7]});
            int l = c.pen.clip_on ? std::max(0, c.pen.clip_x0) : 0, r = c.pen.clip_on ? std::min(40, c.pen.clip_x1) : 40;
            int t = c.pen.clip_on ? std::max(0, c.pen.clip_y0) : 0, b = c.pen.clip_on ? std::min(30, c.pen.clip_y1) : 30;
            beyond += x1 < l - 2 || x0 > r + 2 || y1 < t - 2 || y0 > b + 2;
            faces++;
        }
        ASSERT_EQ(flushed, pixels()) << "round " << round;
    }
    // Both kinds are common: the comparison covers faces left out and faces drawn.
    EXPECT_GT(beyond, faces / 5);
    EXPECT_LT(beyond, faces * 4 / 5);
}

}  // namespace

// Gathered wire lines (up to 150 at once, past the gathering's own bound) give the pixels
// of sw_seg one line at a time: random segments in front of, across and behind the eye,
// random colours and alphas (above one and NaN too), random clips.
TEST_F(WindowRaster, GatheredWireLinesPaintWhatEachLineWould) {
    std::mt19937 rng(64);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    rt::cam_set(0, 0, 0, 0.3, 0.2, 2);
    rt::cam_viewport(0, 0, 40, 30);
    rt::CamView cam = rt::CamView::read();
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++) out.push_back(at(x, y));
        return out;
    };
    auto clear_and_clip = [&](int round, uint32_t seed) {
        std::mt19937 clip_rng(seed);
        auto cu = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(clip_rng); };
        rt::u_unclip();
        rt::g_rect(0, 0, 40, 30, 0x203040);
        if (round % 4 != 0) rt::u_clip(std::floor(cu(-10, 30)), std::floor(cu(-10, 20)), std::floor(cu(5, 40)), std::floor(cu(5, 30)));
    };
    for (int round = 0; round < 200; round++) {
        std::vector<std::pair<rt::Vec3, rt::Vec3>> segs;
        int n = round % 10 == 0 ? 150 : 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < n; k++) {
            rt::Vec3 a{u(-3, 3), u(-2, 2), u(-4, 4)};
            rt::Vec3 b{a.x + u(-1, 1), a.y + u(-1, 1), a.z + u(-3, 3)};
            segs.push_back({a, b});
        }
        double colour = std::floor(u(0, 16777216));
        double alpha = round % 3 == 0 ? 1 : round % 17 == 1 ? NAN : u(-0.1, 1.2);
        uint32_t seed = rng();
        clear_and_clip(round, seed);
        {
            rt::WireLines lines(cam, colour, alpha);
            for (const auto& [a, b] : segs) lines.seg(a, b);
        }
        std::vector<uint32_t> gathered = pixels();
        clear_and_clip(round, seed);
        for (const auto& [a, b] : segs) rt::sw_seg(cam, a, b, colour, alpha);
        ASSERT_EQ(gathered, pixels()) << "round " << round;
    }
}
