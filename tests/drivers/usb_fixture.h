#pragma once
// The fixture of the USB driver tests: a fake controller, input records and console
// cleared, the DMA window and display record put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "drivers/xhci.h"
#include "host/host_board.h"
#include "kernel/dma_window.h"
#include "kernel/kernel_init.h"
#include "tests/drivers/xhci_fake.h"

namespace usb_test {

using namespace board;
using namespace drivers;

class UsbTest : public testing::Test {
protected:
    fake::Xhci x;
    kernel::DmaWindow saved_window{};
    board::FramebufferInfo saved_fb{};

    void SetUp() override {
        kernel::kernel_ensure_init();
        host_console_echo(false);
        saved_window = kernel::dma_window;
        saved_fb = board::framebuffer_info;
        // Visible 460 x 276; the console keeps drawing into the real buffer.
        board::framebuffer_info.width = 480;
        board::framebuffer_info.height = 288;
        board::framebuffer_info.margin_x = 10;
        board::framebuffer_info.margin_y = 6;
        xhci_forget();
        reset_input();
        host_console_take();
    }
    void TearDown() override {
        kernel::dma_window = saved_window;
        board::framebuffer_info = saved_fb;
        xhci_forget();
        reset_input();
        host_console_take();
        host_console_echo(true);
    }
    static void reset_input() {
        while (board::usb_key_pop() >= 0) {
        }
        std::fill(std::begin(board::usb_kbd_report), std::end(board::usb_kbd_report), 0);
        board::pointer_state = {};
    }
    std::string start() {
        xhci_start(x, x.cap, "usb0");
        return host_console_take();
    }
    std::string keys() {
        std::string s;
        for (int b; (b = board::usb_key_pop()) >= 0;) s += char(b);
        return s;
    }
    // Pages handed out of a small window of its own, so leaks show as a count.
    void small_window(uint64_t pages) {
        uint64_t base = kernel::dma_window.next;
        kernel::dma_window = {0, base, base + pages * 4096};
    }
    static uint64_t free_pages() {
        uint64_t n = (kernel::dma_window.end - kernel::dma_window.next) / 4096;
        for (uint64_t p = kernel::dma_window.free_pages; p; p = fake::mem64(p)) n++;
        return n;
    }
    std::string poll() {
        usb_poll(x);
        return host_console_take();
    }
    void key(std::vector<uint8_t> report) { ASSERT_TRUE(x.report(1, 0x81, report)); }
};

}  // namespace usb_test
