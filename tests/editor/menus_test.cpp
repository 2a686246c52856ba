// The menu model, the popup list and the menu bar with its drop-downs, as tables and as
// headless frames with scripted mouse and keys.
#include <cmath>

#include "editor/app.h"
#include "editor/menu_model.h"
#include "editor/menus.h"
#include "editor/popup.h"
#include "editor/recent.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, MenuFieldAndRowHeight) {
    struct Case {
        std::string_view row;
        double i;
        std::string_view want;
    };
    // Fields are split at the bars and counted from 0: label, command, key label, icon. An empty
    // field and an index past the end both give an empty string, and a row without bars is all
    // field 0.
    const Case cases[] = {
        {"Save Project|project.save||save", 0, "Save Project"},
        {"Save Project|project.save||save", 1, "project.save"},
        {"Save Project|project.save||save", 2, ""},
        {"Save Project|project.save||save", 3, "save"},
        {"Red|node.color:0||", 3, ""},
        {"Red|node.color:0||", 7, ""},
        {"-", 0, "-"},
        {"-", 1, ""},
        {"", 0, ""},
        {"Open Recent >|sub:recent||refresh", 1, "sub:recent"},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_field(c.row, c.i), c.want) << c.row << " " << c.i;
    EXPECT_EQ(menu_item_h("-"), 7);
    // Only a row that is exactly "-" gets the separator's height. One trailing space, or an empty
    // row, gives the normal 22.
    EXPECT_EQ(menu_item_h("- "), 22);
    EXPECT_EQ(menu_item_h(""), 22);
}

TEST_F(EditorTest, MenuCheckStates) {
    struct Case {
        std::string_view key;
        double value;  // NAN: absent
        std::string_view command;
        double want;
    };
    // An absent value falls back to a default that depends on the command: solid, loop and snap
    // count as on, autokey and the camera preview as off. Wire is the reverse of solid. A stored
    // number comes back as it is, so 0.7 stays 0.7, and -1 means the command has no check state.
    // Names must match exactly: "view.solid " with a trailing space gives -1.
    const Case cases[] = {
        {"view_solid", NAN, "view.solid", 1}, {"view_solid", NAN, "view.wire", 0},
        {"view_solid", 0, "view.solid", 0},   {"view_solid", 0, "view.wire", 1},
        {"autokey", NAN, "tl.autokey", 0},    {"autokey", 0.7, "tl.autokey", 0.7},
        {"tl_loop", NAN, "tl.loop", 1},       {"view_campre", NAN, "view.cam_preview", 0},
        {"show_hier", 0, "view.hier", 0},     {"snap_on", NAN, "edit.snap", 1},
        {"", NAN, "edit.undo", -1},           {"", NAN, "", -1},
        {"", NAN, "view.solid ", -1},
    };
    for (const Case& c : cases) {
        // Without this, a value from the previous case would still be there for a case that needs
        // it absent.
        state_store().clear();
        if (!std::isnan(c.value)) rt::put(c.key, c.value);
        EXPECT_EQ(menu_check(c.command), c.want) << c.command << " " << c.value;
    }
}

