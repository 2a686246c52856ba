/*
 * Holds the editor's menus as rows of text and answers the questions needed to draw and run them.
 * A row reads label, command, key label, icon name, parted by bars, and a lone "-" is a separator.
 * A command starting with "sub:" names a submenu, whose rows are looked up by the rest of that
 * word. The tables are constant, but recent projects and check marks are read from the store on
 * each call, so they follow its current state.
 */
#include "editor/menu_model.h"

#include <span>

#include "editor/editor_keys.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/value.h"

using namespace runtime;

namespace editor {

namespace {

// An unused field is left empty, not dropped, as in "Save Project|project.save||save"; otherwise
// the last field would be read as the key label. Key labels are only text: the keys themselves are
// bound in keyboard.cpp, so a changed shortcut needs both places.
constexpr std::string_view kFile[] = {
    "New Project...|project.new|Ctrl+Shift+N|file",
    "Open Project...|project.open|Ctrl+Shift+O|folder",
    "Open Recent >|sub:recent||refresh",
    "Save Project|project.save||save",
    "-",
    "New Scene >|sub:newscene||scene",
    "Open Scene...|scene.open|Ctrl+O|folder",
    "Save Scene|scene.save|Ctrl+S|save",
    "Save Scene As...|scene.save_as|Ctrl+Shift+S|save",
    "Reload Scene|scene.reload||refresh",
    "-",
    "Import Asset...|asset.import|Ctrl+I|layers",
    "Import Vesk Game (Orvane)...|project.import_game||film",
    "Open Demo: Vesk Agent (FPS)|demo.agent||actor",
    "Open Demo: Vesk Breaker (3-D breakout)|demo.breaker||cube",
    "Open Demo: Pobi's Picture Book (kawaii platformer)|demo.story||actor",
    "Open Orvane (original)|demo.ovz||film",
    "Open Project Folder|project.reveal||folder",
    "-",
    "Settings...|app.settings|Ctrl+P|gear",
    "Quit|app.quit|Ctrl+Q|x",
};

// A row shows one key label even where two chords work: Redo lists Ctrl+Y, though Ctrl+Shift+Z
// runs the same command.
constexpr std::string_view kEdit[] = {
    "Undo|edit.undo|Ctrl+Z|undo",
    "Redo|edit.redo|Ctrl+Y|redo",
    "-",
    "Cut|edit.cut|Ctrl+X|x",
    "Copy|edit.copy|Ctrl+C|copy",
    "Paste|edit.paste|Ctrl+V|layers",
    "Duplicate|edit.dup|Ctrl+D|copy",
    "Delete|edit.delete|Del|trash",
    "-",
    "Select All|edit.select_all|Ctrl+A|select",
    "Deselect|edit.deselect|Esc|x",
    "Focus Selected|view.focus|F|eye",
    "-",
    "Rename...|node.rename|F2|edit",
    "Group Selected|node.group|Ctrl+G|layers",
    "Unparent|node.unparent|Shift+P|arrow_up",
    "-",
    "Snap to Grid|edit.snap||grid",
    "Auto Key|tl.autokey||key",
};

// Wireframe and Solid are two rows over one stored flag, so exactly one should carry the check
// mark; menu_check does the inversion.
constexpr std::string_view kView[] = {
    "Hierarchy|view.hier||bars",
    "Assets|view.assets||folder",
    "Inspector|view.inspector||info",
    "Dock (Timeline / Cutscene / Script / Build)|view.dock||clock",
    "-",
    "Wireframe|view.wire||cube",
    "Solid|view.solid|Z|cube",
    "Grid|view.grid|G|grid",
    "Gizmos|view.gizmos||axes",
    "Scene Camera Preview|view.cam_preview||camera",
    "-",
    "Reset Camera|view.reset_cam|Shift+Home|orbit",
    "Top|view.top|Numpad7|chev_u",
    "Front|view.front|Numpad1|chev_r",
    "Side|view.side|Numpad3|chev_d",
    "Zoom to Scene|view.zoom_all||search",
};

// The part after the colon in a node.add command is the argument, here the kind of node, so one
// command serves many rows.
constexpr std::string_view kScene[] = {
    "Add 3D Object >|sub:add3d||cube",
    "Add 2D Control >|sub:add2d||panel",
    "Add FPS >|sub:addfps||actor",
    "Add Camera|node.add:camera||camera",
    "Add Light|node.add:light||light",
    "Add Actor (rig)|node.add:actor||actor",
    "Add Spawn Point|node.add:spawn||spawn",
    "Add Trigger Zone|node.add:trigger||trigger",
    "Add Audio Source|node.add:audio||audio",
    "Add Music|node.add:music||audio",
    "Add MIDI Track|node.add:midi||midi",
    "Add 3D Text|node.add:text3d||text",
    "Add Empty / Group|node.add:empty||dot",
    "-",
    "Scene Settings...|scene.settings||gear",
    "Set as Start Scene|scene.set_start||play",
    "Add Scene to Project|scene.add_to_project||plus",
    "Convert to Cutscene|scene.to_cutscene||film",
};

// Esc is listed here for Stop and in Edit for Deselect. The keyboard code picks by play state, and
// in a 2-D scene being played Escape is left to the game, so F5 or F6 stops it.
constexpr std::string_view kPlay[] = {
    "Play Project|play.project|F5|play",
    "Play This Scene|play.scene|F6|play",
    "Stop|play.stop|Esc|stop",
    "-",
    "Playhead Play / Pause|tl.play|Space|play",
    "Go to Start|tl.home|Home|skip_start",
    "Go to End|tl.end|End|skip_end",
    "Loop Timeline|tl.loop|L|loop",
    "Step Frame Back|tl.prev|,|chev_l",
    "Step Frame Forward|tl.next|.|chev_r",
    "-",
    "Insert Key (selected)|tl.key|K|key",
    "Delete Keys at Playhead|tl.delkey|Shift+K|key_off",
    "Clear Keys of Selected|tl.clearkeys||trash",
};

// The word after "build.target:" matches the --platform word in the label, so the two should be
// changed together.
constexpr std::string_view kBuild[] = {
    "Build & Export...|build.panel|Ctrl+B|build",
    "Generate Game Sources|build.gen||script",
    "Open Build Folder|build.reveal||folder",
    "-",
    "Windows x86-64 (vesk build --platform win)|build.target:win||window",
    "Linux x86-64 (--platform lin)|build.target:lin||terminal",
    "macOS (--platform mac)|build.target:mac||window",
    "Web (--platform web)|build.target:web||globe",
    "Raspberry Pi 5 / VeskOS kernel (--platform rpi)|build.target:rpi||chip",
    "VeskOS app (--platform veskos)|build.target:veskos||chip",
    "-",
    "Run Last Build|build.run||play",
};

// Also what menu_items returns for an index it does not know.
constexpr std::string_view kHelp[] = {
    "About VeskDev|help.about||info",
    "Shortcuts|help.shortcuts|F1|bars",
    "Help|help.help||help",
    "Rebuild the Vesk Agent demo|demo.agent_rebuild||refresh",
    "Rebuild the Vesk Breaker demo|demo.breaker_rebuild||refresh",
    "Rebuild Pobi's Picture Book|demo.story_rebuild||refresh",
    "Rebuild Orvane (classic) scenes|demo.ovz_rebuild||refresh",
    "Scripting Reference (hooks)|help.scripting||script",
    "-",
    "Open VeskDev Folder|help.reveal||folder",
};

// Only the 3-D row has a key label, because Ctrl+N is bound to exactly "scene.new:3d".
constexpr std::string_view kNewScene[] = {
    "3D Scene / Level|scene.new:3d|Ctrl+N|cube",
    "2D Menu / HUD|scene.new:2d||panel",
    "Cutscene|scene.new:cutscene||film",
};

constexpr std::string_view kAdd3d[] = {
    "Box|node.add:box||cube",
    "Sphere|node.add:sphere||sphere",
    "Cylinder|node.add:cylinder||sphere",
    "Cone|node.add:cone||sphere",
    "Capsule|node.add:capsule||sphere",
    "Torus|node.add:torus||sphere",
    "Plane / Floor|node.add:plane||grid",
    "Model (glb / gltf / vmesh)|node.add:model||layers",
};

// The suffixes are node kinds that other code compares by exact text: the inspector tests for
// "button" to show its action and style rows.
constexpr std::string_view kAdd2d[] = {
    "Panel|node.add:panel||panel",
    "Label|node.add:label||text",
    "Button|node.add:button||button",
    "Image|node.add:image||image",
    "Bar (health / progress)|node.add:bar||bar",
};

// These go through fps.add, not node.add, so their suffixes are a separate set of words from the
// node kinds.
constexpr std::string_view kAddFps[] = {
    "Guard (patrols, shoots)|fps.add:guard||actor",
    "Pickup: weapon / ammo / armour|fps.add:pickup||plus",
    "Sliding door|fps.add:door||panel",
    "Alarm console (destructible)|fps.add:console||chip",
    "Extraction point|fps.add:exit||spawn",
    "Make this scene an FPS stage|fps.make_stage||actor",
};

// The number after the colon is the colour's index, 0 to 8. The two closing bars keep the key
// label and icon fields present but empty.
constexpr std::string_view kNodeColor[] = {
    "Red|node.color:0||",    "Orange|node.color:1||", "Yellow|node.color:2||",
    "Green|node.color:3||",  "Blue|node.color:4||",   "Indigo|node.color:5||",
    "Violet|node.color:6||", "White|node.color:7||",  "Grey|node.color:8||",
};

// A span carries its own length, so one helper can copy tables of different sizes.
MenuRows rows_of(std::span<const std::string_view> rows) { return MenuRows(rows.begin(), rows.end()); }

// A menu row's check mark: the key it shows, read with the key's own default.
struct Toggle {
    // Must match the command field of the row exactly, since it is compared as text.
    std::string_view command;
    rt::NumKey key;
};
constexpr Toggle kToggles[] = {
    {"view.hier", keys::show_hier},     {"view.assets", keys::show_assets}, {"view.inspector", keys::show_insp},
    {"view.dock", keys::show_dock},     {"view.wire", keys::view_solid},    {"view.solid", keys::view_solid},
    {"view.grid", keys::view_grid},     {"view.gizmos", keys::view_gizmos}, {"view.cam_preview", keys::view_campre},
    {"edit.snap", keys::snap_on},       {"tl.autokey", keys::autokey},      {"tl.loop", keys::tl_loop},
};

// File, Edit, View, Scene, Play, Build, Help.
constexpr const auto& kMenuColours = rt::theme::menu_title;

}  // namespace

// The order fixes the index that menu_items and menu_color take, so a title added or moved here
// must be matched in both.
MenuRows menu_titles() { return {"File", "Edit", "View", "Scene", "Play", "Build", "Help"}; }

// The index is compared exactly. Help is 6, but any value other than 0 to 5 gives the Help rows
// too.
MenuRows menu_items(double index) {
    if (index == 0) return rows_of(kFile);
    if (index == 1) return rows_of(kEdit);
    if (index == 2) return rows_of(kView);
    if (index == 3) return rows_of(kScene);
    if (index == 4) return rows_of(kPlay);
    if (index == 5) return rows_of(kBuild);
    return rows_of(kHelp);
}

// Takes the name without its "sub:" prefix. An unknown name gives no rows.
MenuRows submenu_items(std::string_view name) {
    if (name == "recent") {
        Value rows = rt::get_value(keys::recent_menu, Value::none());
        // Until a list has been stored, one placeholder row stands in, with "none" as its command.
        if (!rows.is_list()) return {"(empty)|none||"};
        MenuRows out;
        // Stored entries are used as rows unchanged, so whatever writes the list must use the same
        // bar-parted form as the tables.
        for (const Value& r : list_items(rows)) out.push_back(rt::display(r));
        return out;
    }
    if (name == "newscene") return rows_of(kNewScene);
    if (name == "add3d") return rows_of(kAdd3d);
    if (name == "add2d") return rows_of(kAdd2d);
    if (name == "addfps") return rows_of(kAddFps);
    if (name == "nodecolor") return rows_of(kNodeColor);
    return {};
}

// Returns field i counted from 0, or empty text past the last one. For
// "Undo|edit.undo|Ctrl+Z|undo", field 2 is "Ctrl+Z" and field 4 is empty. A separator has only
// field 0, so its command reads as empty.
std::string menu_field(std::string_view row, double i) {
    // Without this a negative index would pass the test below at once and return the label.
    // Written as a negated test, it also turns away NaN.
    if (!(i >= 0)) return "";
    size_t start = 0;
    for (double k = 0;; k++) {
        size_t bar = row.find('|', start);
        // The last field has no closing bar, so it takes the rest of the row. A fractional index
        // moves up to the next field: 0.5 gives field 1.
        if (k >= i) return std::string(row.substr(start, bar == std::string_view::npos ? row.npos : bar - start));
        if (bar == std::string_view::npos) return "";
        start = bar + 1;
    }
}

// Separators are 7 high and other rows 22, so the Build menu's ten rows and two separators add up
// to 234.
double menu_item_h(std::string_view row) { return row == "-" ? 7 : 22; }

// Three kinds of answer: -1 for a command that has no check mark, otherwise the stored flag, 0 for
// off and 1 for on. Callers must tell -1 from 0.
double menu_check(std::string_view command) {
    for (const Toggle& t : kToggles) {
        if (command != t.command) continue;
        double v = rt::get(t.key);
        // The shared flag says solid, so wireframe shows the opposite: a stored 0 checks Wireframe
        // and leaves Solid unchecked.
        if (command == "view.wire") return v < 0.5 ? 1 : 0;
        return v;
    }
    return -1;
}

// Picks the nearest colour by half steps: 2 fails against 1.5, passes against 2.5 and gives entry
// 2. Values below 0 get the first colour and those from 5.5 up the last, so the array is never
// read out of range.
double menu_color(double index) {
    for (int i = 0; i < 6; i++)
        if (index < i + 0.5) return kMenuColours[i];
    return kMenuColours[6];
}

}  // namespace editor
