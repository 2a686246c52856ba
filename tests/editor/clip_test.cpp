// Cutscene clips: the clip commands (new-clip defaults, split, duplicate, delete), the
// clip-track editor's gestures and the clip editor dialog.
#include <functional>
#include <string>
#include <vector>

#include "editor/clip.h"
#include "editor/cutscene_panel.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

namespace {

// Fixture for the clip tests. Each test starts on an empty cutscene scene and works through shared
// editor state by name: clip_sel is the index of the selected clip, tl_t the playhead, cs_at the
// insertion time and modal the open dialog.
class ClipTest : public EditorTest {
protected:
    RecordingRaster raster;
    // Declared after raster because it is built from it: members are constructed in this order and
    // destroyed in reverse, so the recorder outlives its user.
    UseRaster use_raster{raster};

    ClipTest() { rt::sc_new(rt::text("S"), rt::text("cutscene")); }

    // Appends a clip with empty a, b and c, node 0 and linear easing, and returns its index. Tests
    // that need particular indices rely on the order of these calls.
    static double add(std::string_view track, double t, double d, std::string_view kind = "cut") {
        auto tx = [](std::string_view s) { return rt::text(s); };
        return rt::clip_add(tx(track), t, d, tx(kind), tx(""), tx(""), tx(""), 0, tx("linear"));
    }
    static double clip_num(double i, std::string_view f) { return rt::to_num(rt::clip_get(i, f)); }
    static std::string clip_str(double i, std::string_view f) { return rt::display(rt::clip_get(i, f)); }
    // Every clip as "start+length".
    static std::vector<std::string> spans() {
        // Built in index order, not by start time, so a comparison also shows where a command
        // inserted or removed a clip.
        std::vector<std::string> out;
        for (double i = 0; i < rt::clip_count(); i++)
            out.push_back(rt::display(rt::clip_get(i, "t")) + "+" + rt::display(rt::clip_get(i, "d")));
        return out;
    }
    // Length of the undo list. Tests compare it before and after a step, so checkpoints from the
    // setup do not count.
    double undo_n() { return rt::list_len("undo"); }
};

}  // namespace

// ---- Commands ----------------------------------------------------------------------

TEST_F(ClipTest, SplitDupAndDeleteLeaveTheseIndices) {
    // sel and playhead are the state before the command; sel_after is the expected clip_sel, and
    // checkpoints the number of undo entries the command adds.
    struct Case {
        std::string cmd;
        double sel, playhead;
        std::vector<std::string> want;
        double sel_after, checkpoints;
    };
    // The scene holds five clips, and index 2 covers 2 to 4 s. A split at 2.5 shortens it to 0.5
    // and appends the remaining 1.5 at index 5. Playheads at 2.04 and 3.96 lie 0.04 s from an end
    // and split nothing. A copy starts where its source ends, 2 + 2 = 4, and becomes the
    // selection; a delete shifts later indices down and clears it. Commands that change nothing
    // add no checkpoint.
    const std::vector<Case> cases = {
        {"clip.split", 2, 2.5, {"0+1", "1+1", "2+0.5", "4+1", "5+1", "2.5+1.5"}, 2, 1},
        {"clip.split", 2, 2.04, {"0+1", "1+1", "2+2", "4+1", "5+1"}, 2, 0},
        {"clip.split", 2, 3.96, {"0+1", "1+1", "2+2", "4+1", "5+1"}, 2, 0},
        {"clip.dup", 2, 0, {"0+1", "1+1", "2+2", "4+1", "5+1", "4+2"}, 5, 1},
        {"clip.delete", 2, 0, {"0+1", "1+1", "4+1", "5+1"}, -1, 1},
        {"clip.delete", -1, 0, {"0+1", "1+1", "2+2", "4+1", "5+1"}, -1, 0},
        {"clip.dup", 5, 0, {"0+1", "1+1", "2+2", "4+1", "5+1"}, 5, 0},  // left over from another scene
        {"clip.split", -1, 2.5, {"0+1", "1+1", "2+2", "4+1", "5+1"}, -1, 0},
        {"clip.edit", -1, 0, {"0+1", "1+1", "2+2", "4+1", "5+1"}, -1, 0},
        {"clip.bogus", 2, 2.5, {"0+1", "1+1", "2+2", "4+1", "5+1"}, 2, 0},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, since the commands edit the clip list in place and the
        // expected spans assume these five clips alone.
        rt::sc_new(rt::text("S"), rt::text("cutscene"));
        for (double t : {0, 1}) add("camera", t, 1);
        // Must be the third clip added: the cases select index 2, and the checks after the loop
        // expect its track and kind.
        add("dialog", 2, 2, "say");
        for (double t : {4, 5}) add("fx", t, 1);
        rt::put("clip_sel", c.sel);
        rt::put("tl_t", c.playhead);
        // Read after the scene is built, so only what the command itself adds is counted.
        double undo0 = undo_n();
        EXPECT_EQ(clip_ctx_action(c.cmd, "ignored"), 0);
        EXPECT_EQ(spans(), c.want) << c.cmd << " sel " << c.sel << " at " << c.playhead;
        EXPECT_EQ(num("clip_sel"), c.sel_after) << c.cmd;
        EXPECT_EQ(undo_n() - undo0, c.checkpoints) << c.cmd;
        EXPECT_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 10) << c.cmd;  // never lengthened
    }
    // The split's second piece and the copy carry every other field.
    rt::put("clip_sel", 2.0);
    // The last case was an unknown command, so the five clips are still intact here. A playhead of
    // 3 halves the dialog clip, and the new piece lands at index 5.
    rt::put("tl_t", 3.0);
    clip_ctx_action("clip.split", "");
    EXPECT_EQ(clip_str(5, "track"), "dialog");
    EXPECT_EQ(clip_str(5, "kind"), "say");
    EXPECT_EQ(clip_str(5, "e"), "linear");
}

