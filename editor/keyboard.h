#pragma once
// The editor's global keyboard shortcuts, run once per unblocked frame.
#include <functional>
#include <string_view>
#include <vector>

namespace editor {

void keyboard();

// What one frame's keys do, in the order the keyboard applies it: a command, a
// tool picked, or a dock tab shown. The menus' key labels are checked against it.
enum class ShortcutKind : uint8_t { Command, Tool, DockTab };
struct Shortcut {
    ShortcutKind kind;
    std::string_view arg;  // the command or the tool
    double tab = 0;
};
struct ShortcutState {
    bool ctrl = false, shift = false, right_button = false;
    bool playing = false, scene_2d = false;
};
std::vector<Shortcut> shortcuts(const std::function<bool(std::string_view)>& pressed, const ShortcutState& s);

}  // namespace editor
