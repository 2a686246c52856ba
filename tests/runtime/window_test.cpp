#include <cmath>
#include <cstring>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "host/host_board.h"
#include "kernel/serial_ring.h"
#include "runtime/run_context.h"
#include "runtime/window.h"
#include "tests/gfx/canvas_fixture.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace {

// Fresh input records and window; the board framebuffer is put back afterwards.
class WindowTest : public ::testing::Test {
protected:
    FramebufferInfo saved_fb{};
    void SetUp() override {
        kernel_ensure_init();
        saved_fb = framebuffer_info;
        run_context().window = WindowCanvas{};
        run_context().input = InputState{};
        pointer_state = PointerState{};
        memset(usb_kbd_report, 0, 8);
        memset(usb_kbd_downs, 0, sizeof usb_kbd_downs);
        while (usb_key_pop() >= 0) {}
        while (serial_rx_pop() >= 0) {}
        host_usb_attach(0, false);
        host_usb_attach(1, false);
        run_context().depth = 0;
    }
    void TearDown() override {
        framebuffer_info = saved_fb;
        run_context().window = WindowCanvas{};
        host_usb_attach(1, false);
        host_clock_release();
    }
    // A fake framebuffer of the given size, depth and margins.
    std::vector<uint8_t> fake_fb(uint32_t w, uint32_t h, uint8_t bpp, uint32_t mx, uint32_t my) {
        std::vector<uint8_t> mem(size_t{w} * h * 4 + 64, 0xEE);
        framebuffer_info = FramebufferInfo{1, bpp, w * bpp / 8, w, h, mx, my, 0};
        framebuffer_info.address = reinterpret_cast<uint64_t>(mem.data());
        return mem;
    }
    std::vector<std::string> events() {
        return std::vector<std::string>(run_context().input.key_events.begin(), run_context().input.key_events.end());
    }
    void frame(const std::string& serial) {
        host_serial_feed(serial);
        input_frame();
    }
};

TEST_F(WindowTest, OpenWindowSizes) {
    framebuffer_info.present = false;
    ASSERT_TRUE(open_window(100, 50));
    EXPECT_EQ(run_context().window.surface.width, 100u);
    EXPECT_EQ(run_context().window.surface.height, 50u);
    ASSERT_TRUE(open_window(0, -3));
    EXPECT_EQ(run_context().window.surface.width * run_context().window.surface.height, 1u);
    ASSERT_TRUE(open_window(NAN, 2.9));
    EXPECT_EQ(run_context().window.surface.height, 2u);
    // Overflowing or unaffordable sizes are refused and the old window stays.
    run_context().window.pen.colour = 0x123456;
    EXPECT_FALSE(open_window(1e10, 1e10));
    EXPECT_FALSE(open_window(1e9, 1e9));
    EXPECT_FALSE(open_window(INFINITY, INFINITY));
    EXPECT_EQ(run_context().window.surface.height, 2u);

    auto mem = fake_fb(1920, 1080, 32, 40, 22);
    run_context().window.pen.clip_on = 1;
    run_context().window.pen.theme = 1;
    run_context().window.open = 0;
    ASSERT_TRUE(open_window(100, 50));
    EXPECT_EQ(run_context().window.surface.width, 1840u);
    EXPECT_EQ(run_context().window.surface.height, 1036u);
    EXPECT_EQ(run_context().window.pen.clip_on, 0u);
    EXPECT_EQ(run_context().window.pen.theme, 0);
    EXPECT_EQ(run_context().window.open, 1);
    EXPECT_EQ(run_context().window.pen.colour, 0x123456u);
    EXPECT_EQ(mem[0], 0);  // the whole screen turned black
    EXPECT_EQ(mem[size_t{1920} * 1080 * 4 - 1], 0);
}

