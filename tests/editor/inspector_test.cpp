// The inspector driven frame by frame: undo entries per gesture, the number fields'
// arithmetic, the 2-D and 3-D rows, each kind's block, the scroll range and the
// summary shown with nothing selected.
#include <cmath>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/inspector.h"
#include "editor/panels.h"
#include "editor/prop_fields.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace host;
using namespace runtime;
using namespace editor;

namespace {

// The panel's rectangle and the geometry derived from it.
constexpr double kX = 960, kY = 86, kW = 300, kH = 700;
constexpr double kL = kX + 12, kCw = 88;  // content left; a third of the content width 266
constexpr double kTop = kY + 36 + 6;      // first row top while unscrolled
constexpr double kNameY = kTop + 18, kChecksY = kNameY + 30, kPosY = kChecksY + 26 + 18;
constexpr double kRotY = kPosY + 44, kColourY = kPosY + 118 + 18, kKindY = kColourY + 54 + 18;

class InspectorTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    InspectorTest() {
        raster.width = 1280;
        raster.height = 820;
        rt::sc_new(rt::text("Level"), rt::text("3d"));
        rt::list_clear("undo");
    }
    double add(std::string_view kind, std::string_view name = "Node") {
        double row = rt::nd_add(rt::text(kind), rt::text(name), 0);
        sel_set(rt::nd_id(row));
        return row;
    }
    // One frame: the pointer at (x, y), the left (and right) button as given.
    void frame(double x, double y, bool down = false, bool right = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.buttons[1] = right;
        raster.calls.clear();
        rt::u_begin();
        inspector_panel(kX, kY, kW, kH);
        rt::u_end();
        input.pressed.clear();
        input.clock += step;
    }
    // Frames this far apart never make a double click; double_click closes them up.
    double step = 0.5;
    void click(double x, double y) {
        frame(x, y, true);
        frame(x, y, false);
    }
    // A double click into a number box, then the typed text replacing its own, then Enter.
    void type_number(double x, double y, std::string_view typed) {
        step = 0.1;
        click(x, y);
        click(x, y);
        step = 0.5;
        input.typed = std::string(12, '\b') + std::string(typed);
        input.pressed.insert("enter");
        frame(x, y);
    }
    double undos() { return rt::list_len("undo"); }
    double col(double row, std::string_view c) { return rt::to_num(rt::nd_get(row, c)); }
    std::string str(double row, std::string_view c) { return rt::display(rt::nd_get(row, c)); }
    bool drawn(std::string_view t, bool prefix = false) {
        for (const RasterCall& c : raster.of("text"))
            if (prefix ? c.text.rfind(t, 0) == 0 : c.text == t) return true;
        return false;
    }
    // Where a text was drawn (its x and y; a text call's first argument is the font), to click on a check box's or button's label.
    std::pair<double, double> at(std::string_view t) {
        for (const RasterCall& c : raster.of("text"))
            if (c.text == t) return {c.args[1], c.args[2]};
        ADD_FAILURE() << "not drawn: " << t;
        return {-1000, -1000};
    }
    void click_text(std::string_view t) {
        frame(-50, -50);
        auto [x, y] = at(t);
        click(x + 2, y + 4);
    }
};

}  // namespace

TEST_F(InspectorTest, TypedNameTakesOneCheckpointPerFocus) {
    double r = add("box", "Box");
    click(kL + 60, kNameY + 10);
    for (char ch : std::string("abc")) {
        input.typed = std::string(1, ch);
        frame(kL + 60, kNameY + 10);
    }
    EXPECT_EQ(str(r, "name"), "Boxabc");
    EXPECT_EQ(undos(), 1);
    EXPECT_EQ(num("dirty"), 1);
    // Focus elsewhere, then back and type again: a second checkpoint.
    click(kL + 2, kTop + 600);
    click(kL + 60, kNameY + 10);
    input.typed = "d";
    frame(kL + 60, kNameY + 10);
    EXPECT_EQ(str(r, "name"), "Boxabcd");
    EXPECT_EQ(undos(), 2);
    // Straight on into the same node's Tag: its own field, its own checkpoint.
    double tag_y = kKindY + 30 + 30 + 18 + 30;  // the box's hint, Extra, the SCRIPT header and row
    click(kL + 60, tag_y + 10);
    input.typed = "x";
    frame(kL + 60, tag_y + 10);
    EXPECT_EQ(str(r, "tag"), "x");
    EXPECT_EQ(undos(), 3);
}

