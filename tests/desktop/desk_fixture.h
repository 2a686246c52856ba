#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "desktop/os_builtins.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/serial_ring.h"

// Serial output since the last call, with the line feeds' carriage returns removed.
inline std::string console_text() {
    std::string out;
    for (char c : board::host_console_take()) {
        if (c != '\r') out += c;
    }
    return out;
}

// A loop that reads keys was still waiting for one after the scripted keys were all
// taken; `printed` is the serial output up to then.
struct KeysRanOut : std::runtime_error {
    explicit KeysRanOut(const std::string& out)
        : std::runtime_error("still waiting for a key after the scripted ones; printed:\n" + out), printed(out) {}
    std::string printed;
};

// Feeds `keys` on the serial line for a loop that should end on them (a console's
// "exit", a dialog's Enter). While this lives, a loop that instead keeps waiting once
// the serial ring is empty throws KeysRanOut from its idle wait, so the test fails at
// once showing what was printed. A few waits with nothing typed are let pass (a frame
// that settles a lone Escape); a program that sleeps has no place in such a script.
class ScriptedKeys {
public:
    explicit ScriptedKeys(const std::string& keys) {
        board::host_serial_feed(keys);
        board::host_set_yield_hook([this] {
            if (!kernel::serial_rx_empty()) {
                idle_waits_ = 0;
            } else if (++idle_waits_ > kSpareWaits) {
                throw KeysRanOut(console_text());
            }
        });
    }
    ~ScriptedKeys() { board::host_set_yield_hook({}); }
    ScriptedKeys(const ScriptedKeys&) = delete;
    ScriptedKeys& operator=(const ScriptedKeys&) = delete;

private:
    static constexpr int kSpareWaits = 16;
    int idle_waits_ = 0;
};

// The kernel up, the desktop started (home files in the table), the console quiet and empty.
class DeskTest : public ::testing::Test {
protected:
    // What the first os_boot of the test run wrote.
    static std::string& boot_transcript() {
        static std::string text;
        return text;
    }

    void SetUp() override {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        static bool booted = false;
        if (!booted) {
            console_text();
            desktop::os_boot();
            boot_transcript() = console_text();
        }
        booted = true;
        board::host_console_take();
    }
    void TearDown() override {
        board::host_clock_release();
        board::host_console_take();
        board::host_console_echo(true);
    }
};

#include <cstring>

#include "board/framebuffer.h"
#include "kernel/font8x8.h"

// Colour of screen-area pixel (x, y) of the 32-bit host framebuffer.
inline uint32_t screen_px(uint32_t x, uint32_t y) {
    const board::FramebufferInfo& fb = board::framebuffer_info;
    uint32_t v = 0;
    memcpy(&v, reinterpret_cast<const uint8_t*>(fb.address) + size_t{y + fb.margin_y} * fb.pitch +
                    size_t{x + fb.margin_x} * 4,
           4);
    return v & 0xFFFFFF;
}

// The n 8x8 glyphs drawn in colour fg from screen-area (x, y) at a scale; '?' where a
// cell matches no glyph.
inline std::string screen_text(uint32_t x, uint32_t y, size_t n, uint32_t fg, uint32_t scale = 1) {
    std::string out;
    for (size_t i = 0; i < n; i++) {
        uint8_t rows[8];
        for (uint32_t r = 0; r < 8; r++) {
            rows[r] = 0;
            for (uint32_t c = 0; c < 8; c++) {
                if (screen_px(x + (8 * static_cast<uint32_t>(i) + c) * scale, y + r * scale) == fg) rows[r] |= 1 << c;
            }
        }
        char found = '?';
        for (int g = 0; g < 95; g++) {
            if (memcmp(kernel::Font8x8[g], rows, 8) == 0) {
                found = static_cast<char>(32 + g);
                break;
            }
        }
        out += found;
    }
    return out;
}

// Where tests leave pictures of what they drew.
inline std::string artifact_path(const std::string& name) {
    const char* dir = getenv("VESK_ARTIFACTS");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}
