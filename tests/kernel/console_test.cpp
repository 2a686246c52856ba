#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/framebuffer.h"
#include "board/serial.h"
#include "board/usb_input.h"
#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/fbcon.h"
#include "kernel/font8x8.h"
#include "kernel/key_input.h"
#include "kernel/print.h"
#include "kernel/serial_ring.h"
#include "kernel/splash.h"

using namespace board;
using namespace kernel;

namespace {

// A framebuffer of our own for each test, with the mirror on and the console clear.
class ConsoleTest : public ::testing::Test {
protected:
    std::vector<uint8_t> pixels;
    FramebufferInfo saved{};
    uint8_t saved_mirror = 0;

    void SetUp() override {
        saved = framebuffer_info;
        saved_mirror = console_mirror;
        host_console_echo(false);
        use(1280, 720, 32);
    }
    void TearDown() override {
        framebuffer_info = saved;
        console_mirror = saved_mirror;
        glyph_scale = 1;
        host_console_take();
        host_console_echo(true);
    }
    void use(uint32_t w, uint32_t h, uint32_t bpp) {
        pixels.assign(size_t{w} * h * 4 + 64, 0xEE);
        FramebufferInfo fb{};
        fb.present = true, fb.bpp = static_cast<uint8_t>(bpp), fb.width = w, fb.height = h;
        fb.pitch = w * bpp / 8, fb.margin_x = w / 48, fb.margin_y = h / 48;
        fb.address = reinterpret_cast<uint64_t>(pixels.data());
        framebuffer_info = fb;
        fbcon_reset();
        host_console_take();
    }
    // The stored colour of framebuffer pixel (x, y), as 0xRRGGBB for 32-bit pixels.
    uint32_t px(uint32_t x, uint32_t y) const {
        const FramebufferInfo& fb = framebuffer_info;
        const uint8_t* p = pixels.data() + size_t{y} * fb.pitch + size_t{x} * (fb.bpp / 8);
        uint32_t v = 0;
        memcpy(&v, p, fb.bpp / 8);
        return v;
    }
    // Reads n glyphs drawn at scale 1 from screen-area (x, y) in colour fg; '?' for no match.
    std::string read_text(uint32_t x, uint32_t y, size_t n, uint32_t fg, uint32_t scale = 1) const {
        const FramebufferInfo& fb = framebuffer_info;
        std::string out;
        for (size_t i = 0; i < n; i++) {
            uint8_t rows[8] = {};
            for (uint32_t r = 0; r < 8; r++)
                for (uint32_t c = 0; c < 8; c++)
                    if (px(fb.margin_x + x + static_cast<uint32_t>(i) * 8 * scale + c * scale,
                           fb.margin_y + y + r * scale) == fg)
                        rows[r] |= static_cast<uint8_t>(1 << c);
            char found = '?';
            for (int g = 0; g < 95 && found == '?'; g++)
                if (memcmp(Font8x8[g], rows, 8) == 0) found = static_cast<char>(32 + g);
            out += found;
        }
        return out;
    }
    std::string grid_row(uint64_t r, size_t n) const {
        return std::string(reinterpret_cast<const char*>(text_grid) + r * kFbconCols, n);
    }
};

TEST_F(ConsoleTest, LinesGoToSerialAndTheTextConsole) {
    console_write("a\nb");
    EXPECT_EQ(host_console_take(), "a\nb");  // the host port writes CR LF as LF
    EXPECT_EQ(grid_row(0, 2), "a ");
    EXPECT_EQ(grid_row(1, 2), "b ");
    EXPECT_EQ(fbcon_col, 1u);
    EXPECT_EQ(fbcon_row, 1u);
    EXPECT_EQ(read_text(8, 224, 1, kFbconText), "a");
    EXPECT_EQ(read_text(8, 234, 1, kFbconText), "b");
    // The first cell's top-left pixel on a 1280 x 720 screen, on the console background.
    EXPECT_EQ(px(34, 239), kFbconBackground);
    EXPECT_EQ(px(33, 239), kFbconBackground);  // the 8-pixel left border is cleared too
}

TEST_F(ConsoleTest, Geometry) {
    struct Case { uint32_t w, h; uint32_t cols, rows; bool exists; };
    const Case cases[] = {
        {1280, 720, 151, 46, true},
        {1920, 1080, 200, 81, true},  // capped at 200 columns
        {20, 720, 0, 46, false},
    };
    for (const Case& c : cases) {
        use(c.w, c.h, 32);
        FbconGeometry g = fbcon_geometry();
        uint32_t vh = fb_visible_height();
        EXPECT_EQ(g.columns, c.cols) << c.w << "x" << c.h;
        EXPECT_EQ(g.exists, vh >= 235 && c.cols > 0) << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
    }
    // Visible height 234 has no console, 235 has one row.
    use(400, 244, 32);
    EXPECT_EQ(fb_visible_height(), 234u);
    EXPECT_FALSE(fbcon_geometry().exists);
    use(400, 245, 32);
    EXPECT_EQ(fb_visible_height(), 235u);
    EXPECT_TRUE(fbcon_geometry().exists);
    EXPECT_EQ(fbcon_geometry().rows, 1u);
}

TEST_F(ConsoleTest, WrapBackspaceAndScroll) {
    std::string line(152, 'x');
    console_write(line.c_str());
    EXPECT_EQ(fbcon_row, 1u);
    EXPECT_EQ(fbcon_col, 1u);
    EXPECT_EQ(grid_row(1, 2), "x ");
    console_write("\r\b");  // backspace at column 0 changes nothing
    EXPECT_EQ(fbcon_col, 0u);
    EXPECT_EQ(grid_row(1, 1), "x");
    console_write("\nyz\b");
    EXPECT_EQ(grid_row(2, 2), "y ");
    EXPECT_EQ(read_text(16, 244, 1, kFbconText), " ");  // z erased

    // Fill to the last row: a line feed there scrolls at once and keeps the cursor visible.
    use(1280, 720, 32);
    for (int i = 0; i < 46; i++) console_write(("L" + std::to_string(i) + "\n").c_str());
    EXPECT_EQ(fbcon_row, 45u);
    EXPECT_EQ(grid_row(0, 3), "L1 ");
    EXPECT_EQ(grid_row(44, 3), "L45");
    EXPECT_EQ(grid_row(45, 3), "   ");
    EXPECT_EQ(read_text(8, 224, 2, kFbconText), "L1");
    EXPECT_EQ(read_text(8, 224 + 440, 3, kFbconText), "L45");
}

TEST_F(ConsoleTest, LongTextsEndInTheSamePictureAsByteByByte) {
    std::string text;
    for (int i = 0; i < 120; i++) text += "line " + std::to_string(i) + std::string(i % 170, '#') + "\b\n";
    for (char c : text) console_write(&c, 1);
    std::vector<uint8_t> by_byte = pixels;
    use(1280, 720, 32);
    console_write(text.data(), text.size());
    EXPECT_TRUE(pixels == by_byte);
    EXPECT_EQ(grid_row(44, 9), "line 119#");
}

TEST_F(ConsoleTest, MirrorOffOrNoFramebufferDrawsNothing) {
    console_mirror = false;
    console_write("q");
    EXPECT_EQ(grid_row(0, 1), " ");
    console_mirror = true;
    framebuffer_info.present = 0;
    console_write("q");
    fb_fill_rect(0, 0, 10, 10, 0x123456);
    EXPECT_EQ(grid_row(0, 1), " ");
    EXPECT_EQ(host_console_take(), "qq");
}

TEST_F(ConsoleTest, PixelFormats) {
    struct Case { uint32_t bpp; uint32_t stored; };
    const Case cases[] = {{32, 0x00123456}, {24, 0x123456}, {16, 0x11AA}, {8, 0xEE}};
    for (const Case& c : cases) {
        use(64, 64, c.bpp);
        fb_fill_rect(0, 0, 1, 1, 0x123456);
        EXPECT_EQ(px(1, 1), c.stored) << c.bpp;  // margins are 1 pixel here
    }
}

TEST_F(ConsoleTest, FillAndGlyphsClipAtTheEdges) {
    use(96, 96, 32);  // margins 2
    fb_fill_rect(90, 0, 100, 1, 0xABCDEF);
    EXPECT_EQ(px(95, 2), 0xABCDEFu);
    EXPECT_EQ(px(0, 3), 0xEEEEEEEEu);  // nothing wrapped onto the next row
    fb_fill_rect(0xFFFFFFF0u, 0, 100, 1, 0x111111);  // far off screen, not wrapped onto it
    EXPECT_EQ(px(2, 2), 0xEEEEEEEEu);

    glyph_scale = 3;
    fb_draw_char(80, 10, 'W', 0xFFFFFF, 0x000001);  // cell crosses the right edge
    EXPECT_EQ(px(95, 12), 0x000001u);
    EXPECT_EQ(px(0, 13), 0xEEEEEEEEu);
    glyph_scale = 1;
    fb_draw_char(0, 40, 200, 0xFFFFFF, 0x000002);  // outside 32..126: a background cell
    for (uint32_t y = 42; y < 50; y++)
        for (uint32_t x = 2; x < 10; x++) EXPECT_EQ(px(x, y), 0x000002u);
}

TEST_F(ConsoleTest, SplashShowsNameBoardAndDisplay) {
    board_kind = kBoardPi3;
    boot_splash();
    EXPECT_EQ(px(26, 15), 0x6C3AFFu);      // title bar from the margin
    EXPECT_EQ(px(1279, 15 + 63), 0x6C3AFFu);  // to the screen's right edge, 64 high
    EXPECT_EQ(px(26, 15 + 64), 0x141420u);
    EXPECT_EQ(read_text(28, 20, 6, 0xFFFFFF, 3), "VeskOS");
    EXPECT_EQ(read_text(28, 104, 21, 0xFFFFFF, 2), "Welcome -- first boot");
    EXPECT_EQ(read_text(28, 152, 33, 0xC8C8D8), "a from-scratch OS written in Vesk");
    EXPECT_EQ(read_text(28, 176, 36, 0x66CCFF), "Raspberry Pi 3 (BCM2837, Cortex-A53)");
    EXPECT_EQ(read_text(28, 200, 36, 0xC8C8D8), "display: 1280 x 720  (auto-detected)");
    EXPECT_EQ(glyph_scale, 1u);
}

TEST(Print, DecimalAndHex) {
    char buf[8];
    EXPECT_EQ(u32_to_decimal(buf, 2, 1234), 2u);
    EXPECT_EQ(std::string(buf, 2), "12");
    EXPECT_EQ(u32_to_decimal(buf, 0, 1234), 0u);
    EXPECT_EQ(u32_to_decimal(buf, 8, 0), 1u);
    EXPECT_EQ(buf[0], '0');
    host_console_echo(false);
    host_console_take();
    print_hex64("  elr=", 0x80000);
    print_hex64("v=", 0xDEADBEEFCAFEF00Dull);
    EXPECT_EQ(host_console_take(), "  elr=0x0000000000080000\nv=0xdeadbeefcafef00d\n");
    host_console_echo(true);
}

}  // namespace

