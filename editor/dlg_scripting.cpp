/*
 * Holds the Scripting Reference as static text and describes its page to text_page, which does the
 * scrolling and drawing. The rows are plain strings: a leading '#' makes a heading, and two
 * leading spaces mark code, which code_or_prose draws smaller. scripting_dialog draws one frame of
 * the page, and the accessors expose the same lines and page description without drawing anything.
 */
#include "editor/dlg_scripting.h"

#include "rt/core.h"
#include "rt/theme.h"

namespace editor {

namespace {

// The runs of spaces are part of the texts: the page aligns nothing itself.
constexpr std::string_view kLines[] = {
    "#HOW SCRIPTS ATTACH",
    "Put a file in scripts/, e.g. scripts/enemy.vesk, and type `enemy` in a node's Script field.",
    "Build (or Play) generates main.vesk, which `use`s every script and routes the hooks below.",
    "Hooks are plain functions named <script>_<hook>; define only the ones you need.",
    "The node index `i` is the row in the scene; read / write it with nd_get(i, col) / nd_set(i, col, v).",
    "",
    "#HOOKS",
    "  fn enemy_ready(i)                 # once, after the scene loads",
    "  fn enemy_update(i, dt)            # every frame",
    "  fn enemy_draw(i)                  # extra drawing after the node (3D: world; 2D: canvas)",
    "  fn enemy_input(i, key)            # a key was pressed this frame (names like key_pressed)",
    "  fn enemy_trigger(i, other)        # a trigger node fired with this script attached",
    "  fn enemy_net(i, msg)              # a network message arrived (co-op)",
    "  fn enemy_hit(i, other)            # the player actor overlapped this node",
    "",
    "#NODE COLUMNS",
    "px py pz   position        rx ry rz   rotation (radians)      sx sy sz   size / scale",
    "col        packed colour   src        file path               vis lock   1 / 0",
    "tag scr    tag, script     a b c d    kind-specific numbers   txt        text",
    "",
    "#RUNTIME API (rt_game.vesk)",
    "  game_goto(path)                  # switch scene (relative to the project)",
    "  game_push_hud(path)              # draw a 2D scene on top",
    "  game_play_cutscene(path)         # run a cutscene then come back",
    "  game_player()                    # index of the player actor (or -1)",
    "  game_find(name) / game_find_tag(tag)",
    "  game_spawn(kind, name, x, y, z)  # new node at runtime",
    "  game_destroy(i)",
    "  game_var(k) / game_set(k, v)     # shared game variables (score, flags)",
    "  game_sound(path, x, y, z) / game_music(path) / game_sfx(freq, dur)",
    "  game_say(speaker, text, seconds) # subtitle line",
    "  game_time() / game_dt()",
    "  game_key(name) / game_axis_x() / game_axis_y()  # keyboard + gamepad",
    "  cam_set(x,y,z,yaw,pitch,zd) / cam_orbit(...) / cam_look_at(...)",
    "",
    "#AI",
    "  ai_seek(i, tx, tz, speed, dt)    # move a node toward a point",
    "  ai_patrol(i, points_list, speed, dt)",
    "  ai_dist(i, j)                    # distance between two nodes",
    "  plat_bt_build(src) / plat_bt_set / plat_bt_tick   # behaviour trees (desktop)",
    "",
    "#NETWORKING (desktop)",
    "  net_host_game(port) / net_join_game(ip, port)",
    "  net_send_state() every frame sends the player transform; net_poll() applies the peer's",
    "",
    "#MIDI & MUSIC (desktop)",
    "  A midi node loads its .mid; game_midi_notes(i) -> [time, pitch, dur, ...]",
    "  game_on_beat(i, t) is true on a note onset at time t (rhythm games).",
};

// Code lines (two leading spaces) a size smaller than prose.
void code_or_prose(double x, double y, std::string_view text) {
    // Just the first two characters decide the size: "  game_destroy(i)" is drawn at 11 and "Put a
    // file in scripts/" at 12. The node column rows start without spaces, so they count as prose.
    // Both sizes share the page's 17 px row height. The fit width of 656 from wx + 16 ends at wx +
    // 672, 12 px before the clip edge at wx + 684.
    rt::g_text_fit(x, y, 656, text.starts_with("  ") ? 11 : 12, rt::theme::text, text);
}

// The values follow TextPage's field order. The 48 rows give 48 * 17 + 20 = 836 px of content, so
// the 440 px area scrolls by up to 396. The scroll key must differ from those of the other text
// pages, or they would share one offset; the bar and button ids are separate as well.
constexpr TextPage kPage{"Scripting Reference", 700, 520, kLines, 17, "scr_scroll", "scr_sb", 684, 440, "ctl",
                         "scr_ok", 456, code_or_prose};

}  // namespace

// The span views the static table, so it stays valid for the life of the program.
std::span<const std::string_view> scripting_lines() { return kLines; }
// A reference to the same constant that scripting_dialog draws, so sizes worked out from it match
// the screen.
const TextPage& scripting_page() { return kPage; }
void scripting_dialog() { text_page(kPage); }

}  // namespace editor
