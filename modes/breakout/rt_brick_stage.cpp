// Stage start and stop: the scene's bricks, paddle and options become the stage
// record; the run carries on or starts afresh; stars are scattered behind the arena.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/breakout/rt_brick_tags.h"
#include "modes/common/rt_lists.h"
#include "modes/common/rt_nodes.h"
#include "modes/common/rt_world.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::push;
using rt::num;
using rt::text;

// Builds the state of a stage when the mode is entered. brick_enter empties the object lists, then
// the helpers load sounds, settle the run, read the high score and options, and turn tagged nodes
// into brick lists and a paddle position. Score and lives belong to the run and carry over between
// stages, while bricks, timers and the ball are made anew. The clearing must come first, because
// build_bricks only appends.
void load_sounds() {
    // Samples load once. Without audio the loaded flag stays unset, so the next stage start tries
    // again.
    if (rt::get(keys::bk_sfx_loaded) > 0.5 || !rt::truth(rt::plat_has_audio())) return;
    Value names = bk_sfx_names();
    for (const Value& name : rt::list_items(names)) {
        std::string n = rt::display(name);
        // The handle is stored under prefix plus name, the same key bk_sfx looks up when it plays
        // the sound.
        rt::put(lists::JoinedKey(keys::bk_sfx_prefix, n), rt::plat_sample_load(rt::game_path("assets/sfx/" + n + ".wav")));
    }
    rt::put(keys::bk_sfx_loaded, 1);
}

// A run already going keeps its score and lives; they are reset only when no run is marked or the
// game asks for a new one.
void start_run() {
    if (rt::to_num(rt::game_var("newrun")) > 0.5) {
        rt::put(keys::bk_run, 0);
        // The request is cleared once taken, or later stages would wipe the score again.
        rt::put(keys::gv_newrun, 0);
    }
    if (rt::get(keys::bk_run) >= 0.5) return;
    rt::put(keys::bk_run, 1);
    rt::put(keys::bk_score, 0);
    rt::put(keys::bk_lives, 3);
    rt::put(keys::bk_next_life, 25000);
}

// The file's number; where the file could not be written (always on the image) the
// held high score of the same project stays when it is larger.
void read_high_score() {
    std::string root = rt::display(rt::game_root());
    std::string path = root.empty() ? std::string(keys::hiscore_file) : rt::p_join(root, keys::hiscore_file);
    double stored = rt::to_number(rt::plat_read(path));
    // A held score counts only for the same project root. With 5000 held and 3000 in the file, the
    // same root gives 5000 and another root 3000.
    bool same_root = rt::has(keys::bk_hi_root.name) && rt::display(rt::get_value(keys::bk_hi_root)) == root;
    rt::put(keys::bk_hi, same_root ? rt::max(rt::get(keys::bk_hi), stored) : stored);
    rt::put(keys::bk_hi_root, rt::text(root));
}

void read_options() {
    Value field = rt::nums_parse(rt::display(rt::sc_ex("field", text("-7.2,7.2,19.2"))));
    rt::put(keys::bk_xmin, rt::to_num(rt::nums_get(field, 0, num(-7.2))));
    rt::put(keys::bk_xmax, rt::to_num(rt::nums_get(field, 1, num(7.2))));
    rt::put(keys::bk_zmax, rt::to_num(rt::nums_get(field, 2, num(19.2))));
    rt::put(keys::bk_stage, rt::to_number(rt::sc_ex("stage", text("1"))));
    // The title falls back to the scene's name, then to empty text.
    rt::put(keys::bk_title, rt::sc_ex("title", rt::sc_get("name", text(""))));
    rt::put(keys::bk_base_speed, rt::to_number(rt::sc_ex("speed", text("10"))));
    bk_beats_load(rt::sc_ex("beats", text("")));
    // beat_pulses keeps the last music position here; a newly loaded beat table starts from 0.
    rt::put(keys::bk_last_pos, 0);
}

// The value of the first "t=" entry of the node's options, "normal" without one.
std::string kind_name(double row, std::vector<std::string_view>& entries) {
    std::string options = rt::display(rt::nd_get(row, "ex"));
    // The entries are views into the local options text, so they must not be read after the
    // return; the result is a copy. The caller passes the vector in only to reuse its storage.
    rt::split_bytes(options, ';', entries);
    for (std::string_view e : entries)
        if (rt::kv_key(e) == "t") return rt::kv_val(e);
    return "normal";
}

