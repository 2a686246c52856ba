// Stage end: the run's results for the next scene, the high score kept in the store and
// in "hiscore.txt", the mode taken down and the switch to the next scene.
#include <string>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/plat_os.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

constexpr std::string_view kVictoryScene = "scenes/victory.vscene", kGameOverScene = "scenes/gameover.vscene";
constexpr std::string_view kNewHigh = "NEW HIGH SCORE!";

Value num_text(double v) { return rt::text(rt::display(rt::num(v))); }

// Post effects off and the mouse let go: the scene left was the one that took them.
void release_stage() {
    rt::plat_post(0, 0, 0, 0, 0);
    rt::plat_release_mouse();
}

void write_results() {
    rt::put(keys::gs_score, num_text(rt::get(keys::bk_score)));
    rt::put(keys::gs_stage, num_text(rt::get(keys::bk_stage)));
}

}  // namespace

void bk_save_hi() {
    double score = rt::get(keys::bk_score);
    double hi = rt::max(rt::get(keys::bk_hi), score);
    rt::put(keys::bk_hi, hi);
    rt::put(keys::gs_hi, num_text(hi));
    rt::put(keys::gs_newhi, rt::text(score >= hi && hi > 0 ? kNewHigh : ""));
    rt::plat_write(rt::text(rt::game_path(keys::hiscore_file)), num_text(hi));
}

void bk_quit_run() {
    write_results();
    bk_save_hi();
    rt::put(keys::bk_run, 0);
    brick_leave();
    release_stage();
    bk_sfx("gameover", 0.9, 1);
    rt::game_goto(kGameOverScene);
}

void bk_next_stage() {
    std::string next = rt::display(rt::sc_ex("next", rt::text("")));
    write_results();
    bk_save_hi();
    if (brick_on()) {
        release_stage();
        rt::plat_pfx_clear();
    }
    rt::put(keys::bk_on, 0);
    if (next.empty()) {
        rt::put(keys::bk_run, 0);
        next = kVictoryScene;
    }
    rt::game_goto_with_music(next);
}

void bk_game_over() {
    write_results();
    bk_save_hi();
    rt::put(keys::bk_run, 0);
    if (brick_on()) {
        release_stage();
        rt::plat_pfx_clear();
    }
    rt::put(keys::bk_on, 0);
    rt::game_goto(kGameOverScene);
}

}  // namespace modes
