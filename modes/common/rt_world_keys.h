#pragma once
// State keys of the world of solids and effects: the solids list and the three effect
// families (parallel lists, one index per effect). Missing lists read as empty.
#include <string_view>

#include "rt/store.h"

namespace modes::keys {

// Node rows of the scene's solid boxes, ascending.
inline constexpr std::string_view fx_solids = "fx_solids";

// Decals, a ring of at most 64: position (already off the surface), face, kind, size
// and the game time they were made; dc_next is the ring's next slot once it is full.
// The platformer keeps its decorations in the position, kind and size lists.
inline constexpr std::string_view dc_x = "dc_x", dc_y = "dc_y", dc_z = "dc_z";
inline constexpr std::string_view dc_f = "dc_f", dc_k = "dc_k", dc_s = "dc_s", dc_t = "dc_t";
inline constexpr rt::NumKey dc_next{"dc_next", 0};

// Particles, at most 90, oldest first: position, velocity, life left, kind.
inline constexpr std::string_view pt_x = "pt_x", pt_y = "pt_y", pt_z = "pt_z";
inline constexpr std::string_view pt_vx = "pt_vx", pt_vy = "pt_vy", pt_vz = "pt_vz";
inline constexpr std::string_view pt_l = "pt_l", pt_k = "pt_k";

// Flash lights: position, colour number, intensity, reach, life left.
inline constexpr std::string_view fl_x = "fl_x", fl_y = "fl_y", fl_z = "fl_z";
inline constexpr std::string_view fl_c = "fl_c", fl_i = "fl_i", fl_r = "fl_r", fl_l = "fl_l";

// The 22 effect lists in the order fx_reset clears them.
inline constexpr std::string_view fx_lists[] = {
    dc_x, dc_y, dc_z, dc_f, dc_k, dc_s, dc_t,      //
    pt_x, pt_y, pt_z, pt_vx, pt_vy, pt_vz, pt_l, pt_k,  //
    fl_x, fl_y, fl_z, fl_c, fl_i, fl_r, fl_l,
};

}  // namespace modes::keys