TEST(SerialRing, HoldsAPastedScreenfulAndRefusesWhatDoesNotFit) {
    while (serial_rx_pop() >= 0) {}
    EXPECT_EQ(serial_rx_room(), 4095u);
    for (int i = 0; i < 4095; i++) ASSERT_TRUE(serial_rx_push(static_cast<uint8_t>(i % 251)));
    EXPECT_EQ(serial_rx_room(), 0u);
    EXPECT_FALSE(serial_rx_push(7));  // refused, so the filler keeps it for later
    EXPECT_EQ(serial_rx_pop(), 0);
    EXPECT_TRUE(serial_rx_push(250));
    for (int i = 1; i < 4095; i++) ASSERT_EQ(serial_rx_pop(), i % 251);
    EXPECT_EQ(serial_rx_pop(), 250);
    EXPECT_EQ(serial_rx_pop(), -1);
}

// Bytes typed ahead of a console run that never reads them: Ctrl-C is taken out as it
// arrives, so it ends the run however full the ring is, and everything typed before it
// goes, as a terminal's interrupt flushes its input queue; the overflow went with it, so
// no count of it is said. What is typed after it reaches the next reader, and outside a
// run byte 3 is a plain byte.
TEST(SerialRing, CtrlCGetsPastAFullRingAndDropsWhatCameBefore) {
    while (next_key_byte() >= 0) {}
    host_console_echo(false);
    host_console_take();
    key_break_arm(true);
    host_serial_feed(std::string(5000, 'a') + "\x03");
    EXPECT_EQ(serial_rx_room(), 0u);
    EXPECT_TRUE(key_break_take());
    EXPECT_FALSE(key_break_take());
    key_break_arm(false);
    host_serial_feed("b");
    EXPECT_EQ(next_key_byte(), 'b');
    EXPECT_EQ(next_key_byte(), -1);
    EXPECT_EQ(host_console_take(), "");
    host_serial_feed("\x03");
    EXPECT_EQ(next_key_byte(), 3);
    EXPECT_EQ(host_console_take(), "");
    host_console_echo(true);
}