TEST_F(InspectorTest, DraggedNumberTakesOneCheckpointAndKeysWithAutoKey) {
    double r = add("box");
    rt::put("autokey", 1);
    rt::put("tl_t", 2);
    frame(kL + 30, kPosY + 10, true);
    for (double dx : {5, 10, 20, 30}) frame(kL + 30 + dx, kPosY + 10, true);
    frame(kL + 60, kPosY + 10, false);
    EXPECT_NEAR(col(r, "px"), 30 * 0.02, 1e-9);
    EXPECT_EQ(undos(), 1);
    EXPECT_EQ(rt::key_count(), 1);
    EXPECT_EQ(rt::to_num(rt::key_get(0, "t")), 2);
    // A press without a drag still takes its checkpoint.
    click(kL + 30, kPosY + 10);
    EXPECT_EQ(undos(), 2);
}

TEST_F(InspectorTest, KeyButtonAddsRemovesAndClears) {
    double r = add("box");
    double id = rt::to_num(rt::nd_id(r));
    rt::nd_set(r, "px", rt::num(4));
    rt::put("tl_t", 1);
    double kx = kL + kCw - 8, ky = kPosY + 12;
    frame(kx, ky);
    EXPECT_EQ(text("tip"), "Key px at the playhead");
    click(kx, ky);
    ASSERT_EQ(rt::key_count(), 1);
    EXPECT_EQ(rt::to_num(rt::key_get(0, "v")), 4);
    EXPECT_EQ(rt::display(rt::key_get(0, "e")), "cubic_in_out");
    EXPECT_EQ(undos(), 1);
    frame(kx, ky);
    EXPECT_EQ(text("tip"), "Remove this key");
    click(kx, ky);
    EXPECT_EQ(rt::key_count(), 0);
    EXPECT_EQ(undos(), 2);

    // Keys elsewhere on the timeline: a left click adds one here, a right click clears
    // every px key and no other column's.
    rt::key_add(id, "px", 5, 1, rt::text("linear"));
    rt::key_add(id, "py", 5, 1, rt::text("linear"));
    frame(kx, ky);
    EXPECT_EQ(text("tip"), "Add a key at the playhead (right-click: clear all keys of px)");
    frame(kx, ky, false, true);
    frame(kx, ky);
    EXPECT_FALSE(rt::key_has(id, "px"));
    EXPECT_TRUE(rt::key_has(id, "py"));
    EXPECT_EQ(undos(), 3);
    // Without keys a right click does nothing.
    frame(kx, ky, false, true);
    EXPECT_EQ(undos(), 3);
}

TEST_F(InspectorTest, NumberFieldModes) {
    struct Case {
        std::string_view mode;
        double stored;
        std::string shown;
        std::string typed;
        double want;
    };
    const Case cases[] = {
        {"deg", 1.5707963, "90", "45", 45 / 57.29578},
        {"int", 2.7, "2", "3.6", 3},
        {"int", 2.7, "2", "-0.5", -1},
        {"", 0.125, "0.13", "1.5", 1.5},
        {"", 0, "0", "-950", 0},  // at or below -900 is no value: nothing stored
    };
    for (const Case& c : cases) {
        double r = add("box");
        rt::nd_set(r, "a", rt::num(c.stored));
        auto draw = [&](double x, double y, bool down) {
            input.x = x;
            input.y = y;
            input.buttons[0] = down;
            raster.calls.clear();
            rt::u_begin();
            prop_num("A", 100, 100, 120, r, "a", -1000, 1000, 0.1, c.mode);
            rt::u_end();
            input.pressed.clear();
            input.clock += 0.1;
        };
        draw(150, 110, false);
        EXPECT_TRUE(drawn(c.shown)) << c.mode << " " << c.stored;
        // A double click types into the box; Enter commits.
        draw(150, 110, true);
        draw(150, 110, false);
        draw(150, 110, true);
        draw(150, 110, false);
        input.typed = std::string(12, '\b') + c.typed;
        input.pressed.insert("enter");
        draw(150, 110, false);
        EXPECT_NEAR(col(r, "a"), c.want, 1e-9) << c.mode << " " << c.typed;
    }
}

