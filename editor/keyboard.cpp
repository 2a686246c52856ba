/*
 * Turns the keys pressed in one frame into an ordered list of actions and then carries them out.
 * The deciding half reads constant tables, a key test and a small state record passed in by the
 * caller, and touches no store, so it can be run without a window. The other half fills that
 * record from the input source and the scene, then runs each action in list order. Play mode and
 * Ctrl each end the decision early, so the order of the checks is part of the behaviour.
 */
#include "editor/keyboard.h"

#include <string_view>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "rt/input_source.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

// One Ctrl chord with its command without and with Shift. Both fields must be filled: where Shift
// makes no difference the command is repeated, as for Ctrl+C. Ctrl+Shift+Z and Ctrl+Y both give
// edit.redo.
struct CtrlRow {
    std::string_view key, plain, shifted;
};
constexpr CtrlRow kCtrl[] = {
    {"z", "edit.undo", "edit.redo"},        {"y", "edit.redo", "edit.redo"},
    {"s", "scene.save", "scene.save_as"},    {"o", "scene.open", "project.open"},
    {"n", "scene.new:3d", "project.new"},    {"i", "asset.import", "asset.import"},
    {"c", "edit.copy", "edit.copy"},         {"x", "edit.cut", "edit.cut"},
    {"v", "edit.paste", "edit.paste"},       {"d", "edit.dup", "edit.dup"},
    {"a", "edit.select_all", "edit.select_all"}, {"g", "node.group", "node.group"},
    {"p", "app.settings", "app.settings"},   {"b", "build.panel", "build.panel"},
    {"q", "app.quit", "app.quit"},
};

// The extra condition on a key without Ctrl. NoRightButton serves the W and E tools, which must
// not be picked while the right mouse button is held.
enum class When : uint8_t { Always, Shift, NoShift, NoRightButton };
struct PlainRow {
    std::string_view key;
    When when;
    std::string_view command;  // "" for the rows below that set keys
};
// Rows tested before the dock and tool keys. A key may appear twice if its conditions exclude each
// other: Home alone gives tl.home, Shift+Home gives view.reset_cam, and never both.
constexpr PlainRow kPlain[] = {
    {"f1", When::Always, "help.shortcuts"}, {"f2", When::Always, "node.rename"},
    {"f5", When::Always, "play.project"},   {"f6", When::Always, "play.scene"},
    {"delete", When::Always, "edit.delete"}, {"escape", When::Always, "edit.deselect"},
    {"space", When::Always, "tl.play"},      {"home", When::NoShift, "tl.home"},
    {"home", When::Shift, "view.reset_cam"}, {"end", When::Always, "tl.end"},
    {"comma", When::Always, "tl.prev"},      {"period", When::Always, "tl.next"},
    {"k", When::NoShift, "tl.key"},          {"k", When::Shift, "tl.delkey"},
    {"l", When::Always, "tl.loop"},
};
// Kept apart from the first table because its commands must come after the tools in the result.
// Plain A and P do nothing here, as both rows ask for Shift.
constexpr PlainRow kPlainAfterTools[] = {
    {"f", When::Always, "view.focus"},     {"g", When::Always, "view.grid"},
    {"z", When::Always, "view.solid"},     {"h", When::Always, "node.togglevis"},
    {"numpad7", When::Always, "view.top"}, {"numpad1", When::Always, "view.front"},
    {"numpad3", When::Always, "view.side"}, {"a", When::Shift, "node.palette"},
    {"p", When::Shift, "node.unparent"},
};

// Always also matches with Shift held, so Shift+F still focuses. The last return covers a value
// outside the enum.
bool applies(When w, const ShortcutState& s) {
    switch (w) {
        case When::Shift: return s.shift;
        case When::NoShift: return !s.shift;
        case When::NoRightButton: return !s.right_button;
        case When::Always: return true;
    }
    return false;
}

}  // namespace

// Several keys in one frame give several entries, in test order. Each arg views a string literal,
// so the entries stay valid after the call.
std::vector<Shortcut> shortcuts(const std::function<bool(std::string_view)>& pressed, const ShortcutState& s) {
    std::vector<Shortcut> out;
    auto command = [&](std::string_view cmd) { out.push_back({ShortcutKind::Command, cmd}); };
    auto plain_rows = [&](std::span<const PlainRow> rows) {
        for (const PlainRow& r : rows)
            if (pressed(r.key) && applies(r.when, s)) command(r.command);
    };
    auto tool_key = [&](std::string_view key, When when, std::string_view tool) {
        if (pressed(key) && applies(when, s)) out.push_back({ShortcutKind::Tool, tool});
    };
    // Tested before everything else, so Ctrl chords, tools and dock keys do nothing during play.
    if (s.playing) {
        // During play only the stop keys are the editor's; a 2-D game keeps Escape.
        if ((pressed("escape") && !s.scene_2d) || pressed("f5") || pressed("f6")) command("play.stop");
        return out;
    }
    // The serial line carries no modifier state: its Ctrl+Q byte is this shortcut too.
    if (pressed("ctrl_q")) command("app.quit");
    // Ctrl claims the whole frame. Without the return, Ctrl+Z would undo and also run view.solid
    // through the plain Z row.
    if (s.ctrl) {
        for (const CtrlRow& r : kCtrl)
            if (pressed(r.key)) command(s.shift ? r.shifted : r.plain);
        return out;
    }
    plain_rows(kPlain);
    const std::string_view dock_keys[] = {"f7", "f8", "f9", "f10", "f11"};
    // The position in the array is the tab number: F7 gives tab 0 and F11 gives tab 4. Reordering
    // the array changes which tab each key opens.
    for (int i = 0; i < 5; i++)
        if (pressed(dock_keys[i])) out.push_back({ShortcutKind::DockTab, dock_keys[i], static_cast<double>(i)});
    tool_key("q", When::Always, "select");
    tool_key("w", When::NoRightButton, "move");
    tool_key("e", When::NoRightButton, "rotate");
    tool_key("r", When::Always, "scale");
    plain_rows(kPlainAfterTools);
    return out;
}

void keyboard() {
    // While something holds the focus no shortcut runs, so typing a "w" into it does not also
    // switch the tool.
    if (!get_text(keys::focus).empty()) return;
    ShortcutState s;
    rt::InputSource& in = rt::input_source();
    rt::Modifiers mods = rt::held_modifiers(in);
    s.ctrl = mods.ctrl;
    s.shift = mods.shift;
    // The button is asked only when a key that tests it went down, as the rows read.
    s.right_button = (in.key_pressed("w") || in.key_pressed("e")) && in.mouse_down(1);
    s.playing = get_flag(keys::playing.name, 0);
    s.scene_2d = rt::display(rt::sc_get("kind", rt::text("3d"))) == "2d";
    // The full list is worked out before the first action runs, so a command that starts play or
    // changes the scene cannot alter what the frame's other keys mean.
    for (const Shortcut& sc : shortcuts([&in](std::string_view k) { return in.key_pressed(k); }, s)) {
        switch (sc.kind) {
            case ShortcutKind::Command: do_action(sc.arg); break;
            case ShortcutKind::Tool: put_text(keys::tool, sc.arg); break;
            case ShortcutKind::DockTab:
                // A dock key also turns the dock on, so it works while the dock is hidden.
                rt::put(keys::dock_tab, sc.tab);
                rt::put(keys::show_dock, 1.0);
                break;
        }
    }
}

}  // namespace editor
