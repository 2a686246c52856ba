/*
 * Feeds key names to the editor's keyboard handling and checks what changes as a result, in the
 * state store or in the table of commands. The first tests go through keyboard() with simulated
 * key sets and then read values such as modal, status and dock_tab. Later ones call shortcuts()
 * directly, which answers for a given key and modifier state, and compare its answer with the menu
 * rows and the help pages. The last test sits one level lower, at key codes and serial bytes.
 * State carries over between steps of a test, so many steps first write a value that the key must
 * change.
 */
#include "editor/keyboard.h"

#include <set>

#include "base/text.h"
#include "editor/dlg_help.h"
#include "editor/dlg_shortcuts.h"
#include "editor/menu_model.h"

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

    // One call with these keys gone down this frame and the modifiers as given.
    void keys(std::initializer_list<std::string_view> names, bool ctrl = false, bool shift = false) {
        // Both sets are rebuilt on each call, so no key or modifier from an earlier step leaks
        // into this one. Ctrl is held as the right key and Shift as the left one.
        input.pressed.clear();
        for (std::string_view n : names) input.pressed.emplace(n);
        input.held.clear();
        if (ctrl) input.held.emplace("rctrl");
        if (shift) input.held.emplace("lshift");
        keyboard();
    }
};

TEST_F(KeyboardTest, CtrlTableChoosesByShift) {
    struct Case {
        std::string_view key;
        bool shift;
        const char* modal;  // the dialog the command opens
    };
    // P opens the same dialog with and without Shift, while N needs Shift here: plain Ctrl+N makes
    // a new scene further down.
    const Case cases[] = {{"n", true, "newproject"}, {"o", false, "picker"}, {"p", true, "settings"},
                          {"p", false, "settings"}, {"i", false, "picker"}};
    for (const Case& c : cases) {
        // Emptied before each case, so the name read afterwards was written by this key and not by
        // the case before.
        put_text("modal", "");
        rt::put("dirty", 0.0);
        keys({c.key}, true, c.shift);
        EXPECT_EQ(text("modal"), c.modal) << c.key << c.shift;
    }
    put_text("modal", "");
    keys({"z"}, true);
    EXPECT_EQ(text("status"), "Nothing to undo");
    for (bool shift : {false, true}) {
        // Both rounds expect the same message, so it is wiped first; otherwise the Shift round
        // would pass on the text left by the first.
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
    // Tab 3 is the one F10 shows in PlainTable.
    keys({"b"}, true);
    EXPECT_EQ(num("dock_tab"), 3);
}

TEST_F(KeyboardTest, PlainTable) {
    // The position in this list is the expected dock_tab, so F7 gives 0 and F11 gives 4. The dock
    // is hidden before each key, which shows that the key also opens it.
    const std::string_view tabs[] = {"f7", "f8", "f9", "f10", "f11"};
    for (int i = 0; i < 5; i++) {
        rt::put("show_dock", 0.0);
        keys({tabs[i]});
        EXPECT_EQ(num("dock_tab"), i);
        EXPECT_EQ(num("show_dock"), 1);
    }
    keys({"q"});
    EXPECT_EQ(text("tool"), "select");
    // Shift does not stop E from choosing its tool, whereas A below does nothing without Shift.
    keys({"e"}, false, true);
    EXPECT_EQ(text("tool"), "rotate");
    keys({"r"});
    EXPECT_EQ(text("tool"), "scale");
    keys({"a"});
    EXPECT_EQ(text("modal"), "<absent>");
    keys({"a"}, false, true);
    EXPECT_EQ(text("modal"), "addnode");
    put_text("modal", "");
    // 99 is only a marker: any other value afterwards shows that F changed the distance. The
    // selection has to be set first, as F frames the selected node.
    rt::put("ed_dist", 99.0);
    editor::sel_set(rt::nd_id(0));
    // Two keys in one call must both run. Nothing set view_grid before, so ending at 0 means that
    // an absent value counts as on; tl_loop behaves the same way below.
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
    // One step back is a thirtieth of a second: from 10 to about 9.9667. The tolerance allows for
    // floating-point rounding.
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
    // A focused field holds back both tables: Ctrl+Q must not quit and G must not toggle the grid.
    // The value -12345 is what num gives for a key that is absent, so it proves nothing was
    // written.
    put_text("focus", "field");
    rt::put("dirty", 0.0);
    keys({"q"}, true);
    keys({"g"});
    EXPECT_EQ(num("quit"), -12345);
    EXPECT_EQ(num("view_grid"), -12345);
    put_text("focus", "");
    // While playing, neither plain keys nor Ctrl+Z get through; the dialog and the grid value stay
    // absent.
    rt::put("playing", 1.0);
    keys({"delete", "f1", "g"});
    keys({"z"}, true);
    EXPECT_EQ(text("modal"), "<absent>");
    EXPECT_EQ(num("view_grid"), -12345);
    status("");
    keys({"escape"});
    EXPECT_EQ(text("status"), "Stopped");  // play_stop was reached
    status("");
    // Escape stops a playing 3d scene but not a 2d one, where F6 still does. Status was emptied
    // just before, so the second "Stopped" cannot be left over from the first.
    rt::put("playing", 1.0);
    rt::sc_set("kind", rt::text("2d"));
    keys({"escape"});
    EXPECT_EQ(text("status"), "");
    keys({"f6"});
    EXPECT_EQ(text("status"), "Stopped");
}

// Here ctrl_q is a single key name and no modifier is held, unlike the Ctrl plus Q of the other
// tests.
TEST_F(KeyboardTest, SerialCtrlQIsTheQuitShortcut) {
    rt::put("dirty", 0.0);
    keys({"ctrl_q"});
    EXPECT_EQ(num("quit"), 1);
}

// The menus' key labels tell the truth: a row's key, pressed, runs that row's
// command, and a row without a key names a command that no key runs.
TEST_F(KeyboardTest, MenuLabelsNameTheKeysThatRunThem) {
    std::vector<std::string> names = {"delete", "escape", "space", "home", "end", "comma", "period",
                                      "numpad1", "numpad3", "numpad7", "enter", "tab", "backspace",
                                      "up", "down", "left", "right", "pageup", "pagedown", "ctrl_q"};
    for (char c = 'a'; c <= 'z'; c++) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; c++) names.emplace_back(1, c);
    for (int f = 1; f <= 12; f++) names.push_back("f" + std::to_string(f));
    // Asks the table about exactly one key, without going through the input state or keyboard().
    auto run = [](std::string_view key, ShortcutState s) {
        return shortcuts([&](std::string_view k) { return k == key; }, s);
    };
    // Every command some key runs in the editor (play mode only stops).
    std::set<std::string> reachable;
    // The two bits of mods give the four modifier combinations: 0 is none, 1 Ctrl, 2 Shift and 3
    // both.
    for (const std::string& k : names)
        for (int mods = 0; mods < 4; mods++)
            for (const Shortcut& sc : run(k, {.ctrl = (mods & 1) != 0, .shift = (mods & 2) != 0}))
                if (sc.kind == ShortcutKind::Command) reachable.emplace(sc.arg);
    // Labels that differ from the key name by more than case. They are compared before
    // lowercasing, so the capitals in the first column matter.
    const std::pair<std::string_view, std::string_view> spelled[] = {
        {"Del", "delete"}, {"Esc", "escape"}, {",", "comma"}, {".", "period"}};
    std::vector<std::string> rows;
    for (double m = 0; m < 7; m++)
        for (const std::string& r : menu_items(m)) rows.push_back(r);
    for (std::string_view sub : {"recent", "newscene", "add3d", "add2d", "addfps", "nodecolor"})
        for (const std::string& r : submenu_items(sub)) rows.push_back(r);
    int labelled = 0;
    for (const std::string& row : rows) {
        std::string cmd = menu_field(row, 1), label = menu_field(row, 2);
        // Separators and rows that open a submenu, such as "sub:recent", carry no command to
        // compare.
        if (row == "-" || cmd.rfind("sub:", 0) == 0) continue;
        if (label.empty()) {
            EXPECT_EQ(reachable.count(cmd), 0u) << row << ": a key runs it, the row names none";
            continue;
        }
        ShortcutState s;
        std::string key = label;
        // Peels modifiers from the left: "Ctrl+Shift+S" becomes "Shift+S" and then "S", with both
        // flags set. A plus at the very end is kept as the key, so "Ctrl++" would leave "+".
        for (size_t plus; (plus = key.find('+')) != std::string::npos && plus + 1 < key.size();) {
            std::string mod = key.substr(0, plus);
            s.ctrl |= mod == "Ctrl";
            s.shift |= mod == "Shift";
            key = key.substr(plus + 1);
        }
        for (auto [shown, name] : spelled)
            if (key == shown) key = name;
        key = base::ascii_lower(key);
        // The stop command is looked up as if playing, since that is when its key gives it.
        s.playing = cmd == "play.stop";
        std::vector<Shortcut> got = run(key, s);
        // Has to be an ASSERT, because got[0] is read next and would be out of range on an empty
        // list.
        ASSERT_EQ(got.size(), 1u) << row;
        EXPECT_EQ(got[0].kind, ShortcutKind::Command) << row;
        EXPECT_EQ(got[0].arg, cmd) << row;
        labelled++;
    }
    // Guards against an empty pass: if the key field were read wrongly and came back blank, the
    // checks above would hardly run.
    EXPECT_GT(labelled, 30);
}

