#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "board/framebuffer.h"
#include "host/host_board.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/kernel_init.h"
#include "kernel/start_picture.h"

using namespace board;
using namespace kernel;

namespace {

std::string pixels() {
    const FramebufferInfo& fb = framebuffer_info;
    return std::string(reinterpret_cast<const char*>(fb.address), size_t{fb.pitch} * fb.height);
}

// Console text that scrolls, wraps, backs up and arrives in one long write.
void write_console() {
    for (int i = 0; i < 70; i++) console_write(("line " + std::to_string(i) + "\n").c_str());
    console_write(std::string(450, 'w').c_str());
    console_write("ab\bc\n");
}

// Brings the kernel up in this (fresh) process, eagerly or with the picture pending,
// and writes the screen's final pixels to `path`.
[[noreturn]] void start_and_dump(bool later, const char* path) {
    host_console_echo(false);
    if (later) start_picture_later();
    kernel_init();
    write_console();
    if (later) {
        if (pixels().find_first_not_of('\0') != std::string::npos) exit(3);  // drawn early
        glyph_scale = 2;
        start_picture_ensure();
        if (glyph_scale != 2) exit(4);
        glyph_scale = 1;
    }
    console_write("after\n");
    std::ofstream(path, std::ios::binary) << pixels();
    exit(0);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Each start runs in a fresh process (the death-test child re-executes this binary).
TEST(StartPictureDeathTest, DrawnLaterIsTheSamePicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = ::testing::TempDir();
    std::string now = dir + "start_now.raw", later = dir + "start_later.raw";
    EXPECT_EXIT(start_and_dump(false, now.c_str()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(start_and_dump(true, later.c_str()), ::testing::ExitedWithCode(0), "");
    std::string a = read_all(now), b = read_all(later);
    ASSERT_EQ(a.size(), size_t{1280} * 720 * 4);
    EXPECT_TRUE(a == b) << "the pending picture differs from the one drawn at start-up";
    std::remove(now.c_str());
    std::remove(later.c_str());
}