// Runs each new-clip command with or without a selected node and checks the fields it fills in.
// The clips pile up in one scene, so the newest is found as the last index.
TEST_F(ClipTest, NewClipsTakeTheDefaultsOfTrackAndKind) {
    double row = rt::nd_add(rt::text("box"), rt::text("Crate"), 0);
    rt::nd_set(row, "px", rt::num(1));
    rt::nd_set(row, "pz", rt::num(-2));
    // Clips and the selection refer to a node by its id, not by the row that nd_add returns.
    double id = rt::to_num(rt::nd_id(row));
    // d is the expected length and e the easing. with_node says whether the clip should hold the
    // selected node's id; otherwise its node is 0.
    struct Case {
        std::string cmd;
        bool selected;
        double d;
        std::string a, b, c;
        bool with_node;
        std::string e;
    };
    // The default camera pose. A cut stores it once, a move stores it twice with a semicolon
    // between, as its two ends.
    const std::string P = "0,-3,-8,0,0.25,2";
    // The moveto target is derived from the selected node: the crate at 1,0,-2 gives 3,0,-2, two
    // units further along x, and without a selection it is 0,0,0. Dialog, audio, fx and event
    // clips keep node 0 even though a node is selected. The last row uses a track name outside the
    // usual six and still gets its clip.
    const std::vector<Case> cases = {
        {"clip.new:camera:move", false, 4, "", "", P + ";" + P, false, "cubic_in_out"},
        {"clip.new:camera:cut", true, 3, "", "", P, true, "linear"},
        {"clip.new:camera:orbit", true, 6, "", "", "0,-1,0,8,0.25,0.35", true, "linear"},
        {"clip.new:camera:follow", true, 6, "", "", "0,-1.5,5,0.2", true, "linear"},
        {"clip.new:dialog:say", true, 3.5, "Narrator", "New line", "", false, "linear"},
        {"clip.new:dialog:title", true, 2.5, "", "Title", "", false, "linear"},
        {"clip.new:anim:moveto", true, 2, "", "", "3,0,-2", true, "linear"},
        {"clip.new:anim:moveto", false, 2, "", "", "0,0,0", false, "linear"},
        {"clip.new:anim:vis", true, 1, "", "", "0", true, "linear"},
        {"clip.new:anim:clip", true, 2, "0", "", "", true, "linear"},
        {"clip.new:audio:music", true, 1, "", "", "1", false, "linear"},
        {"clip.new:audio:stop", true, 0.5, "", "", "1", false, "linear"},
        {"clip.new:fx:letterbox", true, 8, "", "", "1", false, "linear"},
        {"clip.new:fx:flash", true, 0.4, "", "", "1", false, "linear"},
        {"clip.new:fx:shake", true, 0.8, "", "", "1", false, "linear"},
        {"clip.new:fx:fade_out", true, 1.5, "", "", "1", false, "linear"},
        {"clip.new:event:scene", true, 0.2, "", "scenes/next.vscene", "", false, "linear"},
        {"clip.new:other:end", true, 0.2, "", "", "", false, "linear"},
    };
    // The event:scene case takes its b field from this scene setting.
    rt::sc_set("next", rt::text("scenes/next.vscene"));
    for (const Case& c : cases) {
        if (c.selected) sel_set(rt::num(id));
        else sel_clear();
        // Emptied before each command, or the dialog left open by the previous case would satisfy
        // the check below.
        rt::put("modal", rt::text(""));
        double undo0 = undo_n();
        clip_ctx_action(c.cmd, "");
        double i = rt::clip_count() - 1;
        EXPECT_EQ(num("clip_sel"), i) << c.cmd;
        EXPECT_EQ(text("modal"), "clip") << c.cmd;
        EXPECT_EQ(undo_n() - undo0, 1) << c.cmd;
        EXPECT_EQ(clip_num(i, "d"), c.d) << c.cmd;
        EXPECT_EQ(clip_str(i, "a"), c.a) << c.cmd;
        EXPECT_EQ(clip_str(i, "b"), c.b) << c.cmd;
        EXPECT_EQ(clip_str(i, "c"), c.c) << c.cmd;
        EXPECT_EQ(clip_num(i, "node"), c.with_node ? id : 0) << c.cmd;
        EXPECT_EQ(clip_str(i, "e"), c.e) << c.cmd;
    }
}

