/*
 * Checks the file dialog at two levels. Most tests build a DialogState and pass hand-made inputs
 * to dialog_step, which answers nullopt while the dialog stays open, an empty string for a cancel
 * and a path for a choice. The last tests run the blocking file_dialog on the program window, fed
 * by serial keys or by a scripted input source. They share the process-wide embedded file table,
 * which keeps its rows between tests, and the run context's window, which the fixture replaces
 * before each test.
 */
#include <string>
#include <vector>

#include "base/text.h"
#include "desk_fixture.h"
#include "desktop/file_dialog.h"
#include "host/rt_doubles.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace base;
using namespace board;
using namespace gfx;
using namespace runtime;
using namespace desktop;

namespace {

// Adds a small tree under dlg and a fresh 1024 x 768 canvas to the started desktop.
class DialogTest : public DeskTest {
protected:
    void SetUp() override {
        DeskTest::SetUp();
        // The file table outlives a test, so the rows go in once per process; adding them again
        // would put duplicates in the listings that later tests compare.
        static bool added = false;
        if (!added) {
            for (const char* p : {"dlg/pics/a.PNG", "dlg/pics/b.png", "dlg/pics/c.txt", "dlg/pics/sub/d.txt",
                                  "dlg/long/f01.txt", "dlg/long/f02.txt", "dlg/long/f03.txt"}) {
                // The listings depend on the paths alone, so one byte of content is enough.
                embedded_add_owned(p, {'x'});
            }
            added = true;
        }
        // A new canvas drops the pen, clip and pixels that the test before may have left.
        run_context().window = WindowCanvas{};
        run_context().window.exists = true;
        run_context().window.open = 1;
        ASSERT_TRUE(run_context().window.surface.allocate(1024, 768));
    }
};

// Folders get a trailing slash, so one comparison checks kind, name and order together.
std::vector<std::string> names(const std::vector<DialogEntry>& entries) {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.name + (e.is_folder ? "/" : ""));
    return out;
}

// Uses the same canvas size as the fixture, which gives the 720 x 520 panel with 22 rows.
DialogState open_at(int mode, std::vector<std::string> filters, std::string_view folder = "dlg/pics",
                    std::string_view name = "") {
    return dialog_open_state(mode, "Pick", filters, folder, name, 1024, 768);
}

DialogInput typed(std::string text) {
    DialogInput in;
    in.typed = std::move(text);
    return in;
}
// The pointer to member picks the one flag to set, so a step carries a single key press.
DialogInput key(bool DialogInput::*which) {
    DialogInput in;
    in.*which = true;
    return in;
}

TEST_F(DialogTest, PanelSizeFollowsTheCanvas) {
    // The panel is centred: (1024 - 720) / 2 = 152 and (768 - 520) / 2 = 124. On 200 x 150 it
    // stays at 240 x 200, larger than the canvas, so its corner is negative: (200 - 240) / 2 =
    // -20.
    struct {
        uint64_t w, h;
        int64_t x, y, dw, dh, rows;
    } cases[] = {{1024, 768, 152, 124, 720, 520, 22}, {200, 150, -20, -25, 240, 200, 4}, {1280, 720, 280, 100, 720, 520, 22}};
    for (auto& c : cases) {
        DialogState s = dialog_open_state(0, "t", {}, "", "", c.w, c.h);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.dw, c.dw);
        EXPECT_EQ(s.dh, c.dh);
        EXPECT_EQ(s.rows, c.rows);
    }
}

TEST_F(DialogTest, ListingFiltersByLowerCasedExtension) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names(dialog_list_folder("dlg/pics", 0, V{"png"})), (V{"sub/", "a.PNG", "b.png"}));
    // Only the file's extension is lower-cased, not the filter, so an upper-case filter matches
    // not even a.PNG. Folders pass whatever the filter is.
    EXPECT_EQ(names(dialog_list_folder("dlg/pics", 0, V{"PNG"})), (V{"sub/"}));
    EXPECT_EQ(names(dialog_list_folder("dlg/pics", 0, V{})), (V{"sub/", "a.PNG", "b.png", "c.txt"}));
    // Mode 2 leaves the files out, even with no filter given.
    EXPECT_EQ(names(dialog_list_folder("dlg/pics", 2, V{})), (V{"sub/"}));
    EXPECT_EQ(names(dialog_list_folder("dlg/nothing", 0, V{})), (V{}));
}