// Home goes to the timeline's start and Shift+Home resets the camera; the pages that
// name either key say so.
TEST_F(KeyboardTest, PagesSayWhatHomeDoes) {
    auto run = [](bool shift) {
        return shortcuts([](std::string_view k) { return k == "home"; }, {.shift = shift});
    };
    ASSERT_EQ(run(false).size(), 1u);
    EXPECT_EQ(run(false)[0].arg, "tl.home");
    ASSERT_EQ(run(true).size(), 1u);
    EXPECT_EQ(run(true)[0].arg, "view.reset_cam");
    std::vector<std::string_view> home_rows;
    // The search is case-sensitive, and both the rows and their order must match.
    for (std::string_view row : shortcut_lines())
        if (row.find("Home") != row.npos) home_rows.push_back(row);
    EXPECT_EQ(home_rows, (std::vector<std::string_view>{"Shift+Home|Reset camera", "Home / End|Start / end"}));
    int camera = 0;
    for (std::string_view line : help_lines()) {
        // The leading space singles out a bare Home. "Shift+Home resets" has a plus before Home,
        // so it does not match.
        EXPECT_EQ(line.find(" Home resets"), line.npos) << line;
        camera += line.find("Shift+Home resets the camera") != line.npos;
    }
    EXPECT_EQ(camera, 1);
}

// The frame-step and numpad keys have names: from the keyboard's report (SDL and
// USB) and, for "," and ".", from serial bytes.
TEST_F(KeyboardTest, StepAndNumpadKeysArePressable) {
    struct Case {
        std::string_view name;
        uint8_t usage;
    };
    const Case cases[] = {{"comma", 0x36}, {"period", 0x37}, {"numpad1", 0x59}, {"numpad3", 0x5B}, {"numpad7", 0x5F}};
    for (const Case& c : cases) {
        // Each name must map to one code only, the USB usage given in the table.
        KeyCodes codes = key_code_by_name(c.name);
        ASSERT_EQ(codes.count, 1) << c.name;
        EXPECT_EQ(codes.code[0], c.usage) << c.name;
    }
    run_context().input.key_events.clear();
    // Drains text typed earlier, so the last check sees just these two bytes.
    text_take();
    key_byte(',');
    EXPECT_TRUE(key_pressed("comma"));
    // Events are cleared again so that the period is found on its own, but the text is left to
    // build up to ",.".
    run_context().input.key_events.clear();
    key_byte('.');
    EXPECT_TRUE(key_pressed("period"));
    EXPECT_EQ(text_take(), ",.");  // a focused field still gets them as text
}
