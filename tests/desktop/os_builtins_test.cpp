/*
 * Checks the operating system functions that programs can call: boot, information keys, launching,
 * wallpaper, file icons and the console, first directly and then by name through builtin_call. The
 * drawing tests put a plain canvas in the run context with window_of and read its pixels back, so
 * a new canvas is needed wherever earlier drawing would disturb the result. The file rows come
 * from the one os_boot that the fixture runs per process, whose output it keeps for the boot test.
 */
#include <cmath>
#include <string>
#include <vector>

#include "desk_fixture.h"
#include "desktop/os_builtins.h"
#include "kernel/console.h"
#include "kernel/frames.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;
using namespace desktop;

namespace {

using OsTest = DeskTest;

// The program window as a plain canvas of the given size.
void window_of(uint64_t w, uint64_t h) {
    // Starting from a new canvas matters to the callers: they take pixel value 0 as not drawn and
    // count colours over the whole surface.
    run_context().window = WindowCanvas{};
    run_context().window.exists = true;
    run_context().window.open = 1;
    ASSERT_TRUE(run_context().window.surface.allocate(w, h));
}

uint32_t at(int64_t x, int64_t y) { return pixel_at(run_context().window.surface, x, y); }

TEST_F(OsTest, BootRunsOnceAddingTheHomeRows) {
    // Other rows may stand before the home files, so the first one is searched for and the rest
    // are checked relative to it.
    uint32_t before = 0;  // the fixture's os_boot added the rows
    while (before < embedded_count() && embedded_row(before).path != "home/vesk/Documents/.keep") before++;
    // Eight folder markers and six sample files make 14 rows. This also stops the test when the
    // search ran to the end, before the indexes below are used.
    ASSERT_GE(embedded_count(), before + 14);
    EXPECT_TRUE(boot_transcript().starts_with("VeskOS aarch64 (Raspberry Pi) -- starting the desktop\n"
                                              "usb: RP1/xHCI host is Pi 5 only (this board has no RP1)\n"));
    // HDMI audio starts quietly: on a board without it nothing is said.
    EXPECT_EQ(boot_transcript().find("HDMI"), std::string::npos);
    uint32_t rows = embedded_count();
    EXPECT_EQ(embedded_row(before).path, "home/vesk/Documents/.keep");
    EXPECT_EQ(embedded_row(before + 7).path, "home/vesk/Scripts/.keep");
    EXPECT_EQ(embedded_row(before + 8).path, "home/vesk/Scripts/fib.vesk");
    EXPECT_EQ(embedded_row(before + 13).path, "home/vesk/Documents/Welcome.txt");
    // A second boot must neither add rows nor print anything.
    os_boot();
    EXPECT_EQ(embedded_count(), rows);
    EXPECT_EQ(console_text(), "");
    EXPECT_EQ(embedded_row(before + 10).path, "home/vesk/Graphics/gfx.vesk");
}

TEST_F(OsTest, SampleFilesHaveTheirSizes) {
    // The exact byte and line counts pin the texts, so an edit to a sample has to be matched here.
    struct {
        const char* name;
        size_t size;
        size_t lines;
    } want[] = {{"Scripts/fib.vesk", 474, 17},       {"Graphics/spiral.vesk", 1429, 40},
                {"Graphics/gfx.vesk", 1795, 55},     {"Scripts/hello.vesk", 159, 5},
                {"Graphics/vesk-badge.svg", 221, 1}, {"Documents/Welcome.txt", 441, 14}};
    auto files = os_sample_files();
    ASSERT_EQ(files.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        EXPECT_STREQ(files[i].name, want[i].name);
        EXPECT_EQ(files[i].contents.size(), want[i].size) << want[i].name;
        EXPECT_EQ(std::count(files[i].contents.begin(), files[i].contents.end(), '\n'), long(want[i].lines));
        // With a final line feed, the number of line feeds equals the number of lines.
        EXPECT_TRUE(files[i].contents.ends_with("\n"));
    }
}

TEST_F(OsTest, InfoAnswersEachKey) {
    // Four KiB make one frame and 256 frames make one MiB, so the expected text is rounded down to
    // whole MiB.
    uint64_t frames = frame_free_kib() / 4;
    struct {
        const char* key;
        std::string value;
    } cases[] = {{"user", "vesk"},
                 {"board", "Raspberry Pi 3"},
                 {"mouse", "none"},
                 {"keyboard", "serial only"},
                 {"network", "not available yet"},
                 {"ip", ""},
                 {"memory", std::to_string(frames / 256) + " MiB free"},
                 {"display", "1228 x 690"},
                 {"Display", ""},
                 {"", ""}};
    // Keys are matched exactly: "Display" with a capital gives the same empty answer as an unknown
    // key.
    for (auto& c : cases) EXPECT_EQ(os_info(c.key), c.value) << c.key;
    // The framebuffer description is global, so it is put back before the test ends. The checks in
    // between are EXPECT, which carry on after a failure and so still reach the restoring line.
    FramebufferInfo saved = framebuffer_info;
    framebuffer_info.width = 1920, framebuffer_info.height = 1080;
    framebuffer_info.margin_x = 40, framebuffer_info.margin_y = 22;
    // The margin is taken off on both sides: 1920 - 2 * 40 = 1840 and 1080 - 2 * 22 = 1036.
    EXPECT_EQ(os_info("display"), "1840 x 1036");
    framebuffer_info.present = false;
    EXPECT_EQ(os_info("display"), "0 x 0");
    framebuffer_info = saved;
    EXPECT_EQ(os_user(), "vesk");
    EXPECT_EQ(os_home_folders(), (std::vector<std::string>{"Documents", "Photos", "Music", "Videos", "Graphics",
                                                           "3D Models", "Programs", "Scripts"}));
}

TEST_F(OsTest, AppRunNeedsTheVeskPrefix) {
    // Without the full prefix, colon included, the call is refused silently.
    EXPECT_FALSE(os_app_run("vsk:x"));
    EXPECT_FALSE(os_app_run("vesk"));
    EXPECT_EQ(console_text(), "");
    EXPECT_FALSE(os_app_run("vesk:"));  // the empty path: the runner's error is shown
    EXPECT_NE(console_text(), "");
}

// Reads one pixel of the 24-bit bitmap, whose bytes are in the order blue, green, red after a
// 54-byte header. A row is 1920 * 3 = 5760 bytes, a multiple of four, so there is no padding
// between rows. Row 0 of the file is the bottom of the picture, which is why callers pass 1079 -
// y.
uint32_t bmp_at(uint64_t file_row, uint64_t col) {
    auto bmp = embedded_wallpaper_bmp();
    size_t i = 54 + (file_row * 1920 + col) * 3;
    return uint32_t{bmp[i + 2]} << 16 | uint32_t{bmp[i + 1]} << 8 | bmp[i];
}

TEST_F(OsTest, WallpaperCoversTheCanvasCentred) {
    run_context().window = WindowCanvas{};
    EXPECT_FALSE(os_wallpaper());
    ASSERT_EQ(embedded_wallpaper_bmp().size(), 54u + 1920 * 1080 * 3);
    window_of(1920, 1080);
    ASSERT_TRUE(os_wallpaper());
    for (auto [x, y] : {std::pair{0, 0}, {1919, 1079}, {700, 300}, {1919, 0}}) {
        EXPECT_EQ(at(x, y), bmp_at(1079 - y, x)) << x << "," << y;
    }
    // The picture keeps its full height, so 1920 - 960 = 960 columns are cut, half of them on the
    // left.
    window_of(960, 1080);  // c = 1, ox = 480: the middle half of the width
    ASSERT_TRUE(os_wallpaper());
    for (auto [x, y] : {std::pair{0, 0}, {959, 1079}, {100, 500}}) {
        EXPECT_EQ(at(x, y), bmp_at(1079 - y, x + 480)) << x << "," << y;
    }
    window_of(640, 360);  // c = 1/3: every third pixel
    ASSERT_TRUE(os_wallpaper());
    // Canvas pixel (10, 20) comes from picture pixel (30, 60), three times as far along both axes.
    EXPECT_EQ(at(10, 20), bmp_at(1079 - 60, 30));
    run_context().window.surface.pixels.data()[0] = 0x123456;  // drawn over, then the cached copy again
    ASSERT_TRUE(os_wallpaper());
    EXPECT_EQ(at(0, 0), bmp_at(1079, 0));
}

// Follows the builtin's argument order. Callers pass a smaller count to leave out the trailing
// ones.
std::vector<Value> icon_args(double x, double y, std::string_view name, bool folder, double scale) {
    return {Value::number(x), Value::number(y), make_string(name), Value::boolean(folder), Value::number(scale)};
}

int count_colour(uint32_t colour) {
    int n = 0;
    for (uint64_t i = 0; i < run_context().window.surface.pixels.size(); i++) n += run_context().window.surface.pixels.data()[i] == colour;
    return n;
}

TEST_F(OsTest, FileIconsPickColourAndGlyphByName) {
    constexpr uint32_t kInk = 0x1A1423;
    // Folder names are matched with their case, so "music" gets the plain folder look, while file
    // extensions ignore it. A name without an extension looks like a document, and an unknown
    // extension has a colour but no glyph.
    struct Case {
        const char* name;
        bool folder;
        uint32_t colour;
        bool glyph;
    } cases[] = {
        {"Music", true, 0xE0A44A, true},        {"music", true, 0x4A8FE0, false},
        {"3D Models", true, 0x40C0C0, true},    {"PHOTO.PNG", false, 0x5AC06A, true},
        {"archive.tar.gz", false, 0x9B8FB0, false}, {"README", false, 0xC8C0D8, true},
        {".md", false, 0xC8C0D8, true},         {"song.FLAC", false, 0xE0A44A, true},
        {"x.vesk", false, 0xF0D050, true},      {"cfg.toml", false, 0xC8C0D8, true},
    };
    for (const Case& c : cases) {
        // The new canvas keeps the previous icon's pixels out of the counts.
        window_of(64, 64);
        auto args = icon_args(4, 4, c.name, c.folder, 1);
        os_file_icon(args.data(), 2 + 3);
        EXPECT_GT(count_colour(c.colour), 100) << c.name;
        EXPECT_EQ(count_colour(kInk) > 0, c.glyph) << c.name;
    }
}

TEST_F(OsTest, FileIconScalesAndClips) {
    window_of(100, 100);
    auto args = icon_args(10, 20, "a.txt", false, 3);
    os_file_icon(args.data(), 5);
    // 14n x 14n from x + 2n: columns 16..57, rows 20..61; the corners stay clear.
    EXPECT_EQ(at(16 + 21, 20), 0xC8C0D8u);
    // At scale 3 the left edge is 10 + 2 * 3 = 16 and the side 14 * 3 = 42. Edges are probed at
    // their middle, 21 pixels along, because the corners are cut; the next checks look one pixel
    // outside.
    EXPECT_EQ(at(16, 20 + 21), 0xC8C0D8u);
    EXPECT_EQ(at(57, 41), 0xC8C0D8u);
    EXPECT_EQ(at(37, 61), 0xC8C0D8u);
    EXPECT_EQ(at(15, 41), 0u);
    EXPECT_EQ(at(58, 41), 0u);
    EXPECT_EQ(at(37, 62), 0u);
    EXPECT_EQ(at(16, 20), 0u);
    // Two arguments: a document icon at (x, y); huge scales and positions stay bounded.
    window_of(40, 40);
    // The name is still in the vector, but a count of 2 keeps it from being used. At scale 1 the
    // icon starts at column 10 + 2 = 12.
    os_file_icon(args.data(), 2);
    EXPECT_EQ(at(12 + 7, 20), 0xC8C0D8u);
    window_of(40, 40);
    // Converting such a double straight to an integer is undefined in C++, so the values have to
    // be bounded first. For this icon the test asks just that the call returns.
    auto huge = icon_args(-1e300, 5, "Photos", true, 1e18);
    os_file_icon(huge.data(), 5);
    auto nan = icon_args(NAN, NAN, "Photos", true, NAN);
    os_file_icon(nan.data(), 5);
    EXPECT_EQ(at(3, 0), 0x5AC06Au);  // the NaN icon lands at (0, 0) at scale 1
}

}  // namespace

