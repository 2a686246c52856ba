/*
 * Calls the window, drawing, file, text and input builtins by name, as a script would, and checks
 * what they return and what they leave in the shared run context. Tests start from an empty window
 * and input state with no framebuffer, and pixels are read straight from the window's surface.
 * Tests that draw must open the window first; colour and clip then carry over between calls, so
 * the order of lines inside a test matters.
 */
#include <cmath>
#include <vector>

#include "board/framebuffer.h"
#include "kernel/heap.h"
#include "runtime/builtins.h"
#include "runtime/builtins_window.h"
#include "runtime/run_context.h"
#include "runtime/window.h"
#include "tests/gfx/canvas_fixture.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace {

Value call(std::string_view name, std::vector<Value> args = {}) {
    return builtin_call(name.data(), name.size(), args.data(), args.size());
}
bool handled(std::string_view name) {
    return builtin_gfx_family(name.data(), name.size(), nullptr, 0).handled;
}
Value n(double d) { return Value::number(d); }
Value s(std::string_view t) { return make_string(t); }

// Family calls on a fresh 20 x 20 window without a framebuffer.
class FamilyTest : public ::testing::Test {
protected:
    FramebufferInfo saved{};
    // The copy must be taken before present is cleared, or TearDown would put the cleared flag
    // back for later tests.
    void SetUp() override {
        kernel_ensure_init();
        saved = framebuffer_info;
        framebuffer_info.present = false;
        run_context().window = WindowCanvas{};
        run_context().input = InputState{};
    }
    void TearDown() override {
        framebuffer_info = saved;
        run_context().window = WindowCanvas{};
    }
    void open() { call("open_window", {n(20), n(20)}); }
};

TEST_F(FamilyTest, ColourWordsAndHsl) {
    // Red, green and blue are clamped to 0..255 and missing ones count as 255. So 300, -5 and the
    // text 12 give FF, 00 and 0C; abc has no number and gives 00, with FF for the two missing; NaN
    // gives 00, true 01, and 7.9 truncates to 07.
    struct Case {
        std::vector<Value> args;
        uint32_t word;
    } cases[] = {
        {{}, 0xFFFFFF},
        {{n(300), n(-5), s("12")}, 0xFF000C},
        {{s("abc")}, 0x00FFFF},
        {{n(NAN), Value::boolean(true), n(7.9)}, 0x000107},
    };
    for (auto& k : cases) {
        call("set_color", k.args);
        EXPECT_EQ(run_context().window.pen.colour, k.word);
    }
    call("色設定", {n(1), n(2), n(3)});
    EXPECT_EQ(run_context().window.pen.colour, 0x010203u);
    // The default equals hue 0, saturation 70, lightness 50: red is 0.85 × 255 = 216.75, cut to
    // D8, and the others 0.15 × 255 = 38.25, cut to 26.
    call("set_color_hsl");
    EXPECT_EQ(run_context().window.pen.colour, 0xD82626u);
    call("สีHSLวาด", {n(120), n(100), n(50)});
    EXPECT_EQ(run_context().window.pen.colour, 0x00FF00u);
}

TEST_F(FamilyTest, NamesAndAliases) {
    for (const char* name : {"fill", "quit", "draw_filled_circle", "screenshot", "填", "วาดสามเหลี่ยม", "HSL색설정"})
        EXPECT_TRUE(handled(name)) << name;
    // Names must match whole and in case: a longer word, a bare prefix such as px_, the front part
    // of an alias and bytes that are not UTF-8 are all refused.
    for (const char* name : {"", "Fill", "fills", "สีHSL", "print", "px_", "daw_play", "\xff\xfe\xfd"})
        EXPECT_FALSE(handled(name)) << name;
}

TEST_F(FamilyTest, NoWindowMeansNothingDrawn) {
    EXPECT_EQ(call("get_width").as_number(), 0);
    EXPECT_TRUE(call("window_is_open").is_false());
    call("px_rect", {n(0), n(0), n(5), n(5), n(0xFF)});
    call("fill", {n(1)});
    call("px_clip", {n(1), n(1), n(1), n(1)});
    call("draw_poly", {list_new()});
    EXPECT_EQ(run_context().window.pen.clip_on, 0u);
    EXPECT_TRUE(call("px_image", {s("nothing/here.png")}).is_false());
}