TEST_F(EditorTest, MenuRowsAndSubmenus) {
    const double counts[] = {21, 19, 16, 18, 14, 12, 10};
    for (int i = 0; i < 7; i++) EXPECT_EQ(menu_items(i).size(), counts[i]) << i;
    // An index outside 0 to 6, on either side, gives the last menu.
    EXPECT_EQ(menu_items(7), menu_items(6));
    EXPECT_EQ(menu_items(-1), menu_items(6));
    EXPECT_EQ(menu_items(0)[2], "Open Recent >|sub:recent||refresh");
    EXPECT_EQ(menu_items(5)[11], "Run Last Build|build.run||play");
    EXPECT_EQ(menu_titles(), (MenuRows{"File", "Edit", "View", "Scene", "Play", "Build", "Help"}));
    EXPECT_EQ(submenu_items("recent"), MenuRows{"(empty)|none||"});
    EXPECT_TRUE(submenu_items("colors").empty());
    EXPECT_EQ(submenu_items("nodecolor").size(), 9u);
    EXPECT_EQ(submenu_items("add3d").size(), 8u);
    EXPECT_EQ(submenu_items("addfps")[5], "Make this scene an FPS stage|fps.make_stage||actor");
    // The newest entry comes first, and the number after the colon is its place in the list. The
    // label is the folder that holds the file, so "other/Two/veskdev.toml" shows as "Two".
    recent_add("projects/MyGame/veskdev.toml");
    recent_add("other/Two/veskdev.toml");
    EXPECT_EQ(submenu_items("recent"),
              (MenuRows{"Two|project.recent:0||folder", "MyGame|project.recent:1||folder"}));
    EXPECT_NE(menu_color(0), menu_color(1));
    // Colours clamp to the nearer end, so -3 gives the first one. This differs from menu_items,
    // where -1 gives the last menu.
    EXPECT_EQ(menu_color(6), menu_color(42));
    EXPECT_EQ(menu_color(-3), menu_color(0));
}

class PopupTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    // One UI frame with the popup; gives its result.
    std::string popup(const MenuRows& rows, double x, double y, double level = 0) {
        // Old calls are dropped so that box(), which takes the first clip recorded, reads this
        // frame.
        raster.calls.clear();
        rt::u_begin();
        // The result is kept until u_end has run, so that each u_begin is paired before returning.
        std::string r = menu_popup(rows, x, y, 0x508EDF, level);
        rt::u_end();
        return r;
    }
    // The box as the rows' clip: x, y, w, h.
    std::vector<double> box() { return raster.of("clip").at(0).args; }
};

TEST_F(PopupTest, PlacementInsideTheWindow) {
    raster.width = 300;
    raster.height = 480;
    // A box 250 wide at x 200 would end at 450 in a window of 300, so it moves left to 300 - 250 -
    // 2 = 48. Its height is one row of 22 plus 4 above and 4 below, 30 in all; the empty list
    // further down has just those 8.
    popup({"A|a||"}, 200, 24);
    EXPECT_EQ(box(), (std::vector<double>{48, 24, 250, 30}));
    popup({"A|a||"}, -20, 24);  // never moved to the right
    EXPECT_EQ(box()[0], -20);
    popup({}, 10, 10);
    EXPECT_EQ(box(), (std::vector<double>{10, 10, 250, 8}));
    raster.width = 2000;
    popup({std::string(400, 'x') + "|a||"}, 0, 24);  // widest row is limited to 420
    EXPECT_EQ(box()[2], 420);
}

TEST_F(PopupTest, TallListMovesUpThenScrolls) {
    MenuRows file = menu_items(0);  // 21 rows, three separators: 425 high
    struct Case {
        double height, want_y, want_vh, most_off;
    };
    // The list is 18 rows of 22 plus 3 separators of 7 plus 8 of padding, 425. At 480 it fits
    // below y 24. At 440 it moves up to 440 - 425 - 2 = 13. At 400 it is cut to 392 at y 6, which
    // leaves 425 - 392 = 33 to scroll.
    const Case cases[] = {{480, 24, 425, 0}, {440, 13, 425, 0}, {400, 6, 392, 33}};
    for (const Case& c : cases) {
        raster.width = 1000;
        raster.height = c.height;
        // Starts far beyond the limit, so the result shows the offset being clamped, down to 0
        // where the whole list fits.
        rt::put("popup_off0", 500.0);
        input.x = 100;
        input.y = 200;
        input.wheel = -10;  // scroll down as far as it goes
        popup(file, 10, 24);
        EXPECT_EQ(box()[1], c.want_y) << c.height;
        EXPECT_EQ(box()[3], c.want_vh) << c.height;
        EXPECT_EQ(num("popup_off0"), c.most_off) << c.height;
        // Tests the drawing only in the scrolling case, which must have more than two rrect calls.
        // In the other cases both sides are false.
        EXPECT_EQ(raster.of("rrect").size() > 2 && c.most_off > 0, c.most_off > 0);
    }
    // 36 px a wheel step, never below 0; outside the box the wheel is left alone.
    input.wheel = 1;
    // The window is still 400 high from the last case, with the offset at 33. One step up would
    // give 33 - 36 = -3, which is held at 0.
    popup(file, 10, 24);
    EXPECT_EQ(num("popup_off0"), 0);
    EXPECT_EQ(num("wheel_used"), 1);
    rt::put("popup_off0", 33.0);
    input.x = 900;
    popup(file, 10, 24);
    EXPECT_EQ(num("popup_off0"), 33);
    EXPECT_EQ(num("wheel_used"), 0);
    rt::put("popup_off0", 33.0);
    input.x = 100;
    // Part steps scale: half of 36 is 18, and 33 - 18 = 15.
    input.wheel = 0.5;
    popup(file, 10, 24);
    EXPECT_EQ(num("popup_off0"), 15);
}

