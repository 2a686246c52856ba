// The script files of a project and the script buffer.
#include "editor/script_files.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

// The text of a new script named "player". Its hooks carry the script's name as prefix, the same
// pattern script_template builds for other names.
constexpr std::string_view kPlayer =
    "# player.vesk - the player actor. The built-in controller already moves an actor tagged `player`\n"
    "# (WASD / arrows / gamepad, Space jumps, collides with `solid` boxes). These hooks add behaviour.\n"
    "\n"
    "fn player_ready(i) {\n"
    "    game_set(\"score\", 0.0)\n"
    "}\n"
    "\n"
    "fn player_update(i, dt) {\n"
    "    # fall off the world: respawn\n"
    "    if nd_get(i, \"py\") > 40.0 { game_respawn(i) }\n"
    "}\n"
    "\n"
    "fn player_trigger(i, other) {\n"
    "    bind tag = nd_get(other, \"tag\")\n"
    "    if tag == \"goal\" { game_set(\"score\", game_var(\"score\") + 100.0) }\n"
    "}\n"
    "\n"
    "fn player_input(i, key) {\n"
    "    if key == \"e\" { game_say(\"Player\", \"Hello from a script hook.\", 2.0) }\n"
    "}\n";

constexpr std::string_view kRhythm =
    "# rhythm.vesk - a MIDI-driven node: flashes on every note onset (desktop runtime loads the .mid).\n"
    "\n"
    "fn rhythm_update(i, dt) {\n"
    "    if game_on_beat(i, game_time()) { nd_set(i, \"col\", 16242758.0) } else { nd_set(i, \"col\", 10114006.0) }\n"
    "}\n";

std::string scripts_folder() { return rt::p_join(proj_root(), "scripts"); }

// Trimmed, blanks as "_", lower case.
std::string script_name(std::string_view typed) {
    // Trimming comes first, so that outer blanks do not turn into underscores: "  Enemy Boss "
    // becomes "enemy_boss".
    std::string name(uni_trim(typed));
    for (char& c : name)
        if (c == ' ') c = '_';
    return uni_to_lower(name);
}

}  // namespace

// The special names are compared exactly. script_create passes a lower-case name, so a typed
// "Player" gets the player template too.
std::string script_template(std::string_view name) {
    if (name == "player") return std::string(kPlayer);
    if (name == "rhythm") return std::string(kRhythm);
    std::string n(name);
    return "# " + n + ".vesk - attach by typing `" + n + "` in a node's Script field.\n\nfn " + n +
           "_ready(i) {\n}\n\nfn " + n + "_update(i, dt) {\n" +
           "    # nd_get(i, \"px\") / nd_set(i, \"py\", v) read and write the node; game_* helpers are in "
           "rt/rt_game.vesk\n}\n";
}

std::vector<std::string> script_entries() {
    std::vector<std::string> out;
    if (proj_root().empty()) return out;
    Value listing = rt::plat_list(rt::text(scripts_folder()));
    std::span<const Value> items = list_items(listing);
    // The listing is flat, three values per entry with the name first and the folder flag second.
    // The bound i + 3 skips an incomplete group at the end, so reading items[i + 1] stays in
    // range.
    for (size_t i = 0; i + 3 <= items.size(); i += 3) {
        const Value& is_folder = items[i + 1];
        // The folder flag may arrive as a boolean or as the number 1, and both forms are accepted.
        if (is_folder.is_true() || (is_folder.is_number() && rt::to_num(is_folder) == 1)) continue;
        std::string name = rt::display(items[i]);
        if (rt::p_ext(name) == "vesk") out.push_back(name);
    }
    return out;
}

std::vector<std::string> script_list() {
    std::vector<std::string> out;
    for (const std::string& entry : script_entries()) out.push_back(rt::p_join(scripts_folder(), entry));
    return out;
}

void script_open(std::string_view path) {
    // A path with no file gives an empty body, hence a buffer of one empty line. The path is still
    // recorded below, so a later save writes to it.
    std::string body = file_exists_at(path) ? read_text(path) : std::string();
    rt::list_clear(keys::ed_lines);
    std::string line;
    for (char c : body) {
        // Carriage returns are dropped, so lines ending in CR LF do not carry a stray character
        // into the buffer.
        if (c == '\r') continue;
        if (c == '\n') {
            rt::list_push(keys::ed_lines, rt::text(line));
            line.clear();
        } else {
            line += c;
        }
    }
    // A final line feed ends the last line; it does not start an empty one, so that an
    // open and a save give the file back unchanged.
    if (!line.empty() || rt::list_len(keys::ed_lines) < 0.5) rt::list_push(keys::ed_lines, rt::text(line));
    put_text(keys::ed_path, path);
    rt::put(keys::ed_cur, 0.0);
    rt::put(keys::ed_dirty, 0.0);
    rt::put(keys::ed_scroll, 0.0);
    // The code view loads its edit buffer when a line is pressed. Keeping the focus here would go
    // on editing with the text of the script that was open before.
    put_text(keys::focus, "");
}

void script_create(std::string_view typed) {
    if (proj_root().empty()) {
        status("Open a project first");
        return;
    }
    std::string name = script_name(typed);
    if (name.empty()) return;
    // A name is one file in scripts/: a path would land where no listing finds it.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        status("Not a script name: " + name);
        return;
    }
    std::string path = rt::p_join(proj_root(), "scripts/" + name + ".vesk");
    // Only a missing file is written. Typing the name of an existing script opens that script and
    // keeps its content.
    if (!file_exists_at(path)) rt::plat_write(rt::text(path), rt::text(script_template(name)));
    script_open(path);
    double row = sel_index();
    // A node that already has a script keeps it, and no undo step is taken then.
    if (row >= 0 && rt::display(rt::nd_get(row, "scr")).empty()) {
        // The checkpoint must come before the write, so that undo returns to the node without the
        // script.
        undo_push();
        rt::nd_set(row, "scr", rt::text(name));
    }
    rt::put(keys::dock_tab, 2.0);
    rt::put(keys::show_dock, 1.0);
    rt::put(keys::as_stale, 1.0);
    std::string msg = "Script " + name + ".vesk";
    if (row >= 0) msg += " attached to " + rt::display(rt::nd_get(row, "name"));
    status(msg);
}

void script_save() {
    std::string path = get_text(keys::ed_path);
    if (path.empty()) return;
    std::string body;
    double n = rt::list_len(keys::ed_lines);
    // Each line gets its line feed, the last one included, which matches how script_open splits:
    // lines "a" and "b" are written as "a\nb\n" and read back as two lines.
    for (double i = 0; i < n; i++) body += rt::display(rt::list_get(keys::ed_lines, i)) + "\n";
    // On failure the function returns with ed_dirty still set, so the title keeps its star and the
    // edits stay in the buffer.
    if (!rt::truth(rt::plat_write(rt::text(path), rt::text(body)))) {
        status("Could not write " + path);
        return;
    }
    rt::put(keys::ed_dirty, 0.0);
    status("Saved " + rt::p_base(path));
}

}  // namespace editor