TEST_F(FamilyTest, FillClipAndWindowState) {
    open();
    EXPECT_EQ(call("get_width").as_number(), 20);
    // The clip edges round outward: 0.5 to 2.5 becomes columns and rows 0 to 3, end excluded, so
    // nine pixels stay open to drawing.
    call("px_clip", {n(0.5), n(0.5), n(2), n(2)});
    EXPECT_EQ(run_context().window.pen.clip_x0, 0);
    EXPECT_EQ(run_context().window.pen.clip_x1, 3);
    EXPECT_EQ(run_context().window.pen.clip_y1, 3);
    // fill ignores the clip set above and covers all 400 pixels.
    call("fill", {n(1.9), n(2.9), n(3.9)});
    EXPECT_EQ(count_not(run_context().window.surface, 0x010203), 0);
    call("清");
    EXPECT_EQ(count_not(run_context().window.surface, 0), 0);
    call("px_rect", {n(-10), n(-10), n(100), n(100), n(0xFFFFFF)});
    EXPECT_EQ(count_not(run_context().window.surface), 9);
    call("px_unclip");
    // Extreme coordinates saturate instead of overflowing: NaN becomes 0 and 1e300 the largest
    // int32.
    call("px_clip", {n(NAN), n(1e300), n(-1e300), n(5)});
    EXPECT_EQ(run_context().window.pen.clip_x0, 0);
    EXPECT_EQ(run_context().window.pen.clip_y0, INT32_MAX);
    call("px_theme", {n(0.6)});
    EXPECT_EQ(run_context().window.pen.theme, 1);

    uint64_t frames = call("frame_count").as_number();
    for (int i = 0; i < 3; i++) call(i == 1 ? "表示" : "present");
    EXPECT_EQ(call("frame_count").as_number(), frames + 3);
    EXPECT_TRUE(call("window_is_open").is_true());
    call("quit");
    EXPECT_TRUE(call("window_is_open").is_false());
    EXPECT_EQ(call("get_height").as_number(), 20);
    EXPECT_TRUE(open_window(1e10, 1e10) == false);
    call("open_window", {n(1e10), n(1e10)});  // refused: the old window stays
    EXPECT_EQ(call("get_width").as_number(), 20);
}

TEST_F(FamilyTest, DrawingWithTheCurrentColour) {
    open();
    call("set_color", {n(255), n(0), n(0)});
    call("วาดจุด", {n(3), n(4)});
    EXPECT_EQ(px(run_context().window.surface, 3, 4), 0xFF0000u);
    call("fill");
    std::vector<Value> pts;
    // The ninth number has no partner and is dropped; the other four pairs make a 10 by 10 square
    // of 100 pixels.
    for (double v : {0, 0, 10, 0, 10, 10, 0, 10, 5}) pts.push_back(n(v));
    call("draw_poly", {list_value_new(pts.data(), pts.size())});
    EXPECT_EQ(count_not(run_context().window.surface), 100);
    call("draw_poly", {s("0,0,10,0,10,10")});  // not a list: nothing
    call("draw_poly");
    EXPECT_EQ(count_not(run_context().window.surface), 100);
    call("fill");
    call("triangle", {n(0), n(0), n(10), n(0), n(0), n(10)});
    // Rows of 10, 9, down to 1 pixels add up to 55.
    EXPECT_EQ(count_not(run_context().window.surface), 55);
    call("fill");
    call("draw_circle", {n(10), n(10)});  // radius 10 by default
    EXPECT_EQ(px(run_context().window.surface, 0, 10), 0xFF0000u);
    call("fill");
    call("px_text8", {n(0), n(0), n(0xFFFFFF)});  // no text: nothing
    EXPECT_EQ(count_not(run_context().window.surface), 0);
    // The number is turned into the text 12. Glyphs are 8 pixels wide and a row's lowest bit is
    // its left pixel, so bit 2 of 0C lands at x = 2 and bit 1 of 1E at 8 + 1 = 9.
    call("px_text8", {n(0), n(0), n(0xFFFFFF), n(12)});
    EXPECT_EQ(px(run_context().window.surface, 2, 0), 0xFFFFFFu);  // '1' row 0 is 0C
    EXPECT_EQ(px(run_context().window.surface, 9, 0), 0xFFFFFFu);  // '2' row 0 is 1E
    call("fill");
    call("px_text8", {n(0), n(0), n(0xFFFFFF), s("\\")});  // drawn as a backslash
    EXPECT_EQ(px(run_context().window.surface, 0, 0), 0xFFFFFFu);
}