TEST_F(DialogTest, ElideCountsCharactersAndKeepsOneEnd) {
    EXPECT_EQ(elide_name("short", 19, false), "short");
    // The three dots count towards the limit: 16 letters + 3 = 19. The last argument chooses which
    // end of the name is kept.
    EXPECT_EQ(elide_name("abcdefghijklmnopqrstuvwxyz", 19, false), "abcdefghijklmnop...");
    EXPECT_EQ(elide_name("abcdefghijklmnopqrstuvwxyz", 19, true), "...klmnopqrstuvwxyz");
    std::string umlauts;
    for (int i = 0; i < 20; i++) umlauts += "ä";
    // Each umlaut takes two bytes in UTF-8, so the 16 kept characters are 32 bytes. Cutting by
    // bytes could split a character.
    EXPECT_EQ(elide_name(umlauts, 19, true), "..." + umlauts.substr(0, 32));
    // 38 bytes are 19 characters, which just fits and stays whole.
    EXPECT_EQ(elide_name(umlauts.substr(0, 38), 19, false), umlauts.substr(0, 38));
    EXPECT_EQ(ascii_lower("A.PnG-Ä"), "a.png-Ä");
}

TEST_F(DialogTest, SaveAddsTheOnlyFilterAsExtension) {
    // The extension is added for exactly one filter and when the name lacks it, compared without
    // regard to case. Slashes and backslashes are dropped, so a typed name can't leave the shown
    // folder, and outer spaces are trimmed.
    struct {
        std::vector<std::string> filters;
        const char* typed;
        const char* path;
    } cases[] = {{{"txt"}, "notes", "dlg/long/notes.txt"},
                 {{"txt"}, "notes.TXT", "dlg/long/notes.TXT"},
                 {{"txt", "md"}, "notes", "dlg/long/notes"},
                 {{"txt"}, "a/b\\c", "dlg/long/abc.txt"},
                 {{}, "  spaced  ", "dlg/long/spaced"}};
    for (auto& c : cases) {
        DialogState s = open_at(kDialogSave, c.filters, "dlg/long");
        EXPECT_EQ(dialog_step(s, typed(c.typed)), std::nullopt);
        EXPECT_EQ(dialog_step(s, key(&DialogInput::enter)), c.path) << c.typed;
    }
    // A newline typed into the name saves as Enter does; choosing a file takes its name.
    DialogState s = open_at(kDialogSave, {"txt"}, "dlg/long");
    EXPECT_EQ(dialog_step(s, typed("memo\n")), "dlg/long/memo.txt");
    s = open_at(kDialogSave, {"txt"}, "dlg/long", "draft");
    // The selection starts on f01.txt, so one step down reaches f02.txt, whose name replaces the
    // draft.
    dialog_step(s, key(&DialogInput::down));
    EXPECT_EQ(s.name, "f02.txt");
    {
    }
}

TEST_F(DialogTest, SavingWithoutANameShowsTheMessage) {
    DialogState s = open_at(kDialogSave, {"txt"}, "dlg/nothing");
    EXPECT_EQ(s.folder, "home/vesk");  // not a folder: the home folder
    s = open_at(kDialogSave, {"txt"}, "dlg/long");
    s.entries.clear();  // an empty listing: Enter saves
    EXPECT_EQ(dialog_step(s, key(&DialogInput::enter)), std::nullopt);
    EXPECT_EQ(s.status, "Type a name first");
    dialog_draw(s, run_context().window.surface, run_context().window.pen);
    int64_t bottom = s.y + s.dh;
    present();
    host_framebuffer_png(artifact_path("dialog_save_message.png"));
    // Drawn where the user sees it: on the line of the key help.
    uint32_t red = 0;
    // The message has 17 characters of 8 pixels, so the scan covers a strip 136 wide and 8 high.
    // It counts pixels in the message colour instead of comparing glyphs.
    for (int64_t x = s.x + 10; x < s.x + 10 + 8 * 17; x++) {
        for (int64_t y = bottom - 18; y < bottom - 10; y++) red += pixel_at(run_context().window.surface, x, y) == 0xFF8080;
    }
    EXPECT_GT(red, 50u);
    // The next typed character takes the message away again.
    dialog_step(s, typed("n"));
    EXPECT_EQ(s.status, "");
}

