// The dock's tool tabs in whole editor frames under scripted input: the code view's
// keys, the Build tab's fields and buttons, the console's Clear. The dock's rows of the
// frames at each step are compared with reviewed pictures under tests/editor/ref/dock/
// (VESK_UPDATE_REFS=1 writes them).
#include <set>

#include "board/timer.h"
#include "dialogs_run.h"
#include "editor/editor_keys.h"
#include "editor/layout_constants.h"
#include "editor/script_files.h"
#include "editor/undo.h"
#include "kernel/uptime.h"
#include "rt/raster.h"
#include "tests/rt/png_reference.h"

using namespace board;
using namespace runtime;
using namespace editor;

namespace {

class DockTabsRunTest : public DialogRun<FolderEditorTest> {
protected:
    double top = 0;  // the tab's rectangle starts at (0, top), 1280 wide and 239 high

    DockTabsRunTest() : DialogRun(1280, 720) {}

    // Only the dock below the view, showing `tab`.
    void show(double tab) {
        for (const char* k : {"show_hier", "show_assets", "show_insp"}) rt::put(k, 0.0);
        rt::put("dock_tab", tab);
        top = rt::raster().surface_h() - layout::kStatusBarH - 240 + 1;
        frame();
    }
    // One frame with this key down (and its bytes typed).
    void key(std::string_view name, std::string_view typed = "") {
        input.pressed = {std::string(name)};
        input.typed = std::string(typed);
        frame();
        input.pressed.clear();
    }
    std::vector<std::string> lines() { return list("ed_lines"); }
    // The code view's line i, clicked.
    void click_line(double i) { click(300, top + 26 + 4 + 16 * i + 8); }
    // The dock and the status bar below it in the next frame, which shows what the
    // last one did.
    void picture(const std::string& name) {
        frame();
        expect_matches_reference(rows(top, rt::raster().surface_h() - top), name, "tests/editor/ref/dock/");
    }
};

}  // namespace

TEST_F(DockTabsRunTest, CodeViewKeys) {
    std::string file;
    for (int i = 0; i < 9; i++) file += "line" + std::to_string(i) + "\n";
    host_write("g/scripts/enemy.vesk", file + "    fn foo(i) {\n");
    put_text("proj_root", "g");
    script_open("g/scripts/enemy.vesk");
    show(2);
    click_line(3);
    EXPECT_EQ(text("focus"), "code");
    EXPECT_EQ(num("ed_cur"), 3);
    picture("code_click_line3.png");
    key("pagedown");
    EXPECT_EQ(num("ed_cur"), 9);
    picture("code_pagedown.png");
    key("pageup");
    EXPECT_EQ(num("ed_cur"), 0);
    // Enter after an opening brace indents four more.
    click_line(9);
    key("enter");
    EXPECT_EQ(num("ed_cur"), 10);
    EXPECT_EQ(lines()[10], std::string(8, ' '));
    picture("code_enter_after_brace.png");
    // Typing replaces the current line; one Backspace empties a one-character line and
    // keeps it, the next deletes it.
    input.typed = std::string(8, '\b') + "x";
    frame();
    EXPECT_EQ(lines()[10], "x");
    key("backspace", "\b");
    ASSERT_EQ(lines().size(), 11u);
    EXPECT_EQ(lines()[10], "");
    key("backspace", "\b");
    EXPECT_EQ(lines().size(), 10u);
    EXPECT_EQ(num("ed_cur"), 9);
    picture("code_backspace.png");
    EXPECT_EQ(num("ed_dirty"), 1);
    key("escape");
    EXPECT_EQ(text("focus"), "");
    // "+ update hook" appends four lines.
    rt::put("ed_dirty", 0.0);
    click(1280 - 300 + 202 + 45, top + 13);
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
              (std::vector<std::string>{"", "fn enemy_update(i, dt) {", "    ", "}"}));
    EXPECT_EQ(num("ed_dirty"), 1);
    picture("code_update_hook.png");
}

// Three lines sent over the serial line in one burst, as a paste arrives, land in the
// code view as three lines: each frame's input ends at an Enter and the rest waits for
// the next. The frames read the live input, with the clock held so the caret shows.
TEST_F(DockTabsRunTest, ABurstOfLinesLandsAsLines) {
    host_write("g/scripts/burst.vesk", "# pasted below\n\n");
    put_text("proj_root", "g");
    script_open("g/scripts/burst.vesk");
    show(2);
    click_line(1);
    ASSERT_EQ(text("focus"), "code");
    uint64_t now = board_counter();
    host_clock_set(now);
    if (kernel::uptime_us() / 500000 % 2) host_clock_set(now + board_counter_freq() / 2);
    rt::set_input_source(nullptr);
    text_take();  // what earlier frames typed and nobody took
    host_serial_feed("one\rtwo\rthree\r");
    for (int i = 0; i < 4; i++) frame();
    std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 5),
              (std::vector<std::string>{"# pasted below", "one", "two", "three", ""}));
    EXPECT_EQ(num("ed_cur"), 4);
    picture("code_burst_of_lines.png");
    rt::set_input_source(&input);
    host_clock_release();
}

