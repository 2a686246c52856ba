#pragma once
// Loading a scene file into a namespace of its own beside the running scene.
#include <string_view>

namespace rt {

// Loads game_path(path) into namespace `prefix` ("h" overlay, "b" backdrop) and then
// selects the running scene "" again, whatever was selected before. True when loaded.
bool load_into_namespace(std::string_view prefix, std::string_view path);

}  // namespace rt
