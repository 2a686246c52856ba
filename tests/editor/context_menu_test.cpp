// Context menus: the rows of each kind, and whole editor frames in which a menu opens
// at a point, reacts to hover, presses and Escape, and closes by its rules.
#include "editor/app.h"
#include "editor/context_menu.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, NodeRowsFollowTheScene) {
    rt::sc_new(rt::text("S"), rt::text("3d"));
    double row = rt::nd_add(rt::text("box"), rt::text("Crate"), -1);
    std::string id = rt::display(rt::nd_get(row, "id"));
    struct Case {
        std::string_view arg;
        double vis, lock;
        std::string_view want_vis, want_lock;
    };
    const Case cases[] = {
        {id, 1, 0, "Hide|node.togglevis|H|eye", "Lock|node.togglelock||lock"},
        {id, 0, 1, "Show|node.togglevis|H|eye", "Unlock|node.togglelock||lock"},
        {"999", 1, 1, "Show|node.togglevis|H|eye", "Lock|node.togglelock||lock"},  // no such node
        {"", 1, 1, "Show|node.togglevis|H|eye", "Lock|node.togglelock||lock"},
    };
    for (const Case& c : cases) {
        rt::nd_set(row, "vis", rt::num(c.vis));
        rt::nd_set(row, "lock", rt::num(c.lock));
        put_text("ctx_arg", c.arg);
        MenuRows rows = ctx_items("node");
        ASSERT_EQ(rows.size(), 16u);
        EXPECT_EQ(rows[5], c.want_vis) << c.arg;
        EXPECT_EQ(rows[6], c.want_lock) << c.arg;
    }
    EXPECT_EQ(ctx_items("node")[3], "Colour >|sub:nodecolor||layers");
    EXPECT_EQ(ctx_items("node")[15], "Delete|edit.delete|Del|trash");
}

TEST_F(EditorTest, RowsPerKind) {
    struct Case {
        std::string_view kind, arg;
        size_t count;
        std::string_view first;
    };
    const Case cases[] = {
        {"viewport", "", 10, "Add 3D Object >|sub:add3d||cube"},
        {"canvas", "", 4, "Add 2D Control >|sub:add2d||panel"},
        {"asset", "scenes/Level.VSCENE", 5, "Open Scene|asset.openscene||scene"},
        {"asset", "intro.vcut", 5, "Open Scene|asset.openscene||scene"},
        {"asset", "scripts/enemy.vesk", 3, "Open in Script Panel|asset.openscript||script"},
        {"asset", "README", 5, "Add to Scene|asset.add||plus"},
        {"asset", "a.vesk/model.glb", 5, "Add to Scene|asset.add||plus"},
        {"key", "3", 10, "Ease: Linear|key.ease:linear||"},
        {"clip", "0", 5, "Edit...|clip.edit||edit"},
        {"track", "camera", 4, "Add Camera Move (key)|clip.new:camera:move||camera"},
        {"track", "dialog", 2, "Add Line (subtitle + VO)|clip.new:dialog:say||text"},
        {"track", "anim", 3, "Play Model Clip|clip.new:anim:clip||layers"},
        {"track", "audio", 3, "Play Sound|clip.new:audio:play||audio"},
        {"track", "fx", 5, "Fade In|clip.new:fx:fade_in||eye"},
        {"track", "event", 4, "Go To Scene|clip.new:event:scene||scene"},
        {"track", "", 4, "Go To Scene|clip.new:event:scene||scene"},
    };
    for (const Case& c : cases) {
        put_text("ctx_arg", c.arg);
        MenuRows rows = ctx_items(c.kind);
        ASSERT_EQ(rows.size(), c.count) << c.kind << " " << c.arg;
        EXPECT_EQ(rows[0], c.first) << c.kind << " " << c.arg;
    }
    EXPECT_TRUE(ctx_items("nonsense").empty());
    put_text("ctx_arg", "fx");
    EXPECT_EQ(ctx_items("track")[4], "Shake|clip.new:fx:shake||move");
    EXPECT_EQ(ctx_items("key")[9], "Delete Key|key.delete|Del|trash");
}