// The start comes from cs_at if it is set, else from the playhead, and each new clip then resets
// cs_at to the playhead. The scene length grows only when the clip ends beyond it.
TEST_F(ClipTest, NewClipStartsAtTheInsertionTimeAndTheSceneCoversIt) {
    rt::put("tl_t", 1.0);
    clip_ctx_action("clip.new:camera:move", "");
    EXPECT_EQ(clip_num(0, "t"), 1);  // no insertion time yet: the playhead
    // The clip runs from 1 to 5 s, inside the 10 s scene, so the length stays.
    EXPECT_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 10);
    rt::put("cs_at", 9.0);
    rt::put("tl_t", 2.0);
    clip_ctx_action("clip.new:camera:move", "");
    EXPECT_EQ(clip_num(1, "t"), 9);
    // A camera move lasts 4 s, so a start at 9 pushes the scene's end to 13.
    EXPECT_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 13);
    EXPECT_EQ(num("cs_at"), 2);  // the next one starts at the playhead as it stood
    rt::put("tl_t", 5.0);
    clip_ctx_action("clip.new:fx:flash", "");
    // The playhead has moved to 5, but cs_at was fixed at 2 by the previous command and takes
    // precedence.
    EXPECT_EQ(clip_num(2, "t"), 2);
}

// Goes through the context menu's own entry point rather than clip_ctx_action, to check that both
// the track and the clip menu pass their commands on. The copy works because the new clip was left
// selected.
TEST_F(ClipTest, TrackAndClipRowsReachTheCommands) {
    put_text("ctx_kind", "track");
    put_text("ctx_arg", "dialog");
    ctx_action("clip.new:dialog:say");
    EXPECT_EQ(rt::clip_count(), 1);
    put_text("ctx_kind", "clip");
    put_text("ctx_arg", "0");
    ctx_action("clip.dup");
    EXPECT_EQ(rt::clip_count(), 2);
}

