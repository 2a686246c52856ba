#pragma once
// State keys of the shooter mode's player record that the world and the guards share,
// with the defaults they are read with.
#include "rt/store.h"

namespace modes::keys {

// Position on the ground plane and horizontal speed after the last frame's movement.
inline constexpr rt::NumKey fp_x{"fp_x", 0}, fp_z{"fp_z", 0}, fp_speed{"fp_speed", 0};
inline constexpr rt::NumKey fp_hp{"fp_hp", 100}, fp_armor{"fp_armor", 0};
// Dead above 0.5; seconds since death.
inline constexpr rt::NumKey fp_dead{"fp_dead", 0}, fp_dead_t{"fp_dead_t", 0};
// Seconds left of the HUD's red flash and of its health and armour gauges.
inline constexpr rt::NumKey fp_hurt_t{"fp_hurt_t", 0}, fp_show_t{"fp_show_t", 0};
// Guards killed, and killed by a head hit, in the mission.
inline constexpr rt::NumKey fp_kills{"fp_kills", 0}, fp_heads{"fp_heads", 0};
// The game variable "difficulty" (0, 1 or 2 from the menus).
inline constexpr rt::NumKey gv_difficulty{"gv_difficulty", 0};

}  // namespace modes::keys
