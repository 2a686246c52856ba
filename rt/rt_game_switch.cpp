// Scene switching with the back stack.
#include <string>
#include <string_view>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

constexpr double kStackMax = 16;

// The scene left is pushed unless it is the one asked for (same text) or a back
// navigation is under way; the oldest entries go beyond 16.
void push_scene_left(std::string_view path) {
    Value cur = get_value(keys::game_scene);
    std::string cur_text = display(cur);
    if (cur_text.empty() || cur_text == path || get(keys::game_nav_back) >= 0.5) return;
    list_push(keys::game_stack, cur);
    while (list_len(keys::game_stack) > kStackMax) list_del(keys::game_stack, 0);
}

bool switch_to(std::string_view path, bool scene_music) {
    std::string file = game_path(path);
    nd_use("");
    if (!sc_load(file)) {
        put(keys::game_msg, text("Scene not found: " + std::string(path)));
        return false;
    }
    push_scene_left(path);
    put(keys::game_nav_back, 0.0);
    put(keys::game_scene, text(path));
    if (scene_music)
        game_scene_enter_with_music();
    else
        game_scene_enter();
    return true;
}

}  // namespace

bool game_goto(std::string_view path) { return switch_to(path, false); }
bool game_goto_with_music(std::string_view path) { return switch_to(path, true); }

bool game_play_cutscene(std::string_view path) {
    put(keys::game_cut_return, get_value(keys::game_scene));
    return game_goto(path);
}

}  // namespace rt
