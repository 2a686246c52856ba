/*
 * Runs kernel start-up on the host board and checks the state it leaves: console text, screen,
 * counter and DMA window, then that a repeat call prints nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/framebuffer.h"
#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/dma_window.h"
#include "kernel/fbcon.h"
#include "kernel/kernel_init.h"

using namespace board;
using namespace kernel;

TEST(KernelInit, BringsTheHostBoardUpOnce) {
    host_console_echo(false);
    // Drops text captured earlier, so an empty result below means start-up printed nothing.
    host_console_take();
    kernel_ensure_init();
    std::string out = host_console_take();
    if (out.empty()) GTEST_SKIP() << "kernel_init already ran in this process";
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(out.rfind("vesk-kernel initialized\nmm: ", 0), 0u) << out;
    EXPECT_NE(out.find(" KiB free (frame allocator)\n"), std::string::npos) << out;
    EXPECT_EQ(board_kind, kBoardPi3);
    EXPECT_EQ(framebuffer_info.width, 1280u);
    EXPECT_EQ(framebuffer_info.margin_x, 26u);
    EXPECT_TRUE(console_mirror);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text_grid), 23), "vesk-kernel initialized");
    EXPECT_NE(counter_freq, 0u);
    // Nothing is taken from the window yet: next is still a full window below end.
    EXPECT_EQ(dma_window.end - dma_window.next, kDmaWindowSize);
    EXPECT_EQ(dma_window.next % kDmaWindowSize, 0u);

    kernel_init();  // a second call changes nothing
    EXPECT_EQ(host_console_take(), "");
    host_console_echo(true);
}