TEST_F(FamilyTest, TextArgumentsAndInput) {
    EXPECT_EQ(string_text(call("fs_join", {s("a\\b"), s("c")})), "a/b/c");
    Value missing = call("read_file", {s("no/such/file.txt")});
    EXPECT_TRUE(missing.is_string());
    EXPECT_EQ(string_text(missing), "");
    EXPECT_TRUE(call("write_file", {s("notes.txt"), s("hi")}).is_false());  // no card mounted
    EXPECT_EQ(call("font_width").as_number(), 0);
    EXPECT_EQ(call("font_load", {s("no/such/font.ttf")}).as_number(), -1);
    // The second value is split at commas, trimmed, stripped of the leading dot and lower-cased;
    // the empty piece between the two commas is dropped.
    std::vector<Value> filters = {s("t"), s(" .PNG, jpg,, .Svg")};
    EXPECT_EQ(arg_string_list(filters.data(), 2), (std::vector<std::string>{"png", "jpg", "svg"}));
    filters[1] = s("");
    EXPECT_TRUE(arg_string_list(filters.data(), 2).empty());

    // Key state ignores case but the typed text keeps it. text_poll takes the text out, so
    // text_get then finds nothing.
    key_byte('A');
    EXPECT_TRUE(call("key_down", {s("A")}).is_true());
    EXPECT_TRUE(call("key_down", {s("a")}).is_true());
    EXPECT_EQ(string_text(call("text_poll")), "A");
    EXPECT_EQ(string_text(call("text_get")), "");
    EXPECT_EQ(call("mouse_x").as_number(), -10000);
    EXPECT_TRUE(call("mouse_down").is_false());
    call("sleep", {n(-5)});
    call("sleep", {s("abc")});
    call("os_cursor", {s("dot")});
    EXPECT_EQ(run_context().pointer_dot, 1);
    call("os_cursor", {s("Dot")});
    EXPECT_EQ(run_context().pointer_dot, 0);
}

// Frames of drawing, text, input and present leave the heap where it was.
TEST_F(FamilyTest, FramesLeaveNothingBehind) {
    open();
    std::vector<Value> pts;
    for (double v : {1, 1, 15, 2, 9, 18, 3, 12}) pts.push_back(n(v));
    Value poly = list_value_new(pts.data(), pts.size());
    auto frame = [&](int i) {
        call("fill", {n(i & 255)});
        call("px_rect", {n(i % 7), n(2), n(9.5), n(4), n(0x336699), n(0.5)});
        call("px_line", {n(0), n(0), n(19), n(i % 20), n(0xFFFFFF)});
        call("px_disc", {n(10), n(10), n(6.5), n(0xE03050), n(0.8)});
        call("draw_poly", {poly});
        call("px_text8", {n(1), n(1), n(0xFFFFFF), s("frame text"), n(1)});
        key_byte('k');
        call("key_pressed", {s("k")});
        call("text_get");
        call("present");
    };
    // The first frame runs before the measurement, so that anything allocated once and kept does
    // not count as a leak.
    frame(0);
    uint64_t before = heap_bytes_in_use();
    for (int i = 1; i < 300; i++) frame(i);
    EXPECT_EQ(heap_bytes_in_use(), before);
}

}  // namespace