TEST_F(InspectorTest, ColourFieldsWriteWithoutCheckpointAndSwatchesTakeOne) {
    double r = add("box");
    rt::nd_set(r, "col", rt::num(rt::c_rgb(205, 208, 216)));  // the generic node colour
    frame(kL + 10, kColourY + 10, true);
    frame(kL + 10 + 60, kColourY + 10, true);
    frame(kL + 10 + 60, kColourY + 10, false);
    EXPECT_EQ(col(r, "col"), rt::c_rgb(255, 208, 216));
    EXPECT_EQ(undos(), 0);
    EXPECT_EQ(num("dirty"), 1);
    click(kL + 20 * 4 + 8, kColourY + 30 + 7);
    EXPECT_EQ(col(r, "col"), rt::c_pal(4));
    EXPECT_EQ(undos(), 1);
    EXPECT_EQ(node_swatch(7), node_swatch(7.2));  // "node.color:7" reads its argument the same way
}

TEST_F(InspectorTest, ExtraWritesEveryChangeWithoutCheckpoint) {
    double r = add("box");
    double extra_y = kKindY + 30;
    click(kL + 60, extra_y + 10);
    rt::put("dirty", 0);
    input.typed = "k";
    frame(kL + 60, extra_y + 10);
    EXPECT_EQ(str(r, "ex"), "k");
    EXPECT_EQ(num("dirty"), 1);
    rt::put("dirty", 0);
    frame(kL + 60, extra_y + 10);
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_EQ(undos(), 0);
}

TEST_F(InspectorTest, SwitchesAnchorAndTransformRows) {
    double r = add("label");
    rt::put("autokey", 1);
    frame(-50, -50);
    for (std::string_view t : {"X", "Y", "W", "H", "Anchor"}) EXPECT_TRUE(drawn(t)) << t;
    EXPECT_FALSE(drawn("rotation (degrees)"));
    click(kL + 2, kChecksY + 4);
    EXPECT_EQ(col(r, "vis"), 0);
    EXPECT_EQ(rt::key_count(), 0);
    rt::put("cb_res", rt::text("insp_anc:8"));
    frame(-50, -50);
    EXPECT_EQ(str(r, "anc"), "br");
    rt::put("cb_res", rt::text("insp_anc:8"));
    frame(-50, -50);
    EXPECT_EQ(undos(), 3);  // the same anchor picked again still takes one

    struct Case {
        std::string_view kind, size_label;
    };
    for (Case c : {Case{"box", "size (half extents)"}, Case{"model", "scale"}, Case{"actor", "scale"}}) {
        add(c.kind);
        frame(-50, -50);
        EXPECT_TRUE(drawn(c.size_label)) << c.kind;
        EXPECT_TRUE(drawn("rotation (degrees)"));
    }
    // Rotation Y typed as 90 degrees.
    double b = add("box");
    double ry_x = kL + kCw + 40;
    type_number(ry_x, kRotY + 10, "90");
    EXPECT_NEAR(col(b, "ry"), 90 / 57.29578, 1e-12);
}

