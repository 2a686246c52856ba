// The parts of one editor frame: the playhead tick, the layout and its splitters, the
// dock's status recording, autosave, and the prompt commit.
#include "editor/autosave.h"
#include "editor/dock.h"
#include "editor/dock_tools.h"
#include "editor/layout.h"
#include "editor/layout_constants.h"
#include "editor/new_project.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/text_submit.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace host;
using namespace editor;

// Each row rebuilds the scene and seeds the keys the tick reads, so no case inherits the playhead
// or flags of the one before. One app_tick then advances by a dt of 0.016.
TEST_F(EditorTest, PlayheadTick) {
    struct Case {
        double t, len, loop, playing, tl_playing;
        double want_t, want_tl_playing;
    };
    // Columns follow Case: start time, scene length, loop, playing and tl_playing, then the
    // expected time and tl_playing. In the first row 9.99 + 0.016 = 10.006, which wraps at 10 to
    // 0.006; in the fourth 0.09 + 0.016 = 0.106 wraps at 0.1 to 0.006 as well.
    const Case cases[] = {
        {9.99, 10, 1, 0, 1, 0.006, 1},  // wraps once
        {9.99, 10, 0, 0, 1, 10, 0},     // stops at the end
        {0, 0, 1, 0, 1, 0.016, 1},      // a length of 0 counts as 0.1
        {0.09, 0, 1, 0, 1, 0.006, 1},
        {1, 10, 1, 1, 1, 1, 1},         // play mode holds the playhead
        {1, 10, 1, 0, 0, 1, 0},         // not playing
    };
    for (const Case& c : cases) {
        rt::sc_new(rt::text("S"), rt::text("3d"));
        rt::sc_set("len", rt::num(c.len));
        rt::put("dt", 0.016);
        rt::put("tl_t", c.t);
        rt::put("tl_loop", c.loop);
        rt::put("playing", c.playing);
        rt::put("tl_playing", c.tl_playing);
        app_tick();
        EXPECT_NEAR(num("tl_t"), c.want_t, 1e-9) << c.t << " " << c.len;
        EXPECT_EQ(num("tl_playing"), c.want_tl_playing) << c.t << " " << c.len;
    }
}

// With no user scripts in the editor program the list is empty, and calling a hook gives 0 instead
// of failing.
TEST_F(EditorTest, ScriptHooksOfTheEditorProgram) {
    EXPECT_EQ(rt::length(user_scripts()), 0);
    EXPECT_EQ(user_script(rt::text("player"), rt::text("update"), 0, 0.016, Value::none()), 0);
}

// Draws whole editor frames into a raster that records its calls, so tests can read the layout
// from the rectangles and texts drawn. raster is declared before use_raster, which is built from
// it and destroyed first.
class LayoutTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    LayoutTest() {
        // The expected numbers in the tests below are worked out from this 1360 by 820 window.
        raster.width = 1360;
        raster.height = 820;
        rt::sc_new(rt::text("S"), rt::text("3d"));
    }
    // The scene view's rectangle of one frame, or none: the 3-D view fills it with the
    // scene's background colour first.
    std::vector<double> view() {
        // The view is recognised by colour alone, so the scene gets this background again before
        // each frame; the calls of earlier frames are dropped for the same reason.
        rt::sc_set("bg", rt::num(kViewBg));
        raster.calls.clear();
        rt::u_begin();
        draw_frame();
        rt::u_end();
        std::vector<RasterCall> rects = raster.of("rect");
        // The search starts at the second rectangle, so the first one drawn is not considered. The
        // first four arguments are x, y, width and height, the fifth is the colour.
        for (size_t i = 1; i < rects.size(); i++)
            if (rects[i].args[4] == kViewBg) return {rects[i].args.begin(), rects[i].args.begin() + 4};
        // Empty means no view was drawn; callers that index the result depend on a view being
        // there.
        return {};
    }
    static constexpr double kViewBg = 0x123457;
};