namespace {

TEST_F(OsTest, ConsoleRunsTheFirstCommandThenTheLoopOnTheScreen) {
    {
        ScriptedKeys script("exit\r");
        // The command passed in is echoed after a prompt as if typed; the scripted "exit" then
        // ends the loop.
        os_console("echo hi");
    }
    EXPECT_EQ(console_text(),
              "VeskOS console -- type 'exit' to return to the desktop, 'help' for commands.\n"
              "veskos$ echo hi\nhi\nveskos$ exit\n");
    // The flag has to be off again once the console has returned.
    EXPECT_FALSE(console_mirror);
    // The text went to the screen's text console below the splash.
    EXPECT_EQ(screen_text(8, 224, 14, 0xC8D0E0), "VeskOS console");
    EXPECT_EQ(screen_px(0, 0), 0x6C3AFFu);  // the splash was redrawn
}

}  // namespace

#include "runtime/builtins.h"

namespace {

// The name goes over as pointer and length. The arguments are taken by value, so the array stays
// alive for the whole call.
Value call(std::string_view name, std::vector<Value> args = {}) {
    return builtin_call(name.data(), name.size(), args.data(), args.size());
}

TEST_F(OsTest, BuiltinsByNameReachTheDesktop) {
    EXPECT_EQ(string_text(call("os_info", {make_string("user")})), "vesk");
    EXPECT_EQ(string_text(call("os_user")), "vesk");
    EXPECT_EQ(list_items(call("os_apps")).size(), 0u);
    Value folders = call("os_home_folders");
    ASSERT_EQ(list_items(folders).size(), 8u);
    EXPECT_EQ(string_text(list_items(folders)[5]), "3D Models");
    EXPECT_TRUE(call("os_app_run", {make_string("vsk:x")}).is_false());
    run_context().window = WindowCanvas{};
    EXPECT_EQ(string_text(call("dlg_folder", {make_string("Pick")})), "");
    EXPECT_EQ(console_text(), "[dialog] no window open\n");
    EXPECT_TRUE(call("os_wallpaper").is_false());
    window_of(40, 40);
    // Without the fifth argument the icon is drawn at scale 1, which puts its top edge over (3,
    // 0).
    call("os_file_icon", {Value::number(0), Value::number(0), make_string("Music"), Value::boolean(true)});
    EXPECT_EQ(at(3, 0), 0xE0A44Au);
}

}  // namespace