TEST_F(InspectorTest, HeaderKeysAndActionButtons) {
    double g = add("empty", "Group");
    double s = add("sphere", "Ball");
    rt::nd_set(s, "par", rt::nd_id(g));
    double id = rt::to_num(rt::nd_id(s));
    frame(-50, -50);
    EXPECT_TRUE(drawn("sphere   #" + rt::display(rt::nd_id(s)) + "   child of Group"));
    EXPECT_FALSE(drawn("KEYS") || drawn("clear"));
    double tag_y = kKindY + 30 + 30 + 18 + 30;
    EXPECT_EQ(at("Duplicate").second, tag_y + 38 + 5);  // a button's label 5 below its top

    for (double t : {1, 2}) rt::key_add(id, "py", t, 0, rt::text("linear"));
    for (double t : {1, 2, 3}) rt::key_add(id, "px", t, 0, rt::text("linear"));
    frame(-50, -50);
    EXPECT_LT(at("px  3 keys").second, at("py  2 keys").second);
    double py_row = at("py  2 keys").second - 2;
    click(kL + 266 - 20, py_row + 4);
    EXPECT_FALSE(rt::key_has(id, "py"));
    EXPECT_TRUE(rt::key_has(id, "px"));
    EXPECT_EQ(undos(), 1);

    click_text("Delete");
    EXPECT_LT(rt::nd_find(rt::num(id)), 0);
}

TEST_F(InspectorTest, ScriptEditOpensPromptOrScript) {
    double r = add("box", "My Node");
    click_text("Edit");
    EXPECT_EQ(text("modal"), "text");
    EXPECT_EQ(text("text_title"), "New script name");
    EXPECT_EQ(text("text_kind"), "new_script");
    EXPECT_EQ(text("text_val"), "my_node");
    put_text("modal", "");
    rt::nd_set(r, "scr", rt::text("player"));
    put_text("proj_root", "/p");
    click_text("Edit");
    EXPECT_EQ(text("ed_path"), "/p/scripts/player.vesk");
    EXPECT_EQ(num("dock_tab"), 2);
    EXPECT_EQ(num("show_dock"), 1);
}

TEST_F(InspectorTest, TextSubmitWritesTheFirstSelectedNode) {
    inspector_text_submit("Hi");
    EXPECT_EQ(undos(), 0);
    double a = add("label"), b = add("label");
    rt::nd_set(a, "txt", rt::text("old"));
    sel_set(rt::nd_id(b));
    sel_add(rt::nd_id(a));
    // The Edit button of the Text row opens the prompt with the node's text.
    inspector_text_submit("Hello");
    EXPECT_EQ(str(b, "txt"), "Hello");
    EXPECT_EQ(str(a, "txt"), "old");
    EXPECT_EQ(undos(), 1);
    put_text("insp_field", "name");
    inspector_text_submit("Renamed");
    EXPECT_EQ(str(b, "name"), "Renamed");
}

