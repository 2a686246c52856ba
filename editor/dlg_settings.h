#pragma once
// The Settings dialog: four switches and four fields, each written to its key in the
// frame it changes; Close saves the settings file.
namespace editor {

void settings_dialog();

}  // namespace editor