// Which fields a label uses depends on the track, and for events on the kind as well: call shows
// a, scene shows b. Node 0 means no node, so the arrow is left out; an id that matches no node,
// 999, keeps the arrow with an empty name. A file is cut to its last path part, with backslashes
// counted as separators and a trailing slash dropped.
TEST_F(ClipTest, LabelsByTrack) {
    double row = rt::nd_add(rt::text("box"), rt::text("Hero"), 0);
    double id = rt::to_num(rt::nd_id(row));
    auto tx = [](std::string_view s) { return rt::text(s); };
    struct Case {
        std::string track, kind, a, b;
        double node;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"dialog", "say", "Narrator", "New line", 0, "Narrator: New line"},
        {"dialog", "title", "", "Title", 0, "Title"},
        {"camera", "follow", "", "", id, "follow -> Hero"},
        {"camera", "cut", "", "", 0, "cut"},
        {"camera", "cut", "", "", 999, "cut -> "},
        {"anim", "vis", "", "", id, "vis Hero"},
        {"audio", "play", "", "sounds\\boom.wav/", 0, "play boom.wav"},
        {"event", "call", "open", "x", 0, "call open"},
        {"event", "scene", "x", "a.vscene", 0, "scene a.vscene"},
        {"fx", "fade_in", "x", "y", 0, "fade_in"},
    };
    for (const Case& c : cases) {
        double i = rt::clip_add(tx(c.track), 0, 1, tx(c.kind), tx(c.a), tx(c.b), tx(""), c.node, tx("linear"));
        EXPECT_EQ(clip_label(i), c.want);
    }
}

// ---- The clip-track editor ---------------------------------------------------------
// The panel at (0, 500), 1000 x 240: clip area from x 110, the camera row y 526..556.

namespace {

// Drives the panel one frame at a time. A gesture is a run of frames with the button held, and the
// name of the drag in progress stays in active until a frame with the button up ends it. At the
// zoom these tests start with, one second is 60 px, so a clip at 2 s begins at 110 + 120 = 230.
class ClipPanelTest : public ClipTest {
protected:
    // AX is the x of time zero, and CAM lies inside the camera row. Rows are 30 px high, so CAM +
    // 30 is the dialog row and CAM + 150 the event row.
    static constexpr double AX = 110, Y = 500, CAM = 540;
    void frame(double x, double y, bool down = false, bool right = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.buttons[1] = right;
        rt::u_begin();
        cutscene_panel(0, Y, 1000, 240);
        rt::u_end();
        // Two presses with one release frame between them are 0.032 s apart, which the panel takes
        // as a double click.
        input.clock += 0.016;
    }
};

}  // namespace

TEST_F(ClipPanelTest, MoveInTwentiethsNeverBeforeZeroWithOneCheckpoint) {
    add("camera", 2, 1.5);  // bar from 230, 90 wide
    double undo0 = undo_n();
    // Grabs the bar 10 px from its left end. The drag keeps that offset, so only the pointer's
    // travel moves the clip.
    frame(AX + 130, CAM, true);
    EXPECT_EQ(text("active"), "cs_move");
    EXPECT_EQ(num("clip_sel"), 0);
    frame(AX + 143, CAM, true);  // 13 px: 2.2167 s to the nearest 0.05
    EXPECT_DOUBLE_EQ(clip_num(0, "t"), 2.2);
    // Far enough left to give a negative start, which is held at 0.
    frame(AX - 100, CAM, true);
    EXPECT_EQ(clip_num(0, "t"), 0);
    frame(AX - 100, CAM);
    EXPECT_EQ(text("active"), "");
    EXPECT_EQ(undo_n(), undo0 + 1);
    // One undo goes back past both drag steps to the start before the press, so the checkpoint was
    // taken before the first change.
    undo_do();
    EXPECT_EQ(clip_num(0, "t"), 2);
}