// Each kind's block: its height, the rows it shows and those it must not.
TEST_F(InspectorTest, KindBlocks) {
    struct Case {
        std::string_view kind;
        double height;
        std::vector<std::string_view> shown, absent;
    };
    const Case cases[] = {
        {"model", 78, {"File", "Pick", "no file", "Clip", "Spd"}, {"Control"}},
        {"actor", 138, {"Control", "Speed", "player (WASD / pad)"}, {}},
        {"light", 30, {"Int", "Rad"}, {}},
        {"camera", 120, {"Rig", "fixed (pose)", "Zd", "Dist", "Target", "Spin", "From view"}, {}},
        {"spawn", 34, {}, {"File"}},
        {"trigger", 92, {"Action", "Fire once"}, {}},
        {"audio", 86, {"File", "Vol", "Spread", "Loop", "Autoplay"}, {}},
        {"music", 86, {"Vol", "Loop"}, {"Spread"}},
        {"midi", 86, {"File", "Patch", "Visualise notes"}, {}},
        {"text3d", 60, {"Text", "Edit", "Size"}, {"Font"}},
        {"label", 116, {"Text", "Font", "Blink"}, {"Style"}},
        {"button", 180, {"Text", "Font", "Action", "Style", "framed (hatched box)"}, {"Blink"}},
        {"image", 30, {"File", "Pick"}, {}},
        {"panel", 30, {"Alpha"}, {}},
        {"bar", 60, {"Val", "Max"}, {}},
        {"swarm", 116, {"Count", "Radius", "Shape", "Drift", "Rainbow", "Flat (a disc, not a ball)"}, {}},
        {"knot", 86, {"Count", "Speed", "Outer", "Inner", "Rainbow chain"}, {}},
        {"plane", 30, {"Tag `solid` makes a box or plane collide with the player."}, {}},
        {"empty", 30, {"A group: children follow its position and Y rotation."}, {}},
        {"torus", 30, {"Tag `solid` makes it collide with the player."}, {}},
        {"Box", 30, {"Tag `solid` makes it collide with the player."}, {}},
    };
    for (const Case& c : cases) {
        double r = add(c.kind);
        raster.calls.clear();
        rt::u_begin();
        EXPECT_EQ(inspector_kind(10, 100, 400, r, c.kind), 100 + c.height) << c.kind;
        rt::u_end();
        for (std::string_view t : c.shown) EXPECT_TRUE(drawn(t)) << c.kind << ": " << t;
        for (std::string_view t : c.absent) EXPECT_FALSE(drawn(t)) << c.kind << ": " << t;
    }
    add("model");
    rt::nd_set(sel_index(), "src", rt::text("m.glb"));
    frame(-50, -50);
    EXPECT_TRUE(drawn("models load in the desktop runtime"));
}

// Check boxes and lists of the kind blocks: what a click or pick stores, one
// checkpoint each.
TEST_F(InspectorTest, KindControlsWrite) {
    struct Case {
        std::string_view kind;
        std::string_view column;
        double before;
        std::string_view label;  // a check box's label, or "" for a list pick
        std::string_view pick;   // "id:index" for a list
        std::string_view want;   // the column's display text after
    };
    const Case cases[] = {
        {"audio", "b", 0, "Loop", "", "1"},
        {"audio", "c", 0.8, "Autoplay", "", "0.2"},
        {"midi", "b", 0, "Visualise notes", "", "1"},
        {"trigger", "a", 0.7, "Fire once", "", "0.3"},
        {"actor", "c", 0, "", "insp_ctl:3", "3"},
        {"camera", "b", 0, "", "insp_rig:2", "2"},
        {"swarm", "c", 0, "", "insp_swarm:1", "1"},
    };
    for (const Case& c : cases) {
        state_store().clear();
        rt::sc_new(rt::text("Level"), rt::text("3d"));
        double r = add(c.kind);
        rt::nd_set(r, c.column, rt::num(c.before));
        if (c.label.empty()) {
            rt::put("cb_res", rt::text(c.pick));
            frame(-50, -50);
        } else {
            click_text(c.label);
        }
        EXPECT_EQ(rt::display(rt::num(std::round(col(r, c.column) * 1e9) / 1e9)), c.want) << c.kind << " " << c.column;
        EXPECT_EQ(undos(), 1) << c.kind;
    }
}

