// Node queries, spawning and removal while a game runs, the respawn and the subtitle.
#include <string_view>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

bool column_is(double row, std::string_view column, std::string_view value) {
    return eq(nd_get(row, column), text(value));
}

// The first row from 0 whose column equals the value; the rows counted are the length
// of that column's list.
double first_row(std::string_view column, const Value& value) {
    // With duplicates the lowest row wins; -1 means no match.
    double count = list_len(nk(column));
    for (double row = 0; row < count; row++)
        if (eq(nd_get(row, column), value)) return row;
    return -1;
}

}  // namespace

// Both the kind and the tag must match; gives -1 without a player, which callers have to check
// before using the row.
double game_player() {
    double count = list_len(nk("id"));
    for (double row = 0; row < count; row++)
        if (column_is(row, "kind", "actor") && column_is(row, "tag", "player")) return row;
    return -1;
}

// Hidden cameras are passed over, so hiding the first one hands the view to the next visible row.
double game_camera_node() {
    double count = list_len(nk("id"));
    for (double row = 0; row < count; row++)
        if (column_is(row, "kind", "camera") && to_num(nd_get(row, "vis")) > 0.5) return row;
    return -1;
}

double game_find(const Value& name) { return first_row("name", name); }
double game_find_tag(const Value& tag) { return first_row("tag", tag); }

// Gives the new node's row, not its id. The row is the list length before the pushes: with 4 nodes
// it is 4.
double game_spawn(const Value& kind, const Value& name, double x, double y, double z) {
    double id = to_num(sc_get("nextid", num(1)));
    sc_set("nextid", num(id + 1));
    double row = list_len(nk("id"));
    // Every column gets exactly one entry, which keeps the lists equally long and one row index
    // valid across them.
    for (const keys::NodeColumn& c : keys::kNodeColumns)
        list_push(nk(c.name), nd_start_value(c, num(id), kind, name, num(0)));
    // Defaults go in before the position, so they cannot overwrite the requested x, y and z.
    nd_apply_defaults(row, kind);
    nd_set(row, "px", num(x));
    nd_set(row, "py", num(y));
    nd_set(row, "pz", num(z));
    return row;
}

Value game_destroy(double row) {
    // Written as a negated range test so that NaN is rejected too.
    if (!(row >= 0 && row < list_len(nk("id")))) return Value::none();
    return num(nd_del_id(to_num(nd_id(row))));
}

void game_respawn(double row) {
    double spawn = -1;
    double count = list_len(nk("id"));
    // There is no early exit, so the last spawn row wins; without one the node goes to the origin.
    for (double r = 0; r < count; r++)
        if (column_is(r, "kind", "spawn")) spawn = r;
    Vec3 w = spawn >= 0 ? nd_world_pos(spawn) : Vec3{0, 0, 0};
    nd_set(row, "px", num(w.x));
    nd_set(row, "py", num(w.y - to_num(nd_get(row, "sy"))));
    nd_set(row, "pz", num(w.z));
    // Without this, a player respawned in mid-fall would keep the old vertical speed.
    put(keys::pl_vy, 0.0);
}

void game_say(const Value& speaker, const Value& line, double seconds) {
    put(keys::game_say_speaker, speaker);
    put(keys::game_say_text, line);
    // The end is a time on the game clock: 4 seconds asked for at game_t 12 gives 16.
    put(keys::game_say_until, get(keys::game_t) + seconds);
}

}  // namespace rt
