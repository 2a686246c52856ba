#pragma once
#include <string_view>

namespace editor {

// True, with the status said, when making the project `name` in `projects` would write
// over the game folder itself (a game kept in the projects folder).
bool import_would_overwrite(std::string_view folder, std::string_view projects, std::string_view name);

}  // namespace editor