TEST_F(DialogTest, BackspaceEditsTheNameThenGoesUp) {
    DialogState s = open_at(kDialogSave, {}, "dlg/pics", "ab");
    dialog_step(s, key(&DialogInput::backspace));
    EXPECT_EQ(s.name, "a");
    EXPECT_EQ(s.folder, "dlg/pics");
    // The first of these two removes the last letter; the second finds the name empty and goes
    // from dlg/pics up to dlg.
    dialog_step(s, key(&DialogInput::backspace));
    dialog_step(s, key(&DialogInput::backspace));
    EXPECT_EQ(s.folder, "dlg");
    dialog_step(s, key(&DialogInput::backspace));
    dialog_step(s, key(&DialogInput::backspace));
    EXPECT_EQ(s.folder, "");  // the top stays the top
}

TEST_F(DialogTest, OpenWalksIntoFoldersAndPicksFiles) {
    // The folder sub comes first in the listing and is selected at the start, so the first Enter
    // walks into it and the second picks the file there.
    DialogState s = open_at(kDialogOpen, {});
    EXPECT_EQ(dialog_step(s, key(&DialogInput::enter)), std::nullopt);  // sub/
    EXPECT_EQ(s.folder, "dlg/pics/sub");
    EXPECT_EQ(dialog_step(s, key(&DialogInput::enter)), "dlg/pics/sub/d.txt");
    s = open_at(kDialogOpen, {});
    dialog_step(s, typed("C"));  // type-to-select, case-insensitive
    // The order is sub/, a.PNG, b.png, c.txt, so c.txt has index 3.
    EXPECT_EQ(s.selected, 3);
    // A cancel is an empty string, not nullopt, which would mean that the dialog is still open.
    EXPECT_EQ(dialog_step(s, key(&DialogInput::escape)), "");
}

TEST_F(DialogTest, MovementStaysInsideTheList) {
    DialogState s = open_at(kDialogOpen, {}, "dlg/long");
    // Three entries are fewer than a page of 22 rows, so the move stops at the last index, 2.
    dialog_step(s, key(&DialogInput::page_down));
    EXPECT_EQ(s.selected, 2);
    dialog_step(s, key(&DialogInput::up));
    dialog_step(s, key(&DialogInput::page_up));
    EXPECT_EQ(s.selected, 0);
    DialogInput wheel;
    // A negative turn moves down, and by more than one row: a single notch goes from 0 to the last
    // entry.
    wheel.wheel = -1;
    dialog_step(s, wheel);
    EXPECT_EQ(s.selected, 2);
}

TEST_F(DialogTest, SecondClickWithin450MsOpens) {
    DialogState s = open_at(kDialogOpen, {}, "dlg/long");
    auto click = [&](int row, uint64_t ms, bool down) {
        DialogInput in;
        in.mouse = true;
        in.mouse_x = static_cast<int32_t>(s.x + 20);
        // The list starts 60 pixels below the panel's top with rows 18 high; the extra 5 puts the
        // pointer inside the row.
        in.mouse_y = static_cast<int32_t>(s.y + 60 + 18 * row + 5);
        in.left_down = down;
        in.now_ms = ms;
        return dialog_step(s, in);
    };
    EXPECT_EQ(click(1, 1000, true), std::nullopt);
    EXPECT_EQ(s.selected, 1);
    // The button has to be seen up before the next press counts as a new click.
    EXPECT_EQ(click(1, 1100, false), std::nullopt);
    EXPECT_EQ(click(1, 1500, true), std::nullopt);  // 500 ms: only selects
    EXPECT_EQ(click(1, 1600, false), std::nullopt);
    // The press at 1500 selected the row and began a new pair, so this one comes 400 ms after it
    // and opens the file.
    EXPECT_EQ(click(1, 1900, true), "dlg/long/f02.txt");
    EXPECT_EQ(click(5, 2000, false), std::nullopt);
    EXPECT_EQ(click(5, 2010, true), std::nullopt);  // below the last entry: nothing
    EXPECT_EQ(s.selected, 1);
}

TEST_F(DialogTest, FolderModeChoosesTheShownFolderWithSpace) {
    DialogState s = open_at(kDialogFolder, {}, "dlg");
    EXPECT_EQ(names(s.entries), (std::vector<std::string>{"long/", "pics/"}));
    dialog_step(s, key(&DialogInput::down));
    dialog_step(s, key(&DialogInput::enter));
    EXPECT_EQ(s.folder, "dlg/pics");
    // Space answers with the folder being shown, not with the selected entry sub/ inside it.
    EXPECT_EQ(dialog_step(s, key(&DialogInput::space)), "dlg/pics");
}