TEST_F(ClipPanelTest, ResizeFromTheRightEndOnlyAndAtLeastATenth) {
    // The bar ends at AX + 210, since 3.5 s times 60 px is 210.
    add("camera", 2, 1.5);
    double undo0 = undo_n();
    frame(AX + 213, CAM, true);  // 3 px right of the bar's end, outside the bar
    EXPECT_EQ(text("active"), "cs_resize");
    frame(AX + 213 + 31, CAM, true);  // 1.5 + 0.5167 to the nearest 0.05
    EXPECT_DOUBLE_EQ(clip_num(0, "d"), 2.0);
    // The pointer is now well before the clip's start; the length stops at 0.1 and the start does
    // not move.
    frame(AX - 300, CAM, true);
    EXPECT_DOUBLE_EQ(clip_num(0, "d"), 0.1);
    EXPECT_EQ(clip_num(0, "t"), 2);
    frame(AX, CAM);
    EXPECT_EQ(undo_n(), undo0 + 1);
}

TEST_F(ClipPanelTest, DoubleClickOpensTheDialogWithoutDragging) {
    add("camera", 2, 1.5);
    frame(AX + 150, CAM, true);
    frame(AX + 150, CAM);
    // The second press opens the dialog instead of starting a move. The next frame drags with the
    // button still down to prove that the clip stays put.
    frame(AX + 150, CAM, true);
    EXPECT_EQ(text("active"), "");
    EXPECT_EQ(text("modal"), "clip");
    frame(AX + 190, CAM, true);
    EXPECT_EQ(clip_num(0, "t"), 2);
}

// Both clips cover AX + 120 to AX + 180, so every press here hits the two of them and the tie must
// be settled by index.
TEST_F(ClipPanelTest, EqualStartsLeftPressTakesTheLowerIndexRightPressTheUpper) {
    add("camera", 2, 1);
    add("camera", 2, 1);
    frame(AX + 150, CAM, true);
    EXPECT_EQ(num("clip_sel"), 0);
    frame(AX + 150, CAM);
    frame(AX + 153, CAM, false, true);
    EXPECT_EQ(num("clip_sel"), 1);
    // 153 px is 2.55 s, stored as 2.6.
    EXPECT_DOUBLE_EQ(num("cs_at"), 2.6);  // the row's right press: the time in tenths
    EXPECT_EQ(text("ctx_kind"), "clip");  // the clip menu, not the track menu
    EXPECT_EQ(text("ctx_arg"), "1");
}

TEST_F(ClipPanelTest, TrackMenuFromARightPressOrTheAddButtonAddsAtTheInsertionTime) {
    rt::put("tl_t", 1.0);
    // 182.4 px is 3.04 s, which the insertion time rounds to 3.
    frame(AX + 182.4, CAM + 30, false, true);  // the dialog row at 3.04 s
    EXPECT_EQ(text("ctx_kind"), "track");
    EXPECT_EQ(text("ctx_arg"), "dialog");
    EXPECT_EQ(num("ctx_x"), AX + 182.4);
    ctx_action("clip.new:dialog:say");
    EXPECT_EQ(clip_num(0, "t"), 3);
    EXPECT_EQ(text("modal"), "clip");
    put_text("modal", "");
    // A hover frame, then press, then release: the add button is worked as a full click. The
    // dialog was closed by hand just before.
    frame(96, CAM + 150, false);  // the event row's add button
    frame(96, CAM + 150, true);
    frame(96, CAM + 150);
    EXPECT_EQ(text("ctx_kind"), "track");
    EXPECT_EQ(text("ctx_arg"), "event");
    EXPECT_EQ(num("ctx_x"), 110);
    EXPECT_EQ(num("ctx_y"), 526 + 180);  // under the event row's header
    ctx_action("clip.new:event:end");
    // The previous command reset cs_at to the playhead, 1. Unlike a right press on a row, the add
    // button does not write a time of its own.
    EXPECT_EQ(clip_num(1, "t"), 1);  // the add button left the insertion time alone
}