TEST_F(WindowTest, CopiesAtEveryDepthInsideTheMargins) {
    framebuffer_info.present = false;
    ASSERT_TRUE(open_window(3, 2));
    pixel_at(run_context().window.surface, 0, 0) = 0xFF8040;
    pixel_at(run_context().window.surface, 2, 1) = 0x0810F8;
    struct Case {
        uint8_t bpp;
        std::vector<uint8_t> first, last;  // canvas (0,0) and (2,1) in the framebuffer
    } cases[] = {
        {32, {0x40, 0x80, 0xFF, 0x00}, {0xF8, 0x10, 0x08, 0x00}},
        {24, {0x40, 0x80, 0xFF}, {0xF8, 0x10, 0x08}},
        {16, {0x08, 0xFC}, {0x9F, 0x08}},  // 31<<11 | 32<<5 | 8 and 1<<11 | 4<<5 | 31
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> mem(5 * 4 * 4, 0xEE);
        FramebufferInfo fb{1, k.bpp, 5u * k.bpp / 8, 5, 4, 1, 1, reinterpret_cast<uint64_t>(mem.data())};
        copy_to_framebuffer(run_context().window.surface, fb);
        size_t bytes = k.bpp / 8;
        auto at = [&](int x, int y) {
            return std::vector<uint8_t>(mem.begin() + y * fb.pitch + x * bytes,
                                        mem.begin() + y * fb.pitch + (x + 1) * bytes);
        };
        EXPECT_EQ(at(1, 1), k.first) << int(k.bpp);
        EXPECT_EQ(at(3, 2), k.last) << int(k.bpp);
        EXPECT_EQ(at(0, 0), std::vector<uint8_t>(bytes, 0xEE));  // margins untouched
        EXPECT_EQ(at(4, 1), std::vector<uint8_t>(bytes, 0xEE));
    }
    // A canvas wider than the screen shows its top-left part.
    std::vector<uint8_t> mem(2 * 2 * 4, 0xEE);
    copy_to_framebuffer(run_context().window.surface, FramebufferInfo{1, 32, 8, 2, 2, 1, 1, reinterpret_cast<uint64_t>(mem.data())});
    EXPECT_EQ(mem[12], 0x40);
    EXPECT_EQ(mem[0], 0xEE);
}

TEST_F(WindowTest, PointerIsDrawnOnScreenAndRestoredInTheCanvas) {
    EXPECT_EQ(pointer_fill(1500), 0x9BFF37u);
    EXPECT_EQ(pointer_fill(0), 0xFF3737u);
    auto mem = fake_fb(40, 40, 32, 0, 0);
    ASSERT_TRUE(open_window(0, 0));
    for (uint64_t i = 0; i < run_context().window.surface.pixels.size(); i++) run_context().window.surface.pixels.data()[i] = 0x0000FF;
    host_usb_attach(1, true);
    host_clock_set(0);
    input_frame();  // first sight of the mouse: centred
    present();
    EXPECT_EQ(pointer_state.x, 20);
    auto screen = [&](int x, int y) { return reinterpret_cast<uint32_t*>(mem.data())[y * 40 + x]; };
    EXPECT_EQ(screen(20, 20), 0x1A1423u);
    EXPECT_EQ(screen(21, 22), 0xFF3737u);
    EXPECT_EQ(screen(22, 21), 0x0000FFu);
    EXPECT_EQ(pixel_at(run_context().window.surface, 20, 20), 0x0000FFu);
    // Near the bottom-right corner only the part inside the canvas is drawn.
    host_mouse_report(0, 100, 100, 0);
    present();  // the pointer of the frame's record
    EXPECT_EQ(screen(20, 20), 0x1A1423u);
    input_frame();
    present();
    EXPECT_EQ(screen(39, 39), 0x1A1423u);
    EXPECT_EQ(pixel_at(run_context().window.surface, 39, 39), 0x0000FFu);
    host_mouse_report(0, -100, -100, 0);
    input_frame();
    present();
    EXPECT_EQ(screen(0, 0), 0x1A1423u);
    host_usb_attach(1, false);
    input_frame();
    present();
    EXPECT_EQ(screen(0, 0), 0x0000FFu);
}