// The editor run headless at 1280 x 720. A viewport menu asked at (600, 400) has its
// rows from y 404: "Add 3D Object >" 404..426, "Add Camera here" 426..448, ...,
// "Paste" 521..543, "Deselect" 543..565.
class CtxRunTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    EditorRun run;

    CtxRunTest() {
        raster.record = false;
        app_start(run);
    }
    void frame() {
        input.clock += 0.016;
        app_frame(run);
    }
    void move(double x, double y) {
        input.x = x;
        input.y = y;
        frame();
    }
    // A press and release of button b at (x, y).
    void click(double x, double y, int b = 0) {
        move(x, y);
        input.buttons[b] = true;
        frame();
        input.buttons[b] = false;
        frame();
    }
    void escape() {
        input.pressed.insert("escape");
        frame();
        input.pressed.clear();
        frame();
    }
    bool open() { return num("ctx_open") > 0.5; }
    // The panel's right press that opens the menu, in the frame of the press.
    void right_press_opens(std::string_view kind, std::string_view arg, double x, double y) {
        move(x, y);
        input.buttons[1] = true;
        ctx_open(kind, arg, x, y);
        frame();
        input.buttons[1] = false;
        frame();
    }
};

TEST_F(CtxRunTest, OpensAndClosesByTheRules) {
    right_press_opens("viewport", "", 600, 400);
    EXPECT_TRUE(open()) << "the opening press is eaten";
    EXPECT_EQ(num("ctx_eat"), 0);
    click(700, 500, 1);  // a right press on a row chooses nothing and keeps it
    EXPECT_TRUE(open());
    click(1000, 100);  // a left press outside closes
    EXPECT_FALSE(open());
    right_press_opens("viewport", "", 600, 400);
    click(1000, 100, 1);  // so does a right press outside
    EXPECT_FALSE(open());

    // Escape closes and keeps the submenu name; the next opening clears it.
    right_press_opens("viewport", "", 600, 400);
    move(650, 415);
    EXPECT_EQ(text("menu_sub"), "add3d");
    escape();
    EXPECT_FALSE(open());
    EXPECT_EQ(text("menu_sub"), "add3d");
    ctx_open("viewport", "", 600, 400);
    EXPECT_EQ(text("menu_sub"), "");

    // A left press on a row runs it and closes the menu; Escape never reached the
    // shortcuts (it would have cleared the selection).
    sel_set(rt::nd_get(0, "id"));
    frame();
    escape();
    EXPECT_GE(sel_index(), 0);
    right_press_opens("viewport", "", 600, 400);
    click(650, 554);  // "Deselect"
    EXPECT_FALSE(open());
    EXPECT_LT(sel_index(), 0);
}

TEST_F(CtxRunTest, PlacementAndSubmenu) {
    // Near the right edge: 1280 - 250 - 2 = 1028; the colour submenu opens 2 px left of
    // the right edge and 4 px above the row ("Colour >" is row 3: 470..492).
    sel_set(rt::nd_get(0, "id"));
    right_press_opens("node", rt::display(rt::nd_get(0, "id")), 1250, 400);
    move(1100, 480);
    EXPECT_EQ(text("menu_sub"), "nodecolor");
    EXPECT_EQ(num("menu_sub_x"), 1028 + 250 - 2);
    EXPECT_EQ(num("menu_sub_y"), 466);
    escape();
    // Away from the edge: the submenu row itself chooses nothing; "Rename..." closes it.
    right_press_opens("node", rt::display(rt::nd_get(0, "id")), 300, 400);
    click(350, 480);
    EXPECT_TRUE(open());
    EXPECT_EQ(text("menu_sub"), "nodecolor");
    move(350, 415);
    EXPECT_EQ(text("menu_sub"), "");
    escape();
    // Near the bottom the menu moves up: 16 rows, 3 of them separators, are 315 high,
    // so its top is 720 - 315 - 2 = 403 and the first row spans 407..429.
    right_press_opens("node", rt::display(rt::nd_get(0, "id")), 100, 700);
    click(150, 395);  // above the moved menu: closes it
    EXPECT_FALSE(open());
    right_press_opens("node", rt::display(rt::nd_get(0, "id")), 100, 700);
    click(150, 418);
    EXPECT_FALSE(open());
    EXPECT_EQ(text("modal"), "text") << "Rename... opens the prompt";
}

TEST_F(CtxRunTest, KeyframeEaseFromTheMenu) {
    double node = rt::to_number(rt::nd_get(0, "id"));
    for (int i = 0; i < 10; i++) rt::key_add(node, "px", i, i, rt::text("linear"));
    right_press_opens("key", "3", 600, 200);
    click(650, 200 + 4 + 7 * 22 + 11);  // "Ease: Step"
    EXPECT_FALSE(open());
    EXPECT_EQ(rt::display(rt::key_get(3, "e")), "step");
    EXPECT_EQ(rt::display(rt::key_get(2, "e")), "linear");
}
