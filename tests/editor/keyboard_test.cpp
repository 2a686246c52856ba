#include "editor/keyboard.h"

#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace editor;

class KeyboardTest : public EditorTest {
protected:
    KeyboardTest() { new_scene("3d"); }
    ~KeyboardTest() override { run_context().input.key_events.clear(); }

    // One call with these keys gone down this frame and the modifiers as given.
    void keys(std::initializer_list<std::string_view> names, bool ctrl = false, bool shift = false) {
        run_context().input.key_events.assign(names.begin(), names.end());
        rt::put("ctrl", ctrl ? 1.0 : 0.0);
        rt::put("shift", shift ? 1.0 : 0.0);
        keyboard();
    }
};

TEST_F(KeyboardTest, CtrlTableChoosesByShift) {
    struct Case {
        std::string_view key;
        bool shift;
        const char* modal;  // the dialog the command opens
    };
    const Case cases[] = {{"n", true, "newproject"}, {"o", false, "picker"}, {"p", true, "settings"},
                          {"p", false, "settings"}, {"i", false, "picker"}};
    for (const Case& c : cases) {
        put_text("modal", "");
        rt::put("dirty", 0.0);
        keys({c.key}, true, c.shift);
        EXPECT_EQ(text("modal"), c.modal) << c.key << c.shift;
    }
    put_text("modal", "");
    keys({"z"}, true);
    EXPECT_EQ(text("status"), "Nothing to undo");
    for (bool shift : {false, true}) {
        status("");
        keys({"y"}, true, shift);
        EXPECT_EQ(text("status"), "Nothing to redo");
    }
    keys({"z"}, true, true);
    EXPECT_EQ(text("status"), "Nothing to redo");
    rt::put("dirty", 0.0);
    keys({"n"}, true);
    EXPECT_EQ(text("status"), "New 3d scene (unsaved)");
    keys({"delete", "f"}, true);  // Ctrl hides the plain table
    EXPECT_EQ(rt::nd_count(), 4);
    keys({"b"}, true);
    EXPECT_EQ(num("dock_tab"), 3);
}

TEST_F(KeyboardTest, PlainTable) {
    const std::string_view tabs[] = {"f7", "f8", "f9", "f10", "f11"};
    for (int i = 0; i < 5; i++) {
        rt::put("show_dock", 0.0);
        keys({tabs[i]});
        EXPECT_EQ(num("dock_tab"), i);
        EXPECT_EQ(num("show_dock"), 1);
    }
    keys({"q"});
    EXPECT_EQ(text("tool"), "select");
    keys({"e"}, false, true);
    EXPECT_EQ(text("tool"), "rotate");
    keys({"r"});
    EXPECT_EQ(text("tool"), "scale");
    keys({"a"});
    EXPECT_EQ(text("modal"), "<absent>");
    keys({"a"}, false, true);
    EXPECT_EQ(text("modal"), "addnode");
    put_text("modal", "");
    rt::put("ed_dist", 99.0);
    editor::sel_set(rt::nd_id(0));
    keys({"f", "g"});
    EXPECT_NE(num("ed_dist"), 99);  // focus framed the selected node
    EXPECT_EQ(num("view_grid"), 0);
    keys({"space"});
    EXPECT_EQ(num("tl_playing"), 1);
    rt::put("tl_t", 4.0);
    keys({"home"});
    EXPECT_EQ(num("tl_t"), 0);
    rt::put("ed_yaw", 2.0);
    keys({"home"}, false, true);
    EXPECT_EQ(num("ed_yaw"), 0.6);
    keys({"end"});
    EXPECT_EQ(num("tl_t"), 10);
    keys({"comma"});
    EXPECT_NEAR(num("tl_t"), 10 - 1.0 / 30, 1e-12);
    keys({"numpad7"});
    EXPECT_EQ(num("ed_pitch"), 1.5);
    keys({"l"}, false, true);
    EXPECT_EQ(num("tl_loop"), 0);
    keys({"f1"});
    EXPECT_EQ(text("modal"), "shortcuts");
}

TEST_F(KeyboardTest, FocusAndPlayMode) {
    put_text("focus", "field");
    rt::put("dirty", 0.0);
    keys({"q"}, true);
    keys({"g"});
    EXPECT_EQ(num("quit"), -12345);
    EXPECT_EQ(num("view_grid"), -12345);
    put_text("focus", "");
    rt::put("playing", 1.0);
    keys({"delete", "f1", "g"});
    keys({"z"}, true);
    EXPECT_EQ(text("modal"), "<absent>");
    EXPECT_EQ(num("view_grid"), -12345);
    status("");
    keys({"escape"});
    EXPECT_EQ(text("status"), "Stopped");  // play_stop was reached
    status("");
    rt::put("playing", 1.0);
    rt::sc_set("kind", rt::text("2d"));
    keys({"escape"});
    EXPECT_EQ(text("status"), "");
    keys({"f6"});
    EXPECT_EQ(text("status"), "Stopped");
}

TEST_F(KeyboardTest, SerialCtrlQIsTheQuitShortcut) {
    rt::put("dirty", 0.0);
    keys({"ctrl_q"});
    EXPECT_EQ(num("quit"), 1);
}
