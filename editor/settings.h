#pragma once
// The editor settings file "settings.txt" in the editor's root folder: read once at
// start-up into same-named state keys, written back where the platform writes files.
#include <string>

namespace editor {

std::string settings_path();
void settings_load();
double settings_save();
// The text settings_save writes.
std::string settings_text();

}  // namespace editor
