#pragma once
// State keys of the HUD and the defaults they are read with.
#include <string_view>

#include "rt/store.h"

namespace rt::keys {

// The selected button's id; the menu keys' request to activate it; the id of the
// button activated last.
inline constexpr NumKey menu_sel{"menu_sel", 0};
inline constexpr NumKey hud_key_fire{"hud_key_fire", 0};
inline constexpr NumKey hud_action_node{"hud_action_node", 0};

// Caches: "img:" + path holds an image handle or -1, "fnt:" + name a font handle.
inline constexpr std::string_view hud_img_prefix = "img:";
inline constexpr std::string_view hud_font_prefix = "fnt:";
inline constexpr TextKey app_root{"app_root"};  // read with "."

// Game variables and game strings bound by tags and "{$name}" fields.
inline constexpr std::string_view game_var_prefix = "gv_";
inline constexpr std::string_view game_str_prefix = "gs_";
// The play time a finished level shows; the shooter and the platformer both write it.
inline constexpr TextKey gs_time{"gs_time"};

}  // namespace rt::keys