TEST_F(InspectorTest, OptionsAndSpecialControls) {
    struct Case {
        std::string_view kind, label, pick, ex_before, ex_after;
    };
    const Case cases[] = {
        {"label", "Blink", "", "", "blink=1"},
        {"label", "Blink", "", "blink=1", ""},
        {"swarm", "Rainbow", "", "", "rainbow=1"},
        {"swarm", "Rainbow", "", "rainbow=1", ""},
        {"swarm", "Flat (a disc, not a ball)", "", "", "flat=1"},
        {"knot", "Rainbow chain", "", "rainbow=1", "rainbow=0"},
        {"knot", "Rainbow chain", "", "", "rainbow=0"},
        {"button", "", "insp_bstyle:1", "", "style=text"},
        {"button", "", "insp_bstyle:0", "style=text", ""},
    };
    for (const Case& c : cases) {
        state_store().clear();
        rt::sc_new(rt::text("Level"), rt::text("3d"));
        double r = add(c.kind);
        rt::nd_set(r, "ex", rt::text(c.ex_before));
        if (c.label.empty()) {
            rt::put("cb_res", rt::text(c.pick));
            frame(-50, -50);
        } else {
            click_text(c.label);
        }
        EXPECT_EQ(str(r, "ex"), c.ex_after) << c.kind << " " << c.label << c.pick;
        EXPECT_EQ(undos(), 1) << c.kind << " " << c.label << c.pick;
    }

    // Actor control "player" also tags the node, under the one checkpoint.
    double a = add("actor");
    rt::nd_set(a, "tag", rt::text(""));
    rt::list_clear("undo");
    rt::put("cb_res", rt::text("insp_ctl:1"));
    frame(-50, -50);
    EXPECT_EQ(str(a, "tag"), "player");
    EXPECT_EQ(undos(), 1);

    // "From view" copies the view's pose unkeyed and leaves Zd.
    double cam = add("camera");
    rt::nd_set(cam, "a", rt::num(7));
    rt::put("autokey", 1);
    for (auto [k, v] : {std::pair{"cam_x", 1.0}, {"cam_y", 2.0}, {"cam_z", 3.0}, {"cam_yaw", 0.5}, {"cam_pitch", 0.25}})
        rt::put(k, v);
    click_text("From view");
    EXPECT_EQ(col(cam, "px") + col(cam, "py") + col(cam, "pz"), 6);
    EXPECT_EQ(col(cam, "ry"), 0.5);
    EXPECT_EQ(col(cam, "rx"), 0.25);
    EXPECT_EQ(col(cam, "a"), 7);
    EXPECT_EQ(rt::key_count(), 0);

    // The label's font box writes as typed, no checkpoint; empty removes the option.
    double l = add("label");
    rt::list_clear("undo");
    frame(-50, -50);
    auto [fx, fy] = at("Font");  // the number row's label comes first; the box row is the last "Font"
    (void)fx;
    double box_y = 0;
    for (const RasterCall& call : raster.of("text"))
        if (call.text == "Font") box_y = call.args[2] - 6;
    EXPECT_GT(box_y, fy);
    click(kL + 60, box_y + 10);
    input.typed = "D";
    frame(kL + 60, box_y + 10);
    EXPECT_EQ(str(l, "ex"), "font=D");
    input.typed = "\b";
    frame(kL + 60, box_y + 10);
    EXPECT_EQ(str(l, "ex"), "");
    EXPECT_EQ(undos(), 0);

    // A button's Action row and the SCRIPT row both edit scr; each keeps its own focus.
    double btn = add("button");
    rt::nd_set(btn, "scr", rt::text(""));
    rt::list_clear("undo");
    put_text("focus", "");
    for (std::string_view row : {"Action", "Script"}) {
        frame(-50, -50);
        auto [rx, ry] = at(row);
        click(rx + 60, ry + 4);
        input.typed = "q";
        frame(rx + 60, ry + 4);
    }
    EXPECT_EQ(str(btn, "scr"), "qq");
    EXPECT_EQ(undos(), 2);

    // Text's Edit opens the prompt on txt.
    sel_set(rt::nd_id(l));
    rt::nd_set(l, "txt", rt::text("Score"));
    put_text("focus", "");
    click_text("Edit");
    EXPECT_EQ(text("insp_field"), "txt");
    EXPECT_EQ(text("text_title"), "Text");
    EXPECT_EQ(text("text_kind"), "node_field");
    EXPECT_EQ(text("text_val"), "Score");
}

