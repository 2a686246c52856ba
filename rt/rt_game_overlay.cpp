// The HUD overlay scene (namespace "h") and the 3-D backdrop's load (namespace "b").
#include "rt/rt_game_overlay.h"

#include <string>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

bool load_into_namespace(std::string_view prefix, std::string_view path) {
    nd_use(prefix);
    bool loaded = sc_load(game_path(path));
    nd_use("");
    return loaded;
}

bool game_push_hud(std::string_view path) {
    bool loaded = load_into_namespace("h", path);
    if (loaded) put(keys::game_hud, text(path));
    return loaded;
}

void game_clear_hud() { put(keys::game_hud, empty_text()); }

}  // namespace rt