TEST_F(LayoutTest, ViewRectangleFollowsThePanels) {
    const double T = layout::kContentTop, B = 820 - layout::kStatusBarH;
    // The default panels take 260 on the left, 300 on the right and 240 for the dock, leaving a
    // view 1360 - 260 - 300 = 800 wide.
    EXPECT_EQ(view(), (std::vector<double>{260, T, 1360 - 260 - 300, B - 240 - T}));
    for (const char* k : {"show_hier", "show_assets", "show_insp", "show_dock"}) rt::put(k, 0.0);
    EXPECT_EQ(view(), (std::vector<double>{0, T, 1360, B - T}));
    rt::put("show_assets", 1.0);
    rt::put("left_w", 100.0);  // clamped to 180 for the frame, the key keeps 100
    EXPECT_EQ(view()[0], 180);
    EXPECT_EQ(num("left_w"), 100);
    // The upper limit is a share of the window: 0.4 * 1360 = 544.
    rt::put("left_w", 900.0);
    EXPECT_EQ(view()[0], 544);
    rt::put("show_insp", 1.0);
    rt::put("insp_w", 900.0);
    std::vector<double> v = view();
    // Both side columns now sit at their limit of 544, so the view keeps 1360 - 1088 = 272, a
    // fifth of the window.
    EXPECT_NEAR(v[2], 0.2 * 1360, 1e-9);
    rt::put("show_dock", 1.0);
    rt::put("dock_h", 10000.0);  // at most 0.7 of the content
    EXPECT_NEAR(view()[3], 0.3 * (B - T), 1e-9);
    raster.width = 200;  // a view 40 pixels wide is not drawn
    EXPECT_EQ(view(), (std::vector<double>{}));
}

TEST_F(LayoutTest, SplittersDragTheirKeys) {
    const double T = layout::kContentTop, B = 820 - layout::kStatusBarH;
    // The pointer has to be set before the frame is drawn, because the splitters take their input
    // while drawing.
    auto frame = [&](double x, double y, bool down) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        rt::u_begin();
        draw_frame();
        rt::u_end();
    };
    frame(260, 300, false);
    frame(261, 300, true);  // press on the left column's edge
    EXPECT_EQ(text("active"), "left_resize");
    frame(2000, 300, true);  // dragged past the limit
    EXPECT_NEAR(num("left_w"), 0.4 * 1360, 1e-9);
    frame(100, 300, true);
    EXPECT_EQ(num("left_w"), 180);
    // Releasing empties active, so the next press can belong to the dock's splitter.
    frame(100, 300, false);
    EXPECT_EQ(text("active"), "");
    // The dock splitter, and nothing while a dialog blocks input.
    double dock_top = B - 240;
    frame(700, dock_top, true);
    EXPECT_EQ(text("active"), "dock_resize");
    // Dragging to the top of the content asks for its full height; the key itself is stored
    // clamped, unlike a width put there directly.
    frame(700, T, true);
    EXPECT_NEAR(num("dock_h"), 0.7 * (B - T), 1e-9);
    frame(700, T, false);
    rt::put("blk", 1.0);
    // Nothing in this test sets insp_w, and num gives -12345 for an absent key, so comparing
    // before and after works whether or not the key exists.
    double before = num("insp_w");
    // 1360 - 300 = 1060 is the inspector's left edge at its default width, where a press would
    // start a drag if input were not blocked.
    frame(1360 - 300, 300, true);
    frame(900, 300, true);
    EXPECT_EQ(num("insp_w"), before);
}

TEST_F(LayoutTest, ConsoleRecordsStatusOnlyWhileDrawn) {
    rt::put("dock_tab", 0.0);
    put_text("status", "A");
    view();
    put_text("status", "B");
    view();
    EXPECT_EQ(rt::list_len("log"), 0);
    rt::put("dock_tab", 7.0);  // any other value shows the console
    view();
    // A was replaced while the other tab was open and is lost; the console picks up just the
    // status current when it is drawn. The size is asserted first because the next line indexes
    // the list.
    ASSERT_EQ(list("log").size(), 1u);
    EXPECT_TRUE(list("log")[0].ends_with("  B"));
    view();
    EXPECT_EQ(rt::list_len("log"), 1);
    // Two status changes follow, to empty and to A, but the log grows by one line.
    put_text("status", "");
    view();
    put_text("status", "A");
    view();
    EXPECT_EQ(rt::list_len("log"), 2);
    EXPECT_EQ(num("log_scroll"), 0);  // a new line's 999999, clamped to the end by the scroll area
    // No frame is drawn after this call, so the scroll key still holds its unclamped value.
    editor::log("x");
    EXPECT_EQ(num("log_scroll"), 999999);
    // 75.25 seconds is 1 minute and 15.25 seconds, hence the 01:15.25 stamp.
    input.clock = 75.25;
    put_text("status", "C");
    view();
    EXPECT_EQ(list("log").back(), "01:15.25  C");
    // The 401 different messages, m0 to m400, go past the limit: the list stays at 400 lines and
    // still takes the newest.
    for (int i = 0; i < 401; i++) {
        put_text("status", "m" + std::to_string(i));
        record_status();
    }
    EXPECT_EQ(rt::list_len("log"), 400);
    EXPECT_TRUE(list("log").back().ends_with("m400"));
}

