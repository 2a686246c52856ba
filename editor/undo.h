#pragma once
// Undo and redo by whole-scene snapshots (the scene text format), the unsaved-changes
// flag and the status line.
#include <string_view>

namespace editor {

// Most snapshots `undo` and `redo` hold together.
inline constexpr double kUndoLimit = 60;

void undo_push();
double undo_do();
double redo_do();
void mark_dirty();
void status(std::string_view message);

// Empties both histories (a scene was opened or made).
void undo_forget();

}  // namespace editor