// What the interpreter asks after every builtin, without looking at the sources: a
// Ctrl-C noted in a run, from its arrival (on the line, or found by a read) until it is
// taken or the run ends; never outside a run.
TEST(KeyInput, ABreakIsPendingFromItsArrivalUntilTakenOrTheRunEnds) {
    struct Case {
        const char* name;
        void (*steps)();
        bool pending;
    } cases[] = {
        {"outside a run", [] { host_serial_feed("\x03"); }, false},
        {"a run, nothing typed", [] { key_break_arm(true); }, false},
        {"on the line", [] { key_break_arm(true); host_serial_feed("\x03"); }, true},
        {"typed ahead, not looked at", [] { serial_rx_push(3); key_break_arm(true); }, false},
        {"typed ahead, then read", [] { serial_rx_push(3); key_break_arm(true); next_key_byte(); }, true},
        {"taken", [] { key_break_arm(true); host_serial_feed("\x03"); key_break_take(); }, false},
        {"the run ended", [] { key_break_arm(true); host_serial_feed("\x03"); key_break_arm(false); }, false},
    };
    host_console_echo(false);
    for (const Case& c : cases) {
        while (next_key_byte() >= 0) {}
        c.steps();
        EXPECT_EQ(key_break_pending(), c.pending) << c.name;
        while (key_break_armed()) key_break_arm(false);
        while (next_key_byte() >= 0) {}
    }
    host_console_take();
    host_console_echo(true);
}