TEST_F(ClipPanelTest, ScrubInHundredthsAndLengthInTenths) {
    frame(AX + 61, Y + 10, true);
    frame(AX + 61, Y + 10, true);
    // 61 px is 1.0167 s, rounded to 1.02.
    EXPECT_DOUBLE_EQ(num("tl_t"), 1.02);
    frame(AX + 900, Y + 10, true);
    // 900 px would be 15 s; the playhead stops at the scene's length.
    EXPECT_EQ(num("tl_t"), 10);
    frame(AX, Y + 10);
    double undo0 = undo_n();
    // The same ruler strip scrubs the playhead elsewhere, but a press at the scene's end, 10 s
    // times 60 px, takes the length handle instead.
    frame(AX + 600, Y + 10, true);  // the end handle at 10 s
    EXPECT_EQ(text("active"), "cs_end");
    frame(AX + 634, Y + 10, true);
    // 34 px adds 0.5667 s, and 10.5667 rounds to 10.6. Dragging far left then stops at the
    // smallest length, 0.2.
    EXPECT_DOUBLE_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 10.6);
    frame(0, Y + 10, true);
    EXPECT_DOUBLE_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 0.2);
    frame(0, Y + 10);
    EXPECT_EQ(undo_n(), undo0 + 1);
}

TEST_F(ClipPanelTest, ConvertButtonOnlyOnOtherKindsAndPreviewSwitch) {
    // The button is offered only when the scene is not a cutscene, so the kind is changed first.
    // Clicking it also brings dock tab 1 forward.
    rt::sc_set("kind", rt::text("2d"));
    frame(900, 718, true);  // the button at x 850..988, y 708..730
    frame(900, 718);
    EXPECT_EQ(rt::display(rt::sc_get("kind", rt::text(""))), "cutscene");
    EXPECT_EQ(num("dock_tab"), 1);
    frame(18, 719, true);  // the preview switch
    EXPECT_EQ(num("cut_preview"), 0);
}

// ---- The clip editor dialog -------------------------------------------------------
// On the 1280 x 720 test screen the window's content starts at X 340, Y 154.

namespace {

// Drives the clip dialog through modal_overlay. The recorder is cleared on each frame, so drawn
// sees only the latest one.
class ClipDialogTest : public ClipTest {
protected:
    static constexpr double X = 340, Y = 154;
    // The default position is off the screen, so a plain frame() draws the dialog without hovering
    // or pressing anything.
    void frame(double x = -100, double y = -100, bool down = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        raster.calls.clear();
        rt::u_begin();
        modal_overlay();
        rt::u_end();
        input.clock += 0.016;
    }
    void click(double x, double y) {
        frame(x, y, true);
        frame(x, y);
    }
    bool drawn(std::string_view t) {
        for (const RasterCall& c : raster.calls)
            if (c.op == "text" && c.text == t) return true;
        return false;
    }
    // Adds a clip from 1 to 3 s, selects it and opens the dialog on it. Earlier clips stay in the
    // scene, so callers must use the returned index.
    double open_on(std::string_view track, std::string_view kind) {
        double i = add(track, 1, 2, kind);
        rt::put("clip_sel", i);
        modal_open("clip");
        return i;
    }
};

}  // namespace

TEST_F(ClipDialogTest, SectionsPerTrackAndKind) {
    struct Case {
        std::string track, kind;
        std::vector<std::string> shown, hidden;
    };
    // The clips have an empty c field, so the numbers shown are the defaults of their kind:
    // distance 8 and 0.35 turns for an orbit, back 5 and height -1.5 for a follow.
    const std::vector<Case> cases = {
        {"camera", "move", {"Clip - camera", "Kind", "Node", "From", "To"}, {"Speaker"}},
        {"camera", "cut", {"From"}, {"To"}},
        {"camera", "orbit", {"Node", "dist 8", "turns 0.35"}, {"From"}},
        {"camera", "follow", {"back 5", "height -1.5"}, {"dist 8"}},
        {"camera", "dolly", {"back 5"}, {"From"}},  // a kind the track does not list: follow
        {"dialog", "say", {"Node", "Speaker", "Line", "Voice file"}, {"File"}},
        {"anim", "moveto", {"Node", "Target", "x 0"}, {"Clip index"}},
        {"anim", "clip", {"Clip index"}, {"Target"}},
        {"audio", "play", {"File", "Volume"}, {"Node"}},
        {"audio", "stop", {"Start / length"}, {"File", "Volume"}},
        {"fx", "flash", {"Strength"}, {"Node"}},
        {"event", "scene", {"Scene"}, {"Node"}},
        {"event", "call", {"Hook arg", "Every scripted node gets <script>_trigger(i, \"\")."}, {}},
        {"event", "wait", {"Pauses the cutscene until a key is pressed."}, {}},
        {"sfx", "end", {"Clip - sfx",
                        "Ends the cutscene: goes to the scene's Next scene (Scene Settings) or back where it came from."},
         {"Node"}},
    };
    for (const Case& c : cases) {
        open_on(c.track, c.kind);
        frame();
        EXPECT_EQ(text("modal"), "clip") << c.track << " " << c.kind;
        for (const std::string& s : c.shown) EXPECT_TRUE(drawn(s)) << c.track << " " << c.kind << ": " << s;
        for (const std::string& s : c.hidden) EXPECT_FALSE(drawn(s)) << c.track << " " << c.kind << ": " << s;
    }
}