TEST_F(InspectorTest, PickButtonsNameTheColumnAndFolder) {
    double m = add("midi");
    frame(-50, -50);
    // The second Pick on the MIDI block is the Patch row's.
    std::vector<std::pair<double, double>> picks;
    for (const RasterCall& c : raster.of("text"))
        if (c.text == "Pick") picks.push_back({c.args[1], c.args[2]});
    ASSERT_EQ(picks.size(), 2u);
    click(picks[1].first + 4, picks[1].second + 4);
    EXPECT_EQ(text("pick_title"), "Instrument patch (.vesk)");
    EXPECT_EQ(text("pick_exts"), "vesk");
    EXPECT_EQ(text("pick_act"), "node.set_src");
    EXPECT_EQ(text("pending_col"), "txt");
    EXPECT_EQ(num("pending_src"), rt::to_num(rt::nd_id(m)));
    put_text("modal", "");
    click(picks[0].first + 4, picks[0].second + 4);
    EXPECT_EQ(text("pick_exts"), "mid,midi");
    EXPECT_EQ(text("pending_col"), "src");
}

TEST_F(InspectorTest, ScrollRangeByKindAndSharedAcrossNodes) {
    // A panel 600 high (a view of 560) wheeled far down: the offset stops at the range.
    auto wheel_down = [&] {
        input.x = kX + 100;
        input.y = kY + 200;
        input.wheel = -50;
        rt::u_begin();
        inspector_panel(kX, kY, kW, 600);
        rt::u_end();
        input.wheel = 0;
    };
    struct Case {
        std::string_view kind;
        double range;
    };
    for (Case c : {Case{"box", 160}, Case{"label", 140}}) {
        state_store().clear();
        rt::sc_new(rt::text("Level"), rt::text("3d"));
        add(c.kind);
        wheel_down();
        EXPECT_EQ(num("insp_scroll"), c.range) << c.kind;
    }
    // Another node starts at the same offset; nothing selected leaves both keys alone.
    add("box");
    rt::u_begin();
    inspector_panel(kX, kY, kW, 600);
    rt::u_end();
    EXPECT_EQ(num("insp_scroll"), 140);
    sel_clear();
    rt::put("insp_content", 1234);
    frame(-50, -50);
    EXPECT_EQ(num("insp_scroll"), 140);
    EXPECT_EQ(num("insp_content"), 1234);
}

TEST_F(InspectorTest, SummaryRowsAndButtons) {
    for (int i = 0; i < 4; i++) rt::nd_add(rt::text("box"), rt::text("B"), 0);
    for (double t : {1, 2, 3}) rt::key_add(1, "px", t, 0, rt::text("linear"));
    rt::clip_add(rt::text("cam"), 0, 1, rt::text("cam"), rt::text(""), rt::text(""), rt::text(""), 0, rt::text(""));
    frame(-50, -50);
    for (std::string_view t : {"(unsaved)", "4", "3 / 1", "10 s @ 30 fps", "New Project"}) EXPECT_TRUE(drawn(t)) << t;
    EXPECT_TRUE(drawn("No project open.", true));
    EXPECT_FALSE(drawn("Build & Export"));
    double add_y = at("+ Add").second;

    rt::sc_set("path", rt::text("projects/demo/scenes/level1.vscene"));
    rt::sc_set("hud", rt::text("hud.vscene"));
    frame(-50, -50);
    EXPECT_TRUE(drawn("level1.vscene"));
    EXPECT_EQ(at("+ Add").second, add_y + 18);
    rt::sc_set("next", rt::text("b.vscene"));
    frame(-50, -50);
    EXPECT_EQ(at("+ Add").second, add_y + 36);

    click_text("+ Add");
    EXPECT_EQ(text("modal"), "addnode");
    put_text("modal", "");
    click_text("Scene Settings");
    EXPECT_EQ(text("modal"), "scene");
    put_text("modal", "");

    put_text("proj_root", "/p");
    for (std::string_view s : {"a", "b", "c"}) rt::list_push("proj_scenes", rt::text(s));
    frame(-50, -50);
    EXPECT_TRUE(drawn("1280x720"));
    EXPECT_TRUE(drawn("3"));
    EXPECT_FALSE(drawn("New Project"));
    click_text("Build & Export");
    EXPECT_EQ(num("dock_tab"), 3);
    EXPECT_EQ(num("show_dock"), 1);
}
