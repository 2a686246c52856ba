#include <gtest/gtest.h>

#include "gfx/font.h"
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

}  // namespace