TEST_F(DialogTest, TheBlockingDialogRunsOnTheWindowAndRestoresIt) {
    ASSERT_TRUE(open_window(1024, 768));
    WindowCanvas& c = run_context().window;
    // One flat colour over the whole canvas lets a single changed pixel show up in the count
    // below.
    for (uint64_t i = 0; i < c.surface.pixels.size(); i++) c.surface.pixels.data()[i] = 0x204060;
    c.pen.clip_on = 1;
    c.pen.clip_x1 = 5;
    std::vector<std::string> filters{"txt"};
    {
        ScriptedKeys script("\r");  // Enter on the first entry
        EXPECT_EQ(file_dialog(kDialogOpen, "Open a text", filters, "dlg/pics/sub", ""), "dlg/pics/sub/d.txt");
    }
    host_framebuffer_png(artifact_path("dialog_open.png"));
    // The screen showed the panel; the program's canvas and clip are as they were.
    DialogState s = dialog_open_state(kDialogOpen, "t", filters, "dlg/pics/sub", "", c.surface.width, c.surface.height);
    // The panel is still on the screen after the call. The state is computed again just to learn
    // its position; two pixels outside its corner lies the frame.
    EXPECT_EQ(screen_px(static_cast<uint32_t>(s.x - 2), static_cast<uint32_t>(s.y - 2)), 0x6C3AFFu);
    EXPECT_EQ(screen_text(static_cast<uint32_t>(s.x + 10), static_cast<uint32_t>(s.y + 9), 11, 0xFFFFFF), "Open a text");
    EXPECT_EQ(screen_text(static_cast<uint32_t>(s.x + 14), static_cast<uint32_t>(s.y + 63), 5, 0xE8E4F0), "d.txt");
    uint64_t changed = 0;
    for (uint64_t i = 0; i < c.surface.pixels.size(); i++) changed += c.surface.pixels.data()[i] != 0x204060;
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(c.pen.clip_on, 1u);
    EXPECT_EQ(c.pen.clip_x1, 5);

    {
        ScriptedKeys script("\x1b");  // Escape alone: resolved on the next frame
        EXPECT_EQ(file_dialog(kDialogSave, "Save", filters, "dlg/pics", "x"), "");
    }
    // No typed text may be left over for the program to read later.
    EXPECT_EQ(text_take(), "");
}

TEST_F(DialogTest, TheBlockingDialogReadsTheInputSource) {
    // A click on the second row, then Enter in a later frame. The wheel turned before
    // the click is used up once; read again, it would move the selection off the row.
    struct ClickThenEnter : host::ScriptedInput {
        int clicks = 0;
        // The first read reports the button down. The second reports it up and presses Enter, so
        // the click is over before the key arrives. Other buttons are not counted.
        bool mouse_down(int b) override {
            if (b != 0) return false;
            if (++clicks == 2) pressed.insert("enter");
            return clicks == 1;
        }
    } in;
    host::UseInput use(in);
    WindowCanvas& c = run_context().window;
    DialogState s = dialog_open_state(kDialogOpen, "t", {}, "dlg/long", "", c.surface.width, c.surface.height);
    in.x = static_cast<double>(s.x + 20);
    in.y = static_cast<double>(s.y + 60 + 18 + 5);
    in.wheel = 1;
    in.typed = "x";  // type-to-select finds nothing
    ScriptedKeys no_serial_keys("");  // a dialog left open by the input fails, not hangs
    EXPECT_EQ(file_dialog(kDialogOpen, "t", {}, "dlg/long", ""), "dlg/long/f02.txt");
    // The dialog takes what it reads out of the source: wheel, keys and text are used up when it
    // returns.
    EXPECT_EQ(in.wheel, 0);
    EXPECT_TRUE(in.pressed.empty());  // the Enter that closed it reaches nobody else
    EXPECT_EQ(in.typed, "");

    // Without a pointer the buttons are not read; the keys still answer.
    ClickThenEnter keys;
    keys.pressed = {"escape"};
    host::UseInput use_keys(keys);
    EXPECT_EQ(file_dialog(kDialogOpen, "t", {}, "dlg/long", ""), "");
    EXPECT_EQ(keys.clicks, 0);
}

TEST_F(DialogTest, WithoutAWindowThereIsNoDialog) {
    run_context().window = WindowCanvas{};
    EXPECT_EQ(file_dialog(kDialogOpen, "t", {}, "", ""), "");
    // The empty answer is the same as for a cancel; the console line tells the two apart.
    EXPECT_EQ(console_text(), "[dialog] no window open\n");
}

}  // namespace