TEST_F(PopupTest, HoverOpensSubmenusAndPressGivesCommands) {
    MenuRows rows = menu_items(0);
    // Rows start at y + 4: row 2 ("Open Recent >") spans 70..92 at y = 22.
    input.x = 100;
    input.y = 80;
    popup(rows, 26, 22);
    EXPECT_EQ(text("menu_sub"), "recent");
    // The submenu's top is 4 above its parent row, 70 - 4 = 66, so that its own first row lines up
    // with that row. It also overlaps the parent's right edge by 2.
    EXPECT_EQ(num("menu_sub_y"), 66);
    EXPECT_EQ(num("menu_sub_x"), 26 + box()[2] - 2);
    input.y = 100;  // "Save Project" at level 0 closes it
    popup(rows, 26, 22);
    EXPECT_EQ(text("menu_sub"), "");
    put_text("menu_sub", "recent");
    // Level 1 is the submenu itself; if its plain rows cleared menu_sub, moving onto them would
    // close it.
    popup(rows, 26, 22, 1);  // a plain row at level 1 leaves it
    EXPECT_EQ(text("menu_sub"), "recent");
    struct Case {
        double y;
        std::string_view want;
    };
    // In order: the first row, the submenu row, the separator at 114..121 and Save Project at
    // 92..114. The submenu row and the separator give no command.
    const Case presses[] = {{30, "project.new"}, {80, ""}, {118, ""}, {100, "project.save"}};
    for (const Case& c : presses) {
        input.y = c.y;
        // A frame with the button up comes first, so that the next one sees a new press and not a
        // held button.
        input.buttons[0] = false;
        popup(rows, 26, 22);
        input.buttons[0] = true;
        EXPECT_EQ(popup(rows, 26, 22), c.want) << c.y;
        // Set even when no command comes back, so a press on the popup can be told from one beside
        // it.
        EXPECT_EQ(num("popup_hit"), 1);
        input.buttons[0] = false;
    }
    input.buttons[0] = true;
    EXPECT_EQ(popup({"(empty)|none||"}, 26, 22), "");
}

// The editor run headless with recording metrics: "File" is 24 px wide at size 12, so
// its title box is 26..68 and "Edit" starts at 70.
class MenuRunTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    EditorRun run;

    MenuRunTest() {
        // These tests read the state store and need the raster for its text widths, so the calls
        // are not kept.
        raster.record = false;
        app_start(run);
    }
    void frame() {
        input.clock += 0.016;
        app_frame(run);
        input.pressed.clear();
    }
    // The first frame lets the pointer arrive with the button up, the second one presses. The
    // release is not given a frame of its own, so checks after click() see the state left by the
    // press frame, and the next frame sees the button up.
    void click(double x, double y) {
        input.x = x;
        input.y = y;
        frame();
        input.buttons[0] = true;
        frame();
        input.buttons[0] = false;
    }
    // Escape down in one frame, then a frame without it.
    void escape() {
        input.pressed.insert("escape");
        frame();
        input.pressed.clear();
        frame();
    }
    void move(double x, double y) {
        input.x = x;
        input.y = y;
        frame();
    }
};