// A frame that drew nothing new leaves the screen as present() would at that moment:
// the pointer's hue moves on with the clock, every other pixel stays.
TEST_F(WindowTest, UnchangedFrameTurnsOnlyThePointerHue) {
    constexpr uint64_t kPerMs = 62500;  // the counter's ticks per millisecond
    for (uint8_t bpp : {32, 24, 16})
        for (int32_t at : {10, 35}) {  // the arrow whole, and cut by the canvas's corner
            auto shown = [&](bool unchanged) {
                auto mem = fake_fb(40, 40, bpp, 1, 2);
                EXPECT_TRUE(open_window(0, 0));
                for (uint64_t i = 0; i < run_context().window.surface.pixels.size(); i++)
                    run_context().window.surface.pixels.data()[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
                host_usb_attach(1, true);
                pointer_state = PointerState{1, 0, at, at, 0};
                input_frame();
                host_clock_set(unchanged ? 0 : 1500 * kPerMs);
                present();
                if (unchanged) {
                    host_clock_set(1500 * kPerMs);
                    present_unchanged();
                }
                return mem;
            };
            std::vector<uint8_t> drawn = shown(false), kept = shown(true);
            EXPECT_EQ(kept, drawn) << int(bpp) << " at " << at;
        }
}

TEST_F(WindowTest, OnePixelCanvasKeepsItsPixel) {
    framebuffer_info.present = false;
    ASSERT_TRUE(open_window(1, 1));
    pixel_at(run_context().window.surface, 0, 0) = 0x445566;
    host_usb_attach(1, true);
    input_frame();
    present();
    EXPECT_EQ(pointer_state.x, 0);
    EXPECT_EQ(pixel_at(run_context().window.surface, 0, 0), 0x445566u);
    EXPECT_EQ(mouse_state().x, 0);
    host_usb_attach(1, false);
    EXPECT_EQ(mouse_state().x, 0);  // the frame's record until the next frame
    input_frame();
    EXPECT_EQ(mouse_state().x, -10000);
}

TEST_F(WindowTest, KeyByteMachine) {
    struct Case {
        std::string bytes;
        std::vector<std::string> events;
        std::string text;
    } cases[] = {
        {"\x1b[A", {"up"}, ""},
        {"\x1b[B\x1b[C\x1b[D", {"down", "right", "left"}, ""},
        {"\x1bx", {"escape", "x"}, "x"},
        {"\x1b[[x", {"x"}, "x"},      // ESC [ [ drops back to normal
        {"\x1b[Zq", {"q"}, "q"},      // unknown final byte dropped
        {"\r\n", {"enter"}, "\n"},  // CR LF is one Enter
        {"\n", {"enter"}, "\n"},
        {"\x7f\x08", {"backspace", "backspace"}, "\b\b"},
        {"A1 ;\t", {"a", "1", "space", "tab"}, "A1 ;"},
        {"[", {}, "["},
        {std::string("\x01\x80\xff", 3), {}, ""},
    };
    for (const Case& k : cases) {
        run_context().input = InputState{};
        while (serial_rx_pop() >= 0) {}  // what a line end left for the next frame
        frame(k.bytes);
        EXPECT_EQ(events(), k.events) << k.bytes;
        EXPECT_EQ(text_take(), k.text) << k.bytes;
        EXPECT_EQ(run_context().input.text, "");
    }
    // Escape sequences and ESC survive the end of a frame.
    run_context().input = InputState{};
    frame("\x1b[");
    frame("A");
    EXPECT_EQ(events(), std::vector<std::string>{"up"});
    frame("\x1b");  // a lone ESC at the end of what arrived
    EXPECT_EQ(events(), std::vector<std::string>{"escape"});
    EXPECT_TRUE(key_pressed("escape"));
    EXPECT_EQ(run_context().input.esc_state, 0);
    EXPECT_TRUE(key_down("ESCAPE"));
    // Typed text accumulates across frames until taken; events last one frame.
    frame("ab");
    frame("c");
    EXPECT_EQ(events(), std::vector<std::string>{"c"});
    EXPECT_EQ(text_take(), "abc");
    // Serial bytes come first, then the USB key ring.
    host_usb_keys("u");
    host_serial_feed("s");
    input_frame();
    EXPECT_EQ(text_take(), "su");
}

// Lines typed together reach the frames one at a time, each with its own Enter; the
// keys around them keep their order.
TEST_F(WindowTest, EachFrameTakesOneLine) {
    frame("one\rtwo\r\nthree\r\x1b[Bx");
    EXPECT_EQ(events(), (std::vector<std::string>{"o", "n", "e", "enter"}));
    EXPECT_EQ(text_take(), "one\n");
    input_frame();
    EXPECT_EQ(text_take(), "two\n");  // its LF belongs to the CR
    input_frame();
    EXPECT_EQ(events(), (std::vector<std::string>{"t", "h", "r", "e", "e", "enter"}));
    EXPECT_EQ(text_take(), "three\n");
    input_frame();
    EXPECT_EQ(events(), (std::vector<std::string>{"down", "x"}));
    EXPECT_EQ(text_take(), "x");
    input_frame();
    EXPECT_TRUE(events().empty());
}

// A key pressed and let go between two frames is pressed, and down, in the next frame
// only; a key held over frames is pressed once. The frame step polls once.
TEST_F(WindowTest, TapsBetweenFramesArePresses) {
    const uint8_t f1[8] = {0, 0, 0x3A, 0, 0, 0, 0, 0}, ctrl_s[8] = {0x01, 0, 0x16, 0, 0, 0, 0, 0}, none[8] = {};
    int polls = 0;
    host_usb_set_poll_hook([&] { polls++; });
    host_usb_report(f1);
    host_usb_report(none);
    host_usb_report(ctrl_s);
    host_usb_report(none);
    input_frame();
    EXPECT_EQ(polls, 1);
    for (std::string_view k : {"f1", "s", "ctrl", "lctrl"}) {
        EXPECT_TRUE(key_pressed(k)) << k;
        EXPECT_TRUE(key_down(k)) << k;
    }
    EXPECT_FALSE(key_pressed("f2"));
    EXPECT_FALSE(key_down("rctrl"));
    input_frame();
    EXPECT_FALSE(key_pressed("f1"));
    EXPECT_FALSE(key_down("f1"));
    host_usb_report(f1);
    input_frame();
    host_usb_report(f1);  // the same report again: still held, no new press
    input_frame();
    EXPECT_TRUE(key_down("f1"));
    EXPECT_FALSE(key_pressed("f1"));
    host_usb_report(none);
    host_usb_set_poll_hook(nullptr);
}

TEST_F(WindowTest, KeyNames) {
    struct Case {
        const char* name;
        KeyCodes codes;
    } cases[] = {
        {"a", {1, {0x04, 0}}}, {"z", {1, {0x1D, 0}}}, {"1", {1, {0x1E, 0}}}, {"0", {1, {0x27, 0}}},
        {"f", {1, {0x09, 0}}}, {"f1", {1, {0x3A, 0}}}, {"f12", {1, {0x45, 0}}}, {"f+5", {1, {0x3E, 0}}},
        {"f0", {0, {0, 0}}}, {"f13", {0, {0, 0}}}, {"f++5", {0, {0, 0}}}, {"f-1", {0, {0, 0}}},
        {"return", {2, {0x28, 0x58}}}, {"esc", {1, {0x29, 0}}}, {"up", {1, {0x52, 0}}},
        {"leftctrl", {2, {0xE0, 0xE4}}}, {"rshift", {1, {0xE5, 0}}}, {"cmd", {2, {0xE3, 0xE7}}},
        {"pagedown", {1, {0x4E, 0}}}, {"A", {0, {0, 0}}}, {"", {0, {0, 0}}}, {"shiftx", {0, {0, 0}}},
    };
    for (const Case& k : cases) {
        KeyCodes got = key_code_by_name(k.name);
        EXPECT_EQ(got.count, k.codes.count) << k.name;
        for (int i = 0; i < got.count; i++) EXPECT_EQ(got.code[i], k.codes.code[i]) << k.name;
    }
}

TEST_F(WindowTest, KeyDownAndPressedFollowTheReportSnapshots) {
    uint8_t rshift[8] = {0x20, 0, 0, 0, 0, 0, 0, 0};
    host_usb_report(rshift);
    input_frame();
    EXPECT_TRUE(key_down("lshift"));
    EXPECT_TRUE(key_down("rshift"));
    EXPECT_TRUE(key_pressed("Shift"));
    input_frame();
    EXPECT_TRUE(key_down("shift"));
    EXPECT_FALSE(key_pressed("shift"));
    uint8_t lshift_a[8] = {0x02, 0, 0x04, 0x58, 0, 0, 0, 0};
    host_usb_report(lshift_a);
    EXPECT_FALSE(key_down("a"));  // the record changes only in the frame step
    input_frame();
    EXPECT_FALSE(key_down("rshift"));
    EXPECT_TRUE(key_down("a"));
    EXPECT_TRUE(key_pressed("a"));
    EXPECT_TRUE(key_pressed("enter"));  // keypad Enter
    EXPECT_FALSE(key_down("b"));
    uint8_t none[8] = {};
    host_usb_report(none);
    frame("A");
    EXPECT_TRUE(key_down("A"));
    EXPECT_TRUE(key_down("a"));
    EXPECT_TRUE(key_pressed("a"));  // from the event, not the report
}

TEST_F(WindowTest, CtrlQClosesOnlyInsideAProgramRun) {
    framebuffer_info.present = false;
    ASSERT_TRUE(open_window(4, 4));
    frame("\x11");
    EXPECT_EQ(run_context().window.open, 1);
    EXPECT_EQ(run_context().input.quit_request, 0);
    run_context().depth = 1;
    frame("\x11");
    EXPECT_EQ(run_context().window.open, 0);
}

TEST_F(WindowTest, WheelIsTakenOncePerFrame) {
    host_usb_attach(1, true);
    host_mouse_report(1, 3, -2, 5);
    host_mouse_report(5, 0, 0, -1);
    input_frame();
    EXPECT_EQ(mouse_state().buttons, 5);
    EXPECT_EQ(run_context().input.wheel, 4);
    input_frame();
    EXPECT_EQ(run_context().input.wheel, 0);
}

// The arrow's pixels follow the curve rule, evaluated in single precision.
TEST_F(WindowTest, ArrowFollowsItsCurve) {
    auto bound = [](float z) {
        float a = z / 11.0f;
        return 15.0f - 4.0f * a - 14.0f * a * (1.0f - a);
    };
    auto inside = [&](int c, int r) {
        if (c < 0 || c > 10 || r < 0 || r > 15) return false;
        float x = c + 0.5f, y = r + 0.5f;
        return x <= y && y <= bound(x);
    };
    auto mem = fake_fb(16, 16, 32, 0, 0);
    ASSERT_TRUE(open_window(0, 0));
    host_usb_attach(1, true);
    pointer_state = PointerState{1, 0, 0, 0, 0};
    host_clock_set(0);
    input_frame();
    present();
    auto screen = [&](int x, int y) { return reinterpret_cast<uint32_t*>(mem.data())[y * 16 + x]; };
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 11; c++) {
            uint32_t want = 0;
            if (inside(c, r)) {
                bool fill = c >= 1 && c <= 9 && inside(c - 1, r) && inside(c + 1, r) && inside(c, r - 1) &&
                            inside(c, r + 1);
                want = fill ? pointer_fill(0) : 0x1A1423;
            }
            EXPECT_EQ(screen(c, r), want) << c << "," << r;
        }
}

}  // namespace