// EditorTest installs no writable platform. The times step well past the default three minutes
// with a dirty scene, yet neither the timer key nor a status is written.
TEST_F(EditorTest, AutosaveDoesNothingOnTheReadOnlyTarget) {
    put_text("proj_root", "/p");
    rt::put("dirty", 1.0);
    for (double t : {0.0, 200.0, 400.0}) {
        rt::put("now", t);
        autosave_tick();
    }
    EXPECT_EQ(text("autosave_t"), "<absent>");
    EXPECT_EQ(text("status"), "<absent>");
}

TEST_F(FolderEditorTest, AutosaveWritesAtItsInterval) {
    put_text("proj_root", "p");
    new_scene("3d");
    struct Case {
        const char* path;
        const char* file;
    };
    // The autosave name is the scene path without its folders and its last extension, so
    // a.b.vscene keeps a.b; an empty path becomes untitled.
    const Case cases[] = {{"p/scenes/Intro.vscene", "Intro"}, {"x/Opening.vcut", "Opening"}, {"a/noext", "noext"},
                          {"a/a.b.vscene", "a.b"}, {"", "untitled"}};
    double t = 0;
    for (const Case& c : cases) {
        rt::sc_set("path", rt::text(c.path));
        rt::put("dirty", 1.0);
        rt::put("now", t);
        autosave_tick();  // the first tick of a run only starts the interval
        rt::put("now", t += 180);
        autosave_tick();  // not more than 3 minutes yet
        EXPECT_EQ(host_read(std::string("p/.autosave/") + c.file + ".vscene"), "<missing>") << c.path;
        // 180.5 seconds have now passed; the limit is strict, as exactly 180 wrote nothing.
        rt::put("now", t += 0.5);
        autosave_tick();
        EXPECT_EQ(host_read(std::string("p/.autosave/") + c.file + ".vscene"), rt::sc_serialize()) << c.path;
        EXPECT_EQ(text("status"), std::string("Autosaved to .autosave/") + c.file + ".vscene");
        // An autosave is a side copy, so the scene still counts as unsaved.
        EXPECT_EQ(num("dirty"), 1);
        rt::put("autosave_t", t += 1);  // the next case's interval starts at its first tick
    }
    // Clean scene, or play mode: nothing written, the interval restarts.
    rt::put("autosave", 0.5);
    rt::sc_set("path", rt::text("p/scenes/Clean.vscene"));
    rt::put("dirty", 0.0);
    // The setting is in minutes: 0.5 is 30 seconds, which 31 exceeds, so the missing file is due
    // to the clean scene and not to the timer.
    rt::put("now", t += 31);
    autosave_tick();
    EXPECT_EQ(num("autosave_t"), t);
    EXPECT_EQ(host_read("p/.autosave/Clean.vscene"), "<missing>");
    rt::put("autosave", 0.4);  // off
    rt::put("dirty", 1.0);
    // 0.4 minutes would be 24 seconds; 100 seconds without a file shows that the value turns
    // autosave off.
    rt::put("now", t += 100);
    autosave_tick();
    EXPECT_EQ(host_read("p/.autosave/Clean.vscene"), "<missing>");
}

