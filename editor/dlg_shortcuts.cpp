/*
 * Lists the editor's keys as static "keys|action" rows and describes their page to text_page,
 * which scrolls and draws it. key_row splits each row into two columns at the bar, while rows
 * starting with '#' are drawn as headings and never reach it.
 */
#include "editor/dlg_shortcuts.h"

#include "rt/core.h"
#include "rt/theme.h"

namespace editor {

namespace {

// Each row needs its '|', or the whole text lands in the left column.
constexpr std::string_view kLines[] = {
    "#FILES",
    "Ctrl+Shift+N|New project",
    "Ctrl+Shift+O|Open project",
    "Ctrl+O|Open scene",
    "Ctrl+S|Save scene",
    "Ctrl+Shift+S|Save scene as",
    "Ctrl+I|Import asset",
    "Ctrl+P|Settings",
    "Ctrl+Q|Quit",
    "#EDIT",
    "Ctrl+Z / Ctrl+Y|Undo / redo",
    "Ctrl+C / X / V|Copy / cut / paste node",
    "Ctrl+D|Duplicate",
    "Delete|Delete selected",
    "F2|Rename",
    "Ctrl+G|Group selected",
    "Ctrl+A|Select all",
    "Esc|Deselect / stop play",
    "#VIEWPORT",
    "Q W E R|Select / move / rotate / scale",
    "F|Focus selected",
    "Shift+Home|Reset camera",
    "G|Toggle grid",
    "Z|Wire / solid",
    "H|Hide / show selected",
    "Numpad 7 / 1 / 3|Top / front / side",
    "Right-drag|Orbit",
    "Middle-drag|Pan",
    "Wheel|Zoom",
    "Right + WASD|Fly",
    "Ctrl+drag|Move without snapping",
    "#TIMELINE",
    "Space|Play / pause the playhead",
    "Home / End|Start / end",
    "L|Loop",
    ", / .|Step a frame",
    "K|Insert key on selected",
    "Shift+K|Delete keys at the playhead",
    "#PLAY",
    "F5|Play the project",
    "F6|Play this scene",
    "Esc|Stop",
    "#DOCK",
    "F7 F8 F9 F10 F11|Timeline / Cutscene / Script / Build / Console",
    "Ctrl+B|Build & export",
    "F1|Shortcuts",
};

// Keys in the left column, the action at +174; fields past the second are not shown.
void key_row(double x, double y, std::string_view text) {
    // For "Ctrl+S|Save scene" the bar is at 6, giving "Ctrl+S" and "Save scene". Without a bar,
    // find returns npos and substr takes the whole text.
    size_t bar = text.find('|');
    rt::g_text(x, y, 12, rt::theme::text, text.substr(0, bar));
    if (bar == std::string_view::npos) return;
    std::string_view action = text.substr(bar + 1);
    // With no second bar this find also gives npos, which keeps the full action.
    rt::g_text(x + 174, y, 12, rt::theme::text, action.substr(0, action.find('|')));
}

// The scroll key is this page's own, so its offset is kept apart from the other text pages.
constexpr TextPage kPage{"Shortcuts", 640, 480, kLines, 18, "sc_scroll", "sc_sb", 624, 400, "bind", "sh_ok", 416,
                         key_row};

}  // namespace

std::span<const std::string_view> shortcut_lines() { return kLines; }
const TextPage& shortcuts_page() { return kPage; }
void shortcuts_dialog() { text_page(kPage); }

}  // namespace editor