TEST_F(ClipDialogTest, ClosesItselfWithoutAClip) {
    // The scene has no clips, so 0 is as much out of range as -1 and 3.
    for (double sel : {-1.0, 0.0, 3.0}) {
        rt::put("clip_sel", sel);
        modal_open("clip");
        frame();
        EXPECT_EQ(text("modal"), "") << sel;
        EXPECT_FALSE(drawn("Kind")) << sel;
    }
}

TEST_F(ClipDialogTest, PosesAreTidiedAndTakeTheEditorCamera) {
    double i = open_on("camera", "cut");
    // Two poses on a cut, which uses one. Drawing the dialog is enough to rewrite the field.
    rt::clip_set(i, "c", rt::text("1,2,3,0,0,5;9,9,9,0,0,5"));
    frame();
    EXPECT_EQ(clip_str(i, "c"), "1,2,3,0,0,5");  // a cut keeps one pose
    // A move needs two poses; the missing one is filled with a copy of the first, so the camera
    // would stand still until it is edited.
    rt::clip_set(i, "kind", rt::text("move"));
    frame();
    EXPECT_EQ(clip_str(i, "c"), "1,2,3,0,0,5;1,2,3,0,0,5");
    put_text("ed_cam_pose", "4,5,6,0.1,0.2,3");
    click(X + 500, Y + 108 + 64 + 13);  // "Use editor camera" of the second pose
    EXPECT_EQ(clip_str(i, "c"), "1,2,3,0,0,5;4,5,6,0.1,0.2,3");
}

// Every write of the dialog's fields marks the scene changed, so opening another
// scene asks first; none of them takes a checkpoint.
TEST_F(ClipDialogTest, FieldWritesMarkTheSceneDirtyWithoutACheckpoint) {
    double n = rt::nd_add(rt::text("box"), rt::text("Crate"), 0);
    double id = rt::to_num(rt::nd_id(n));
    // act performs one edit through the interface, and wrote tells whether it reached the clip.
    // The second check keeps a click that missed its target from passing.
    struct Case {
        std::string name, track, kind;
        std::function<void()> act;
        std::function<bool(double)> wrote;
    };
    // Drags scale with distance: 10 px on the start field adds 0.2 s, and 20 px on the orbit
    // distance turns 8 into 9. That clip had no stored numbers, so the edit writes the whole
    // default list with one value changed. The ease and node cases put a combo box answer in
    // cb_res, which the next frame picks up. The text field is focused for one frame before it is
    // typed into.
    const std::vector<Case> cases = {
        {"start", "fx", "flash",
         [&] {
             frame(X + 150, Y + 53, true);
             frame(X + 160, Y + 53, true);
             frame(X + 160, Y + 53);
         },
         [](double i) { return clip_num(i, "t") == 1.2; }},
        {"ease", "fx", "flash", [&] { rt::put("cb_res", rt::text("clip_e:3")); frame(); },
         [](double i) { return clip_str(i, "e") != "linear"; }},
        {"node", "anim", "vis", [&] { rt::put("cb_res", rt::text("clip_node:1")); frame(); },
         [&](double i) { return clip_num(i, "node") == id; }},
        {"text", "dialog", "say",
         [&] {
             put_text("focus", "clip_a");
             frame();
             input.typed = "Ann";
             frame();
         },
         [](double i) { return clip_str(i, "a") == "Ann"; }},
        {"slider", "fx", "fade_in", [&] { click(X + 110 + 50, Y + 74 + 2 + 11); },
         [](double i) { return clip_str(i, "c") != ""; }},
        {"numbers", "camera", "orbit",
         [&] {
             frame(X + 300, Y + 108 + 30 + 13, true);
             frame(X + 320, Y + 108 + 30 + 13, true);
             frame(X + 320, Y + 108 + 30 + 13);
         },
         [](double i) { return clip_str(i, "c") == "0,-1,0,9,0.25,0.35"; }},
    };
    for (const Case& c : cases) {
        double i = open_on(c.track, c.kind);
        // Lets the dialog settle first, so anything it writes on opening comes before dirty is
        // cleared.
        frame();
        rt::put("dirty", 0.0);
        double undo0 = undo_n();
        c.act();
        EXPECT_TRUE(c.wrote(i)) << c.name;
        EXPECT_EQ(num("dirty"), 1) << c.name;
        EXPECT_EQ(undo_n(), undo0) << c.name;
        // Otherwise the text field would keep the keyboard focus into the next case.
        put_text("focus", "");
    }
}