TEST_F(MenuRunTest, OpenHoverSwitchAndClose) {
    click(40, 10);
    EXPECT_EQ(num("menu_open"), 0);
    EXPECT_EQ(num("menu_x"), 26);
    EXPECT_EQ(num("menu_click_eat"), 0);
    // With a menu already open, hovering over another title is enough to switch to it.
    move(80, 10);  // onto Edit without a click
    EXPECT_EQ(num("menu_open"), 1);
    EXPECT_EQ(num("menu_x"), 70);
    click(80, 10);  // its own title closes it
    EXPECT_EQ(num("menu_open"), -1);
    click(40, 10);
    click(600, 10);  // the bar outside the titles keeps it
    EXPECT_EQ(num("menu_open"), 0);
    click(600, 600);  // below the bar, on no popup
    EXPECT_EQ(num("menu_open"), -1);
    // With a dialog open, a click on a title must not open its menu.
    put_text("modal", "about");
    click(40, 10);
    EXPECT_EQ(num("menu_open"), -1);
}

TEST_F(MenuRunTest, RecentSubmenuRows) {
    click(40, 10);
    move(100, 80);  // "Open Recent >"
    EXPECT_EQ(text("menu_sub"), "recent");
    double sx = num("menu_sub_x");
    // The submenu's first row spans 70..92, so y 80 hits it, and sx + 20 lies well inside its left
    // edge.
    click(sx + 20, 80);  // "(empty)": nothing runs, the menu stays
    EXPECT_EQ(num("menu_open"), 0);
    EXPECT_EQ(text("menu_sub"), "recent");
    // Added while the menu is open: the same click now lands on the new entry, so the rows must be
    // read afresh. The project does not exist, and its name is expected in the status message.
    recent_add("nowhere/Gone/veskdev.toml");
    click(sx + 20, 80);
    EXPECT_EQ(num("menu_open"), -1);
    EXPECT_EQ(text("menu_sub"), "");
    EXPECT_NE(text("status").find("Gone"), std::string::npos) << text("status");
}

TEST_F(MenuRunTest, EscapeClosesTheMenuWithoutReachingShortcuts) {
    sel_set(rt::nd_get(0, "id"));
    // The test rests on a real selection; without one, the final check would pass with Escape
    // doing nothing.
    ASSERT_GE(sel_index(), 0);
    click(40, 10);
    escape();
    EXPECT_EQ(num("menu_open"), -1);
    // The selection survives the first Escape, which only closes the menu. The second one finds no
    // menu and clears it.
    EXPECT_GE(sel_index(), 0);
    escape();
    EXPECT_LT(sel_index(), 0);
}

TEST_F(MenuRunTest, RowCommandRunsInTheSameFrame) {
    click(40, 10);
    // No frame runs between the press and the checks, so the command must have changed the status
    // within the press frame itself.
    click(100, 100);  // "Save Project" without a project
    EXPECT_EQ(num("menu_open"), -1);
    EXPECT_NE(text("status"), "Welcome to VeskDev - File > New Project to begin");
}

TEST_F(EditorTest, WindowTitle) {
    struct Case {
        std::string_view project, scene;
        double dirty;
        std::string_view want;
    };
    // An empty project or scene drops out together with its divider. The star belongs to the scene
    // name, so the first two cases show none although dirty is 1.
    const Case cases[] = {
        {"", "", 1, "VeskDev"},
        {"MyGame", "", 1, "VeskDev  -  MyGame"},
        {"MyGame", "Level", 1, "VeskDev  -  MyGame  /  Level *"},
        {"MyGame", "Level", 0, "VeskDev  -  MyGame  /  Level"},
        {"", "Level", 0, "VeskDev  /  Level"},
    };
    for (const Case& c : cases) {
        rt::sc_new(rt::text(c.scene), rt::text("3d"));
        put_text("proj_name", c.project);
        // Written after sc_new, so the title sees the case's value whatever making a scene does to
        // it.
        rt::put("dirty", c.dirty);
        EXPECT_EQ(window_title(), c.want);
    }
}
