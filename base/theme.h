#pragma once
#include <array>
#include <cstdint>

namespace base {

// Colours and lists that several layers show, written once.

// The bar at the top of the splash, the console and the setup form (0xRRGGBB).
inline constexpr uint32_t kTitleBarColour = 0x6C3AFF;

// The folders of a home, in the order listings and os_home_folders give them.
inline constexpr std::array<const char*, 8> kHomeFolders{"Documents", "Photos",   "Music",    "Videos",
                                                         "Graphics",  "3D Models", "Programs", "Scripts"};

}  // namespace base
