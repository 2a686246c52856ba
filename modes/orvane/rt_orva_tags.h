#pragma once
// The Orvane mode's node tag, which its row and the demo generator share: the node
// that stands for the level's mesh, which the mode draws itself.
#include <string_view>

namespace modes::tags {

inline constexpr std::string_view level = "level";

}  // namespace modes::tags
