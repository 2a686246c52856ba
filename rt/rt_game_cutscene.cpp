// What a playing cutscene hands to the game: its fired events and its end.
#include <string>
#include <string_view>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

bool switch_to(std::string_view path, bool scene_music) {
    return scene_music ? game_goto_with_music(path) : game_goto(path);
}

}  // namespace

void game_cut_event(std::string_view ev, std::string_view arg) {
    if (ev == "scene" && !arg.empty()) {
        game_goto(std::string(arg));
    } else if (ev == "call") {
        game_scripts_call(text("trigger"), 0, text(arg));
    } else if (ev == "end") {
        game_cutscene_done();
    } else if (ev == "wait") {
        put(keys::game_wait, 1.0);
    }
}

// The scene's own next wins, and the recorded return scene is then left in place here, so a chain
// of cutscenes can still come back to where it began. With neither, the game quits.
void game_cutscene_done(bool scene_music) {
    std::string next = display(sc_get("next", empty_text()));
    std::string ret = display(get_value(keys::game_cut_return));
    if (!next.empty()) {
        switch_to(next, scene_music);
    } else if (!ret.empty()) {
        // Emptied before the switch so the return is used once; ret already holds a copy of the
        // path.
        put(keys::game_cut_return, empty_text());
        switch_to(ret, scene_music);
    } else {
        put(keys::game_quit, 1.0);
    }
}

}  // namespace rt