void build_bricks() {
    std::string tag_key = rt::nk("tag");
    Value letters = bk_pu_letters();
    std::vector<std::string_view> entries;
    const Value brick_tag = text(tags::brick);
    for (double r = 0; r < rt::nd_count(); r++) {
        if (!rt::eq(rt::list_get(tag_key, r), brick_tag)) continue;
        double t = bk_type_code(kind_name(r, entries));
        // Without an hp option a tough brick (code 1) takes 3 hits and the other kinds start with
        // 1.
        double hp = rt::to_number(rt::nd_ex(r, "hp", text(t == 1 ? "3" : "1")));
        auto col = [r](std::string_view c) { return ncol(r, c); };
        // Each brick makes exactly one push to every list below, so one index names the same brick
        // in all of them. A push left out or made twice would shift all later bricks.
        push(keys::bk_x, col("px"));
        push(keys::bk_x0, col("px"));
        push(keys::bk_z, col("pz"));
        push(keys::bk_hw, col("sx"));
        push(keys::bk_hd, col("sz"));
        push(keys::bk_hh, col("sy"));
        push(keys::bk_hp, hp);
        push(keys::bk_hp0, hp);
        push(keys::bk_t, t);
        rt::list_push(keys::bk_c, rt::nd_get(r, "col"));
        push(keys::bk_alive, 1);
        push(keys::bk_fl, 0);
        push(keys::bk_die, 0);
        Value drop = rt::nd_ex(r, "drop", text(""));
        // No drop is -1; otherwise it is the letter's place in bk_pu_letters, whose order matches
        // bk_pu_names, so "L" gives 2, LASER.
        push(keys::bk_drop, rt::display(drop).empty() ? -1 : rt::l_index(letters, drop));
        push(keys::bk_slide, rt::to_number(rt::nd_ex(r, "slide", text("0"))));
        push(keys::bk_row, rt::to_number(rt::nd_ex(r, "row", text("0"))));
    }
}

// The first node tagged as a paddle gives only the depth, 0.6 if there is none; the paddle starts
// at x 0 whatever the node says.
void place_paddle() {
    std::string tag_key = rt::nk("tag");
    double pz = 0.6;
    const Value paddle_tag = text(tags::paddle);
    for (double r = 0; r < rt::list_len(tag_key); r++) {
        if (!rt::eq(rt::list_get(tag_key, r), paddle_tag)) continue;
        pz = ncol(r, "pz");
        break;
    }
    rt::put(keys::bk_pz, pz);
    rt::put(keys::bk_px, 0);
    rt::put(keys::bk_pvx, 0);
    // This is the normal half width that paddle_width eases toward, so the paddle does not grow or
    // shrink at the start.
    rt::put(keys::bk_pw, 1.3);
}

}  // namespace

void brick_enter() {
    for (std::string_view list : keys::bk_object_lists) rt::list_clear(list);
    rt::put(keys::bk_on, 1);
    load_sounds();
    rt::plat_pfx_max(4000);
    fx_reset();
    start_run();
    read_high_score();
    read_options();
    build_bricks();
    place_paddle();
    // Left as they were, effects, the combo or a pause from the stage before would run on into
    // this one.
    for (rt::NumKey k : {keys::bk_t_expand, keys::bk_t_laser, keys::bk_t_slow, keys::bk_t_fire, keys::bk_t_catch,
                         keys::bk_t_shrink, keys::bk_barrier, keys::bk_combo, keys::bk_shake, keys::bk_flash,
                         keys::bk_pk, keys::bk_ps, keys::bk_pb, keys::bk_cool, keys::bk_msg_t, keys::bk_paused})
        rt::put(k, 0);
    // Must follow read_options, which sets the base speed from the scene.
    rt::put(keys::bk_speed, rt::get(keys::bk_base_speed));
    bk_new_ball_on_paddle();
    rt::put(keys::bk_state, text(keys::state_intro));
    rt::put(keys::bk_state_t, 0);
    bk_stars_fill();
    rt::plat_post(1, 1, 1.3, rt::c_rgb(10, 8, 24), 0.45);
    rt::plat_capture_mouse();
}

// Only the flag drops. The run's score and lives stay for the next brick_enter, while brick_update
// returns at once and brick_deco_native may draw again.
void brick_leave() { rt::put(keys::bk_on, 0); }

}  // namespace modes
