#pragma once
#include <string_view>

namespace editor {

// Gives the open cutscene the look of its chapter (by story scene id; other ids are
// left alone). king and queen are the rows of the cast; len the scene's length.
void ov_decorate(std::string_view dir, std::string_view id, double king, double queen, double len);

}  // namespace editor
