// The file picker: its size texts, extension test and save-name rule as tables, and
// whole editor frames over a small folder tree in each mode.
#include <algorithm>

#include "editor/app.h"
#include "editor/menus.h"
#include "editor/picker.h"
#include "dialogs_run.h"
#include "editor_fixture.h"
#include "rt/core.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, PickerSizeTexts) {
    struct Case {
        double bytes;
        std::string_view want;
    };
    const Case cases[] = {{0, "0 B"},           {512, "512 B"},          {1024, "1024 B"},
                          {1536, "1 KB"},       {1048576, "1024 KB"},    {1572864, "1.5 MB"},
                          {2097152, "2 MB"},    {1048577, "1 MB"},       {5 * 1048576 + 60000, "5.1 MB"}};
    for (const Case& c : cases) EXPECT_EQ(pick_size_text(c.bytes), c.want) << c.bytes;
}

TEST_F(EditorTest, PickerExtensionTest) {
    struct Case {
        std::string_view exts, name;
        bool want;
    };
    const Case cases[] = {
        {"", "anything.bin", true},
        {"vscene,vcut", "Level.VSCENE", true},
        {"vscene,vcut", "dir\\sub\\intro.vcut", true},
        {"vscene,vcut", "scenes/level.vscene/", true},  // the last piece that is not ""
        {"vscene,vcut", "notes.txt", false},
        {"vscene,vcut", "vscene", false},
        {"gz", "archive.tar.gz", true},
        {"tar", "archive.tar.gz", false},
        {"hidden", ".hidden", true},
        {"vscene", "notes.", false},
        {"vscene, vcut ", "a.vcut", true},  // pieces are trimmed
        {"VSCENE", "a.vscene", false},      // pieces are not lower-cased
        {"vscene,", "README", true},        // an empty piece matches no extension
        {"vscene,", "notes.", true},
        {"vscene", "", false},
    };
    for (const Case& c : cases) {
        put_text("pick_exts", c.exts);
        EXPECT_EQ(pick_ext_ok(c.name), c.want) << c.exts << " " << c.name;
    }
}

// The editor at 1280 x 720 over a folder tree: the picker window's content starts at
// (260, 104); row r is centred at y 159 + 22 r; the accept button is centred at
// (843, 602), Cancel at (956, 602); the toolbar at y 122.
class PickerRunTest : public DialogRun<FolderEditorTest> {
protected:
    PickerRunTest() {
        host_write("pk/sub/deep.vscene", std::string(10, 'd'));
        host_write("pk/c.VSCENE", std::string(1536, 'b'));
        host_write("pk/a.vscene", std::string(512, 'a'));
        host_write("pk/notes.txt", "n");
        host_write("pk/z.vcut", "z");
        host_write("pk/.hidden.vscene", "h");
        host_write("empty/.keep", "");
        rt::put("view_grid", 1.0);
    }
    void double_click(double x, double y) {
        click(x, y);
        input.buttons[0] = true;
        frame();
        input.buttons[0] = false;
        frame();
    }
    void row(int r) { click(500, 159 + 22 * r); }
    // The names the list shows this frame, and the line under it.
    std::vector<std::string> shown(std::string* line = nullptr) {
        raster.record = true;
        raster.calls.clear();
        frame();
        raster.record = false;
        std::vector<std::string> names;
        for (const RasterCall& c : raster.of("text")) {
            if (c.args[1] == 304) names.push_back(c.text);
            if (line && c.args[1] == 272 && c.args[2] == 104 + 454) *line = c.text;
            if (c.args[1] == 284 && c.text == "(empty)") names.push_back(c.text);
        }
        return names;
    }
    // The command toggles the grid from 1: 1 after one run, 0 after none (or two).
    double ran() { return 1 - num("view_grid"); }
};

