#pragma once
// The Scene Settings dialog: the open scene's fields, each written into the scene (and
// the scene marked changed) in the frame it changes. No undo checkpoint is taken.
namespace editor {

void scene_settings_dialog();

}  // namespace editor
