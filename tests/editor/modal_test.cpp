// The dialog frame and the three small dialogs, run headless through whole editor
// frames with scripted mouse, typed text and key bytes.
#include "editor/app.h"
#include "editor/commands.h"
#include "editor/dialog_basic.h"
#include "editor/menus.h"
#include "editor/modal.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, WindowGeometry) {
    RecordingRaster raster;
    UseRaster use_raster{raster};
    struct Case {
        double W, H, width, height;
        double wx, wy, ww, wh;
    };
    const Case cases[] = {
        {1360, 820, 420, 120, 470, 364, 420, 86},  // the prompt
        {640, 480, 700, 520, 10, 38, 620, 426},    // Scripting Reference shrunk to the canvas
        {640, 480, 420, 140, 110, 184, 420, 106},
    };
    for (const Case& c : cases) {
        raster.width = c.W;
        raster.height = c.H;
        rt::u_begin();
        win_begin("T", c.width, c.height);
        rt::u_end();
        EXPECT_EQ(num("wx"), c.wx) << c.W << "x" << c.H;
        EXPECT_EQ(num("wy"), c.wy) << c.W << "x" << c.H;
        EXPECT_EQ(num("ww"), c.ww) << c.W << "x" << c.H;
        EXPECT_EQ(num("wh"), c.wh) << c.W << "x" << c.H;
    }
}

// 1280 x 720: the prompt's content starts at (430, 304), the confirmation's at
// (430, 304) below its window top 270, the information dialog's at (380, 264).
class ModalRunTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    EditorRun run;

    ModalRunTest() {
        raster.record = false;
        app_start(run);
    }
    void frame() {
        input.clock += 0.016;
        app_frame(run);
    }
    // A click at (x, y): buttons act on the release, the close box on the press. A key
    // named goes down in the frame of the release.
    void press(double x, double y, std::string_view key = "") {
        input.x = x;
        input.y = y;
        frame();
        input.buttons[0] = true;
        frame();
        input.buttons[0] = false;
        if (!key.empty()) input.pressed.emplace(key);
        frame();
        input.pressed.clear();
    }
    // A frame with the named key down, then one without.
    void keys(std::string_view name) {
        input.pressed.emplace(name);
        frame();
        input.pressed.clear();
        frame();
    }
};

TEST_F(ModalRunTest, PromptEditsAndSubmits) {
    sel_set(rt::nd_get(0, "id"));
    modal_text("Rename node", "node_rename", "Box");
    EXPECT_EQ(text("focus"), "text_modal");
    EXPECT_EQ(input.text_sets.back(), "Box");
    frame();
    input.typed = " 3";
    frame();
    input.typed = "\b2";
    frame();
    EXPECT_EQ(text("text_val"), "Box 2");
    keys("enter");
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(rt::display(rt::nd_get(0, "name")), "Box 2");
    // Cancel and Escape leave the node alone.
    modal_text("Rename node", "node_rename", "Box 2");
    frame();
    input.typed = "x";
    press(430 + 100 + 40, 304 + 50 + 13);
    EXPECT_EQ(text("modal"), "");
    modal_text("Rename node", "node_rename", "Box 2");
    frame();
    input.typed = "y";
    frame();
    keys("escape");
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(rt::display(rt::nd_get(0, "name")), "Box 2");
    EXPECT_EQ(text("text_val"), "Box 2y");
}

TEST_F(ModalRunTest, ConfirmationRunsItsCommandOnce) {
    struct Case {
        std::string_view how;
        double want_grid;  // view.grid toggles it from 1
    };
    const Case cases[] = {{"yes", 0}, {"cancel", 1}, {"enter", 0}, {"yes+enter", 0}, {"close box", 1}};
    for (const Case& c : cases) {
        rt::put("view_grid", 1.0);
        confirm_open("Really?", "Toggle the grid?", "view.grid");
        frame();
        if (c.how == "yes") press(430 + 16 + 55, 304 + 66 + 13);
        if (c.how == "cancel") press(430 + 134 + 55, 304 + 66 + 13);
        if (c.how == "enter") keys("enter");
        if (c.how == "yes+enter") press(430 + 16 + 55, 304 + 66 + 13, "enter");
        if (c.how == "close box") press(430 + 420 - 16, 270 + 13);
        EXPECT_EQ(text("modal"), "") << c.how;
        EXPECT_EQ(num("view_grid"), c.want_grid) << c.how;
    }
}

TEST_F(ModalRunTest, ConfirmationCommandMayOpenTheNextDialog) {
    confirm_open("Open", "Open help?", "help.about");
    keys("enter");
    EXPECT_EQ(text("modal"), "about");
}

TEST_F(ModalRunTest, EscapeClosesAnyDialogUnlessAComboListIsOpen) {
    for (std::string_view name : {"info", "addnode", "nonsense", "settings"}) {
        modal_open(name);
        put_text("cb_open", "some_combo");
        frame();
        keys("escape");
        EXPECT_EQ(text("modal"), std::string(name));
        put_text("cb_open", "");
        keys("escape");
        EXPECT_EQ(text("modal"), "") << name;
    }
    info_open("Note", "line one\nline two");
    press(380 + 210 + 50, 264 + 144 + 13);
    EXPECT_EQ(text("modal"), "");
}

// About at 1280 x 720: content from (380, 224), Close centred at (446, 457).
TEST_F(ModalRunTest, AboutShowsVersionAndProject) {
    auto lines = [&] {
        raster.record = true;
        raster.calls.clear();
        frame();
        raster.record = false;
        std::vector<std::string> out;
        for (const RasterCall& c : raster.of("text"))
            if (c.args[1] == 380 + 16 && (c.args[2] == 224 + 100 || c.args[2] == 224 + 120)) out.push_back(c.text);
        return out;
    };
    do_action("help.about");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Engine: vesk 2030.1   runtime: veskos", "Project: (none)"}));
    put_text("proj_root", "projects/My Game");
    EXPECT_EQ(lines()[1], "Project: projects/My Game");
    keys("enter");
    EXPECT_EQ(text("modal"), "about");
    press(446, 457);
    EXPECT_EQ(text("modal"), "");
}
