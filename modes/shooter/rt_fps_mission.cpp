// Mission start and stop: the whole record written at the start, the flag cleared
// at the stop.
#include "modes/common/rt_nodes.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

// Brings the scene and the store into the state a mission starts from, and switches the mode off
// again. fps_enter resets effects and guards, writes the record, then reads the scene's nodes for
// the player's heading, the doors and the consoles, and finally loads the objectives and captures
// the pointer. fps_on ties the two functions together: fps_leave uses it to tell whether the
// pointer has to be released.
void fps_enter() {
    rt::put(keys::fps_on, 1);
    fx_reset();
    fx_solids_build();
    gd_reset();
    rt::put(keys::fp_hp, 100);
    rt::put(keys::fp_armor, 0);
    for (double i = 1; i <= 4; i++) {
        rt::put(keys::indexed(keys::fp_own, i), 0);
        rt::put(keys::indexed(keys::fp_mag, i), 0);
        rt::put(keys::indexed(keys::fp_res, i), 0);
    }
    // Must follow the clearing loop: fps_give fills the magazine first only for a weapon not yet
    // owned, and would otherwise add all 28 rounds to the reserve.
    fps_give(1, 28);
    // The rest of the record, in its order.
    const struct {
        rt::NumKey key;
        double v;
    } start[] = {
        {keys::fp_w, 1},        {keys::fp_cd, 0},        {keys::fp_reload, 0}, {keys::fp_kick, 0},
        {keys::fp_flash, 0},    {keys::fp_punch, 0},     {keys::fp_hurt_t, 0}, {keys::fp_show_t, 0},
        {keys::fp_dead, 0},     {keys::fp_dead_t, 0},    {keys::fp_paused, 0},
    };
    for (const auto& s : start) rt::put(s.key, s.v);
    rt::put(keys::fp_msg, rt::empty_text());
    const struct {
        rt::NumKey key;
        double v;
    } counters[] = {
        {keys::fp_msg_t, 0}, {keys::fp_switch_t, 2}, {keys::fp_shots, 0}, {keys::fp_hits, 0}, {keys::fp_kills, 0},
        {keys::fp_heads, 0}, {keys::fp_cons, 0},     {keys::fp_bob, 0},   {keys::fp_trig_was, 0},
    };
    for (const auto& s : counters) rt::put(s.key, s.v);
    rt::put(keys::fp_start, rt::get(rt::keys::game_t));
    rt::put(keys::fp_intro_t, 4);
    rt::list_clear(keys::fp_items);
    rt::list_clear(keys::fp_objdone);

    double n = rt::nd_count();
    double player = -1;
    // Stops at the first actor tagged as player; without one the view starts at yaw 0.
    for (double r = 0; r < n && player < 0; r++)
        if (ncol_is(r, "kind", "actor") && ncol_is(r, "tag", "player")) player = r;
    rt::put(keys::fp_yaw, player >= 0 ? ncol(player, "ry") : 0);
    rt::put(keys::fp_pitch, 0);

    for (double r = 0; r < node_rows(); r++) {
        if (ncol_is(r, "tag", tags::door)) {
            // The height at this moment is taken as the closed position, from which fps_doors
            // works out every later height, so it must be stored before a door moves.
            rt::put(keys::indexed(keys::door_y, r), ncol(r, "py"));
            rt::put(keys::indexed(keys::door_o, r), 0);
        }
        if (ncol_is(r, "tag", tags::console))
            rt::put(keys::indexed(keys::con_hp, r), rt::to_number(rt::nd_ex(r, "hp", rt::text("60"))));
    }
    fps_obj_load();
    rt::plat_capture_mouse();
}

void fps_leave() {
    // A mission that ends with the pointer captured would leave it captured for the
    // result scene's buttons.
    if (fps_on()) rt::plat_release_mouse();
    // Cleared only after the test above has read it; a repeated call finds the mode off and leaves
    // the pointer alone.
    rt::put(keys::fps_on, 0);
}

}  // namespace modes
