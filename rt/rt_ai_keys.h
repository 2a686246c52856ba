#pragma once
// State keys of the actor behaviours: each prefix is followed by the node's id as
// num_str writes it, with no scene prefix.
#include <string_view>

namespace rt::keys {

inline constexpr std::string_view ai_patrol_index = "ai_pt_";  // point walked to
inline constexpr std::string_view ai_wander_target = "ai_wt_";  // [x, z]
inline constexpr std::string_view ai_wander_next = "ai_wn_";    // game time of the next pick
inline constexpr std::string_view ai_home = "ai_home_";          // [x, z]
inline constexpr std::string_view ai_bt = "ai_bt_";              // behaviour-tree handle

}  // namespace rt::keys