TEST_F(EditorTest, PromptCommitByKind) {
    new_scene("3d");
    text_submit("node_rename", "X");  // nothing selected
    EXPECT_EQ(rt::list_len("undo"), 0);
    sel_set(rt::num(99));  // an id with no node
    text_submit("node_rename", "X");
    EXPECT_EQ(rt::list_len("undo"), 0);
    // Node 2 is selected first and so is the one renamed, even to an empty name; node 1 keeps its
    // name.
    sel_set(rt::nd_id(2));
    sel_add(rt::nd_id(1));
    text_submit("node_rename", "");
    EXPECT_EQ(rt::display(rt::nd_get(2, "name")), "");
    EXPECT_EQ(rt::display(rt::nd_get(1, "name")), "Sun");
    EXPECT_EQ(rt::list_len("undo"), 1);
    text_submit("proj_title", "Game");
    EXPECT_EQ(text("proj_title"), "Game");
    // An unknown kind changes no undo count, and neither did the project title above, so the
    // rename's single checkpoint remains.
    text_submit("other", "x");
    EXPECT_EQ(rt::list_len("undo"), 1);
}

TEST_F(EditorTest, RuntimeFileList) {
    Value files = runtime_files();
    ASSERT_EQ(rt::length(files), 19);
    EXPECT_EQ(rt::display(list_index_get(files, 0)), "theme.vesk");
    EXPECT_EQ(rt::display(list_index_get(files, 18)), "rt/rt_story.vesk");
    // Without a writable platform creation fails and reports the joined path, with backslashes
    // turned into forward slashes.
    EXPECT_FALSE(proj_create("projects", "MyGame", 1, 1280, 720));
    EXPECT_EQ(text("status"), "Could not create projects/MyGame");
    EXPECT_FALSE(proj_create("C:\\work", "Game", 0, 1280, 720));
    EXPECT_EQ(text("status"), "Could not create C:/work/Game");
}

// Sources from vesk and vesk/rt both land directly in the project's rt folder. The font is copied
// just where the project has none, as in h.
TEST_F(FolderEditorTest, InstallRuntimeKeepsAnExistingFont) {
    put_text("app_root", "");
    host_write("vesk/theme.vesk", "theme");
    host_write("vesk/rt/rt_data.vesk", "data");
    host_write("vesk/plat_os.vesk", "os");
    host_write("g/assets/fonts/ui.ttf", "mine");
    proj_install_runtime("g");
    EXPECT_EQ(host_read("g/rt/theme.vesk"), "theme");
    EXPECT_EQ(host_read("g/rt/rt_data.vesk"), "data");
    EXPECT_EQ(host_read("g/rt/plat_os.vesk"), "os");
    EXPECT_EQ(host_read("g/assets/fonts/ui.ttf"), "mine");
    proj_install_runtime("h");
    EXPECT_NE(host_read("h/assets/fonts/ui.ttf"), "<missing>");  // the editor's own font
}

TEST_F(LayoutTest, PlayFrameStepAndBadge) {
    rt::put("playing", 1.0);
    rt::sc_set("name", rt::text("Menu"));
    auto badge = [&] {
        std::vector<RasterCall> texts = raster.of("text");
        return texts.empty() ? std::string() : texts.front().text;
    };
    input.clock = 10;
    view();  // no game_now yet: the first step is 0
    EXPECT_EQ(num("game_dt"), 0);
    EXPECT_EQ(num("game_t"), 0);
    EXPECT_EQ(num("game_embedded"), 1);
    EXPECT_EQ(badge(), "PLAY  Menu   Esc stops   0 ms");
    // 0.2 seconds have passed since the last frame, but a game step is capped at 0.05.
    input.clock = 10.2;
    rt::put("frame_ms", 16.5);
    view();
    EXPECT_EQ(num("game_dt"), 0.05);
    EXPECT_EQ(num("game_t"), 0.05);
    EXPECT_EQ(num("game_scene_t"), 0.05);
    EXPECT_EQ(badge(), "PLAY  Menu   Esc stops   17 ms");
    // game_now lies ahead of the clock at 10.2, so the difference is negative and the step becomes
    // 0.
    rt::put("game_now", 11.0);
    // The running game's scene name takes the place of the edited scene's name in the badge.
    put_text("game_scene", "Level");
    view();
    EXPECT_EQ(num("game_dt"), 0);
    EXPECT_EQ(badge(), "PLAY  Level   Esc stops   17 ms");
    rt::put("game_quit", 1.0);
    view();
    EXPECT_EQ(text("status"), "Stopped");  // play_stop was reached
}