// In contrast to the field edits, a change of kind, an answer from the text prompt and a delete
// can each be undone on their own.
TEST_F(ClipDialogTest, KindDeleteAndPromptAnswerTakeCheckpoints) {
    double i = open_on("fx", "flash");
    frame();
    double undo0 = undo_n();
    rt::put("cb_res", rt::text("clip_kind:2"));
    frame();
    EXPECT_EQ(clip_str(i, "kind"), "letterbox");
    EXPECT_EQ(undo_n(), undo0 + 1);
    // Names the field that the prompt's answer goes to. The text is stored as it came, with its
    // outer spaces and bars.
    put_text("clip_field", "b");
    clip_text_submit("  a line | with bars ");
    EXPECT_EQ(clip_str(i, "b"), "  a line | with bars ");
    EXPECT_EQ(text("modal"), "clip");
    EXPECT_EQ(undo_n(), undo0 + 2);
    // Moves the playhead to the clip's start, 1. It adds no checkpoint: the total after the delete
    // is only one higher.
    click(X + 240, Y + 364 + 13);  // Playhead to clip
    EXPECT_EQ(num("tl_t"), 1);
    click(X + 150, Y + 364 + 13);  // Delete
    EXPECT_EQ(rt::clip_count(), 0);
    EXPECT_EQ(num("clip_sel"), -1);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(undo_n(), undo0 + 3);
    // With clip_sel at -1 there is no target, so the answer is dropped before a checkpoint is
    // taken.
    clip_text_submit("nothing to write to");
    EXPECT_EQ(undo_n(), undo0 + 3);
}

TEST_F(ClipPanelTest, TickLabelsStopAtAnEighthOfASecond) {
    struct Case {
        double zoom;
        std::vector<std::string> first;
    };
    const std::vector<Case> cases = {{2000, {"0", "0.13", "0.25", "0.38"}}, {8, {"0s", "8s", "16s"}},
                                     {60, {"0s", "1s", "2s"}}};
    for (const Case& c : cases) {
        rt::put("tl_zoom", c.zoom);
        // This fixture's frame does not empty the recorder, so labels from the previous zoom would
        // otherwise be read again.
        raster.calls.clear();
        frame(-100, -100);
        std::vector<std::string> labels;
        // Ruler labels are told from the panel's other texts by their y, 4 px below the panel's
        // top. Only as many as the case lists are kept.
        for (const RasterCall& call : raster.calls)
            if (call.op == "text" && call.args.size() > 2 && call.args[2] == Y + 4 && labels.size() < c.first.size())
                labels.push_back(call.text);
        EXPECT_EQ(labels, c.first) << c.zoom;
    }
}