TEST_F(PickerRunTest, OpenMode) {
    put_text("pick_path", "before");
    picker_open("open", "Open scene", "vscene,vcut", "view.grid", "pk", "");
    std::string line;
    EXPECT_EQ(shown(&line), (std::vector<std::string>{"sub", "a.vscene", "c.VSCENE", "z.vcut"}));
    EXPECT_EQ(line, "Filter: vscene,vcut");
    click(843, 602);  // Open with nothing selected: nothing happens
    EXPECT_EQ(text("modal"), "picker");
    row(0);  // a folder selected: Open enters it
    EXPECT_EQ(text("pick_sel"), "pk/sub");
    click(843, 602);
    EXPECT_EQ(text("pick_dir"), "pk/sub");
    EXPECT_EQ(shown(), (std::vector<std::string>{"deep.vscene"}));
    click(430, 122);  // Up
    EXPECT_EQ(text("pick_dir"), "pk");
    row(1);
    shown(&line);
    EXPECT_EQ(line, "pk/a.vscene");
    EXPECT_EQ(ran(), 0);
    click(843, 602);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("pick_path"), "pk/a.vscene");
    EXPECT_EQ(ran(), 1);

    // A double click on a file accepts it; on a folder it enters it.
    rt::put("view_grid", 1.0);
    picker_open("open", "Open scene", "vscene,vcut", "view.grid", "pk", "");
    frame();
    double_click(500, 159);
    EXPECT_EQ(text("pick_dir"), "pk/sub");
    double_click(500, 159);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("pick_path"), "pk/sub/deep.vscene");
    EXPECT_EQ(ran(), 1);

    // Cancel runs nothing and leaves the path.
    rt::put("view_grid", 1.0);
    picker_open("open", "Open scene", "", "view.grid", "pk", "");
    EXPECT_EQ(shown(&line), (std::vector<std::string>{"sub", "a.vscene", "c.VSCENE", "notes.txt", "z.vcut"}));
    EXPECT_EQ(line, "Filter: all files");
    row(2);
    click(956, 602);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("pick_path"), "pk/sub/deep.vscene");
    EXPECT_EQ(ran(), 0);
}

TEST_F(PickerRunTest, StartFolderAndToolbar) {
    put_text("proj_root", "pk");
    picker_open("open", "Open", "", "view.grid", "pk/a.vscene", "");  // a file: the project root
    EXPECT_EQ(text("pick_dir"), "pk");
    picker_open("open", "Open", "", "view.grid", "nowhere", "");
    EXPECT_EQ(text("pick_dir"), "pk");
    picker_open("open", "Open", "", "view.grid", "pk\\sub", "");
    EXPECT_EQ(text("pick_dir"), "pk/sub");
    frame();
    click(504, 122);  // Up sits 74 px further right with a project
    EXPECT_EQ(text("pick_dir"), "pk");
    put_text("app_root", "empty");
    click(445, 122);  // VeskDev
    EXPECT_EQ(text("pick_dir"), "empty");
    click(371, 122);  // Project
    EXPECT_EQ(text("pick_dir"), "pk");
    put_text("pick_dir", "empty");
    EXPECT_EQ(shown(), (std::vector<std::string>{"(empty)"}));
    put_text("pick_dir", "gone/away");
    EXPECT_EQ(shown(), (std::vector<std::string>{"(empty)"}));
}

TEST_F(PickerRunTest, FolderMode) {
    picker_open("folder", "Folder", "", "view.grid", "pk", "");
    EXPECT_EQ(shown(), (std::vector<std::string>{"sub"}));
    click(843, 602);  // nothing selected: the shown folder
    EXPECT_EQ(text("pick_path"), "pk");
    picker_open("folder", "Folder", "", "view.grid", "pk", "");
    frame();
    row(0);
    click(843, 602);
    EXPECT_EQ(text("pick_path"), "pk/sub");
    EXPECT_EQ(ran(), 0);  // two runs
}

TEST_F(PickerRunTest, SaveNames) {
    struct Case {
        std::string_view exts, typed;
        std::string_view want;  // "" : the picker stays open
    };
    const Case cases[] = {
        {"vscene", "level", "pk/level.vscene"},
        {"vscene", "level.VSCENE", "pk/level.VSCENE"},
        {"vscene", "level.txt", "pk/level.txt.vscene"},
        {"vscene", "  level  ", "pk/level.vscene"},
        {"vscene,vcut", "intro", "pk/intro.vscene"},
        {"", " notes.txt ", "pk/notes.txt"},
        {"vscene", "   ", ""},
        {"vscene", "", ""},
    };
    for (const Case& c : cases) {
        put_text("pick_path", "before");
        picker_open("save", "Save scene as", c.exts, "view.grid", "pk", "");
        EXPECT_EQ(text("focus"), "pick_namef");
        frame();
        input.typed = std::string(c.typed);
        frame();
        keys("enter");
        if (c.want.empty()) {
            EXPECT_EQ(text("modal"), "picker") << c.typed;
            EXPECT_EQ(text("pick_path"), "before");
        } else {
            EXPECT_EQ(text("modal"), "") << c.typed;
            EXPECT_EQ(text("pick_path"), std::string(c.want)) << c.typed;
        }
    }
    // The proposed name is in the field; a press on a file takes its name; a double
    // click on a file does not accept.
    picker_open("save", "Save scene as", "vscene", "view.grid", "pk", "Level 1");
    EXPECT_EQ(input.text_sets.back(), "Level 1");
    frame();
    double_click(500, 159 + 22 * 1);
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_name"), "a.vscene");
    click(843, 602);
    EXPECT_EQ(text("pick_path"), "pk/a.vscene");
}
