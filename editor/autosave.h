#pragma once
// Autosave: a copy of a dirty scene in the project's ".autosave" folder at the chosen
// interval, where the platform writes files.

namespace editor {

double autosave_tick();

}  // namespace editor