// What "before the Ctrl-C" is depends on how it came: arriving on the line, it drops
// all that the rings and the bytes already looked at hold; found in a ring (typed before
// the run, or on the USB keyboard), what came ahead of it in the order read. What comes
// after it stays, whichever way.
TEST(KeyInput, CtrlCDropsWhatWasTypedBeforeIt) {
    struct Case {
        const char* name;
        bool typed_before_run;
        void (*type)();
        std::string left;
    } cases[] = {
        {"on the line", false, [] { host_serial_feed("ab"); host_usb_keys("u"); host_serial_feed("\x03" "cd"); }, "cd"},
        {"on the line after a look", false,
         [] { host_serial_feed("ab"); key_break_take(); host_serial_feed("\x03" "cd"); }, "cd"},
        {"typed ahead of the run", true,
         [] { serial_rx_push('a'); serial_rx_push(3); serial_rx_push('b'); host_usb_keys("u"); }, "bu"},
        {"on the keyboard", false, [] { host_serial_feed("s"); host_usb_keys("a\x03" "b"); }, "b"},
        {"twice", false, [] { host_serial_feed("a\x03" "b"); host_usb_keys("c\x03" "d"); }, "d"},
    };
    host_console_echo(false);
    for (const Case& c : cases) {
        while (next_key_byte() >= 0) {}
        host_console_take();
        if (c.typed_before_run) c.type();
        key_break_arm(true);
        if (!c.typed_before_run) c.type();
        EXPECT_TRUE(key_break_take()) << c.name;
        key_break_arm(false);
        std::string left;
        for (int b = next_key_byte(); b >= 0; b = next_key_byte()) left += static_cast<char>(b);
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(host_console_take(), "") << c.name;
    }
    host_console_echo(true);
}

namespace {

// A ring whose takes let the receive interrupt in, at one chosen point before or after
// a take, with Ctrl-C and then "de" arriving on the line.
int (*taken_ring)() = nullptr;
int break_point = 0, points_passed = 0;

int take_letting_the_break_in() {
    auto point = [] {
        if (points_passed++ == break_point) host_irq_raise([] { host_serial_feed("\x03" "de"); });
    };
    point();
    int b = taken_ring();
    point();
    return b;
}

}  // namespace

// A look moves the rings' bytes into the held ones while the interrupt may catch Ctrl-C
// at any point of that move: whatever was typed before it goes, a byte between its ring
// and the held ones too, and what followed it stays, whichever ring the move empties.
TEST(KeyInput, CtrlCAtAnyPointOfTheMoveDropsWhatCameBefore) {
    struct Case {
        const char* ring;
        int (*take)();
        bool from_usb;
        void (*type)(const std::string&);
    } cases[] = {
        {"serial", serial_rx_pop, false, host_serial_feed},
        {"usb", usb_key_pop, true, host_usb_keys},
    };
    host_console_echo(false);
    for (const Case& c : cases) {
        // Four takes of "abc" (the last finds the ring dry), each with a point either side.
        for (break_point = 0; break_point < 8; break_point++) {
            while (next_key_byte() >= 0) {}
            key_break_arm(true);
            c.type("abc");
            taken_ring = c.take;
            points_passed = 0;
            EXPECT_TRUE(key_hold_all(take_letting_the_break_in, c.from_usb));
            EXPECT_TRUE(key_break_take());
            key_break_arm(false);
            std::string left;
            for (int b = next_key_byte(); b >= 0; b = next_key_byte()) left += static_cast<char>(b);
            EXPECT_EQ(left, "de") << c.ring << " ring, break at point " << break_point;
        }
    }
    host_console_take();
    host_console_echo(true);
}

