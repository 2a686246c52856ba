#pragma once
// The breakout mode's node tags, which its row and the stage generators share: the
// mode builds its bricks and places its paddle from the nodes so tagged, and draws them.
#include <string_view>

namespace modes::tags {

inline constexpr std::string_view brick = "brick", paddle = "paddle";

}  // namespace modes::tags
