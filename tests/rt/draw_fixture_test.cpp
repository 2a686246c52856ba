// The drawing fixture rendered headless equals the reviewed reference images
// (tests/rt/data/draw_game.png and draw_edit.png, made with build/host/draw_scene),
// pixel for pixel. A difference writes the new rendering beside the build for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/picture.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/raster.h"
#include "rt/rt_draw_fixture.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace {

struct Case {
    rt::FixturePass pass;
    const char* file;
};

// Draws each pass on the window surface and counts the pixels that differ from its decoded
// reference. A failed ASSERT ends the whole test, but differing pixels are reported with
// ADD_FAILURE, so the second pass still runs after the first one differs.
TEST(DrawFixture, PassesEqualTheReferenceImages) {
    kernel_ensure_init();
    const char* src = std::getenv("VESK_SOURCE");
    // Must come before the loop, which builds a std::string from src; a null pointer there would
    // be undefined behaviour.
    ASSERT_TRUE(src) << "run through ctest";
    RunContext ctx;
    RunContextScope scope(ctx);
    // No separate raster stays set, since the comparison reads the pixels of the window surface.
    rt::set_raster(nullptr);
    WindowCanvas& c = run_context().window;
    ASSERT_TRUE(c.surface.allocate(800, 600));
    c.exists = true;
    c.open = 1;
    for (Case cs : {Case{rt::FixturePass::game, "draw_game.png"}, Case{rt::FixturePass::edit, "draw_edit.png"}}) {
        std::ifstream f(std::string(src) + "/tests/rt/data/" + cs.file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        Picture want = decode_png(bytes);
        ASSERT_FALSE(want.failed) << cs.file;
        ASSERT_EQ(want.width, 800u);
        ASSERT_EQ(want.height, 600u);
        c.surface.allocate(800, 600);
        rt::draw_fixture_build();
        rt::draw_fixture_frame(cs.pass, 800, 600);
        size_t differ = 0;
        // Rows start stride pixels apart, which need not equal the width. The mask drops the top
        // byte, so only the 24 colour bits are compared.
        for (uint64_t y = 0; y < 600; y++)
            for (uint64_t x = 0; x < 800; x++)
                if ((c.surface.pixels.data()[y * c.surface.stride + x] & 0xFFFFFF) != want.at(x, y)) differ++;
        if (differ) {
            // Without VESK_BUILD the new image goes to the current directory.
            std::string out = std::string(getenv("VESK_BUILD") ? getenv("VESK_BUILD") : ".") + "/new_" + cs.file;
            host_write_bytes(out, host_png_encode(c.surface.pixels.data(), 800, 600, c.surface.stride));
            ADD_FAILURE() << cs.file << ": " << differ << " pixels differ; this rendering is in " << out;
        }
    }
}

}  // namespace