namespace {

// The host's serial port, polled from stdin, as a board without the receive interrupt
// has it: stdin becomes a pipe whose bytes wait until board_serial_poll reads them.
struct PolledPort {
    int in[2] = {-1, -1};
    int saved = dup(0);
    PolledPort() {
        EXPECT_EQ(pipe(in), 0);
        dup2(in[0], 0);
        host_serial_use_stdin(true);
    }
    ~PolledPort() {
        host_serial_use_stdin(false);
        dup2(saved, 0);
        close(saved);
        close(in[0]);
        close(in[1]);
    }
    void type(const std::string& bytes) const { EXPECT_EQ(write(in[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
};

}  // namespace

// Bytes typed before a Ctrl-C may still wait in a polled source when the Ctrl-C from the
// other one is noted: in the serial port (not yet polled, or landing while USB is
// polled) or in the USB controller. They go with everything else typed before it, and
// never reach the prompt; what follows the Ctrl-C stays.
TEST(KeyInput, CtrlCDropsWhatThePolledSourcesStillHold) {
    struct Case {
        const char* name;
        const char* in_port;
        void (*on_usb_poll)(const PolledPort&);  // once, as keys reaching the controller
        std::string (*read)();                    // what the run takes as it notes the Ctrl-C
        std::string left;
    } cases[] = {
        {"a USB Ctrl-C read before the port is polled", "sss",
         [](const PolledPort&) { host_usb_keys("\x03" "cd"); },
         [] { return std::string(1, static_cast<char>(next_key_byte())); }, "cd"},
        {"serial bytes landing while USB is polled", "",
         [](const PolledPort& port) { port.type("sss"); host_usb_keys("\x03" "cd"); },
         [] { return std::string(key_break_take() ? "" : "(no break)"); }, "cd"},
        {"a serial Ctrl-C while USB keys wait", "\x03" "cd",
         [](const PolledPort&) { host_usb_keys("uuu"); },
         [] { return std::string(key_break_take() ? "" : "(no break)"); }, "cd"},
    };
    uint8_t saved_kind = board_kind;
    board_kind = kBoardPi5;  // its serial port is polled
    host_console_echo(false);
    for (const Case& c : cases) {
        while (next_key_byte() >= 0) {}
        PolledPort port;
        void (*hook)(const PolledPort&) = c.on_usb_poll;
        host_usb_set_poll_hook([&] {
            if (auto h = std::exchange(hook, nullptr)) h(port);
        });
        key_break_arm(true);
        port.type(c.in_port);
        std::string left = c.read();
        key_break_take();
        key_break_arm(false);
        for (;;) {
            board_serial_poll();
            int b = next_key_byte();
            if (b < 0) break;
            left += static_cast<char>(b);
        }
        EXPECT_EQ(left, c.left) << c.name;
        host_usb_set_poll_hook(nullptr);
    }
    board_kind = saved_kind;
    host_console_take();
    host_console_echo(true);
}

// The USB key ring is small: keys that find it full are counted too, and the count is
// said once the ring has been read dry, whether the frame or a run's Ctrl-C look read it.
TEST(SerialRing, AFullUsbKeyRingSaysHowManyKeysItDropped) {
    while (next_key_byte() >= 0) {}
    host_console_echo(false);
    host_console_take();
    for (bool look : {false, true}) {
        host_usb_keys(std::string(70, 'k'));
        if (look) {
            key_break_arm(true);
            EXPECT_FALSE(key_break_take());
            key_break_arm(false);
        }
        int kept = 0;
        while (take_key_byte() == 'k') kept++;
        EXPECT_EQ(kept, 63) << look;
        EXPECT_EQ(host_console_take(), "usb: 7 typed bytes dropped (input full)\n") << look;
    }
    host_console_echo(true);
}
