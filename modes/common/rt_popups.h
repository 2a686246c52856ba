#pragma once
// Score popups: texts that rise from where something happened and fade out. Each mode
// keeps them as parallel lists with its own position lists beside the shared ones.
#include <span>
#include <string_view>

namespace modes {

namespace keys {
// Position (x, and the mode's own second axis), age in seconds, text and colour.
inline constexpr std::string_view pp_x = "pp_x", pp_t = "pp_t", pp_txt = "pp_txt", pp_c = "pp_c";
}  // namespace keys

// Adds dt to every popup's age, newest first, and deletes the index from every list
// of the family once the age passes life.
void age_popups(double dt, double life, std::span<const std::string_view> family);

}  // namespace modes