// The moving keys of one frame apply one after another: (line, keys, line after).
TEST_F(DockTabsRunTest, CodeViewMovesOfOneFrameApplyInTurn) {
    std::string file;
    for (int i = 0; i < 30; i++) file += "line" + std::to_string(i) + "\n";
    host_write("g/scripts/long.vesk", file);
    put_text("proj_root", "g");
    script_open("g/scripts/long.vesk");
    show(2);
    click_line(0);
    ASSERT_EQ(text("focus"), "code");
    const struct {
        double from;
        std::set<std::string> keys;
        double to;
    } cases[] = {
        {5, {"up", "down"}, 5},         {0, {"up", "down"}, 1},  {29, {"up", "down"}, 29},
        {25, {"down", "pageup"}, 6},    {0, {"pageup", "pagedown"}, 20},
        {15, {"pageup", "pagedown"}, 20}, {28, {"down", "pagedown"}, 29},
    };
    for (const auto& c : cases) {
        rt::put("ed_cur", c.from);
        input.pressed = c.keys;
        frame();
        input.pressed.clear();
        EXPECT_EQ(num("ed_cur"), c.to) << c.from;
    }
}

TEST_F(DockTabsRunTest, BuildTabFields) {
    host_write("g/veskdev.toml", "name=G\n");
    put_text("proj_root", "g");
    show(3);
    // The frame-rate field dragged 10 pixels: 65; with Shift 60.5, stored as 60.
    double fx = 238 + 35, fy = top + 62 + 12;
    for (bool shift : {false, true}) {
        rt::put("proj_fps", 60.0);
        rt::put("proj_dirty", 0.0);
        input.clock += 1;  // two presses a second apart are no double click
        if (shift) input.held.insert("lshift");
        move(fx, fy);
        input.buttons[0] = true;
        frame();
        move(fx + 10, fy);
        input.buttons[0] = false;
        frame();
        input.held.clear();
        EXPECT_EQ(num("proj_fps"), shift ? 60 : 65) << shift;
        EXPECT_EQ(num("proj_dirty"), 1) << shift;
        picture(shift ? "build_fps_shift_drag.png" : "build_fps_drag.png");
    }
    // A typed width is clamped; Escape applies nothing.
    type_value(70 + 40, top + 62 + 12, "5000");
    EXPECT_EQ(num("proj_w"), 3840);
    picture("build_typed_width.png");
    click(70 + 40, top + 62 + 12);
    click(70 + 40, top + 62 + 12);
    input.typed = std::string(16, '\b') + "400";
    frame();
    picture("build_width_editing.png");
    key("escape");
    EXPECT_EQ(num("proj_w"), 3840);
    picture("build_width_escaped.png");
    // Save project writes the project file and clears the mark.
    click(12 + 55, top + 186 + 13);
    EXPECT_EQ(text("status"), "Project saved");
    EXPECT_EQ(num("proj_dirty"), 0);
    EXPECT_NE(host_read("g/veskdev.toml").find("w=3840"), std::string::npos);
}

TEST_F(DockTabsRunTest, ConsoleClear) {
    show(4);
    double before = rt::list_len("log");
    status("one");
    frame();
    status("two");
    frame();
    EXPECT_EQ(rt::list_len("log"), before + 2);
    click(8 + 35, top + 239 - 24 + 10);
    EXPECT_EQ(rt::list_len("log"), 0);
    frame();
    EXPECT_EQ(rt::list_len("log"), 0);  // the status still showing is not recorded again
}

TEST_F(DockTabsRunTest, ConsoleRecordsWhileShownAndKeepsTheNewest400) {
    show(0);
    status("hidden one");
    frame();
    status("hidden two");
    frame();
    show(4);  // only the status still showing is recorded
    rt::list_clear(keys::log);
    status("again");
    frame();
    status("again");
    frame();
    EXPECT_EQ(list(keys::log).size(), 1u);
    for (int i = 0; i < 401; i++) {
        status("line " + std::to_string(i));
        frame();
    }
    std::vector<std::string> log = list(keys::log);
    ASSERT_EQ(log.size(), 400u);
    EXPECT_TRUE(log.front().ends_with("  line 1")) << log.front();
    EXPECT_TRUE(log.back().ends_with("  line 400")) << log.back();
    picture("console_401_lines.png");
    click(8 + 35, top + 239 - 24 + 10);
    EXPECT_EQ(list(keys::log).size(), 0u);
    picture("console_cleared.png");
}

TEST_F(DockTabsRunTest, BuildTabAt800And1400Wide) {
    host_write("g/veskdev.toml", "name=G\n");
    put_text(keys::proj_root, "g");
    for (auto [w, h] : {std::pair<uint64_t, uint64_t>{800, 600}, {1400, 800}}) {
        resize(w, h);
        show(3);
        picture("build_tab_" + std::to_string(w) + ".png");
    }
}
