#pragma once
// Replacing or storing the edited scene as a whole: opening a scene file, saving it,
// and making a new unsaved scene with its starter content.
#include <string_view>

namespace editor {

bool open_scene(std::string_view path);
bool save_scene(std::string_view path);
void new_scene(std::string_view kind);

// The starter content of new_scene for a kind, added to the current scene.
void add_starter_content(std::string_view kind);

}  // namespace editor
