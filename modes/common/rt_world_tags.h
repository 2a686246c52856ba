#pragma once
// The node tags the world's rays stop at besides the game's own "solid": a stage's
// doors, its consoles (a wreck once shot to pieces) and glass. The shooter gives them
// their meaning and brings them in through its own tag header.
#include <string_view>

namespace modes::tags {

inline constexpr std::string_view door = "door", console = "console", wreck = "wreck", glass = "glass";

}  // namespace modes::tags
