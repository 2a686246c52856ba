#pragma once
// The platformer's node tags, which its row and the picture-book generators share:
// what a page's nodes become when the page starts.
#include <string_view>

namespace modes::tags {

// Solids the hero stands on (an egg block gives eggs when bumped, a spring throws).
inline constexpr std::string_view ground = "ground", cloud = "cloud", eggblock = "eggblock", spring = "spring";
// What the hero collects and what hunts it.
inline constexpr std::string_view fruit = "fruit", puff = "puff";
// Scenery, drawn by the mode.
inline constexpr std::string_view flower = "flower", tree = "tree", cloudface = "cloudface";

}  // namespace modes::tags
