#include "editor/keyboard.h"

#include <string_view>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/views.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/window.h"

using namespace runtime;

namespace editor {

namespace {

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

enum class When : uint8_t { Always, Shift, NoShift, NoRightButton };
struct PlainRow {
    std::string_view key;
    When when;
    std::string_view command;  // "" for the rows below that set keys
};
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
constexpr PlainRow kPlainAfterTools[] = {
    {"f", When::Always, "view.focus"},     {"g", When::Always, "view.grid"},
    {"z", When::Always, "view.solid"},     {"h", When::Always, "node.togglevis"},
    {"numpad7", When::Always, "view.top"}, {"numpad1", When::Always, "view.front"},
    {"numpad3", When::Always, "view.side"}, {"a", When::Shift, "node.palette"},
    {"p", When::Shift, "node.unparent"},
};

bool applies(When w, bool shift) {
    switch (w) {
        case When::Shift: return shift;
        case When::NoShift: return !shift;
        case When::NoRightButton: return !rt::truth(call_builtin("mouse_down_right"));
        case When::Always: return true;
    }
    return false;
}

void plain_rows(std::span<const PlainRow> rows, bool shift) {
    for (const PlainRow& r : rows)
        if (key_pressed(r.key) && applies(r.when, shift)) do_action(r.command);
}

void dock_key(std::string_view key, double tab) {
    if (!key_pressed(key)) return;
    rt::put(keys::dock_tab, tab);
    rt::put(keys::show_dock, 1.0);
}

void tool_key(std::string_view key, When when, std::string_view tool) {
    if (key_pressed(key) && applies(when, false)) put_text(keys::tool, tool);
}

}  // namespace

void keyboard() {
    if (!get_text(keys::focus).empty()) return;
    bool ctrl = rt::get("ctrl", 0) > 0.5, shift = rt::get("shift", 0) > 0.5;
    if (get_flag(keys::playing.name, 0)) {
        bool is_2d = rt::display(rt::sc_get("kind", rt::text("3d"))) == "2d";
        if (key_pressed("escape") && !is_2d) play_stop();
        if (key_pressed("f5") || key_pressed("f6")) play_stop();
        return;
    }
    // The serial line carries no modifier state: its Ctrl+Q byte is this shortcut too.
    if (key_pressed("ctrl_q")) do_action("app.quit");
    if (ctrl) {
        for (const CtrlRow& r : kCtrl)
            if (key_pressed(r.key)) do_action(shift ? r.shifted : r.plain);
        return;
    }
    plain_rows(kPlain, shift);
    const std::string_view dock_keys[] = {"f7", "f8", "f9", "f10", "f11"};
    for (int i = 0; i < 5; i++) dock_key(dock_keys[i], i);
    tool_key("q", When::Always, "select");
    tool_key("w", When::NoRightButton, "move");
    tool_key("e", When::NoRightButton, "rotate");
    tool_key("r", When::Always, "scale");
    plain_rows(kPlainAfterTools, shift);
}

}  // namespace editor
