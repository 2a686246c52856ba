#pragma once
// The shooter's node tags, which its row and the stage generators share: its guards,
// and the world's doors, consoles, wrecks and glass.
#include <string_view>

#include "modes/common/rt_world_tags.h"

namespace modes::tags {

// Only an actor tagged exactly this is a guard.
inline constexpr std::string_view guard = "guard";

}  // namespace modes::tags
