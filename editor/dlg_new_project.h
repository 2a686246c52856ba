#pragma once
// The New Project dialog: name, parent folder (through the folder picker), template
// and game window size, kept in np_* keys for "project.create", which Create runs.
#include <string_view>

namespace editor {

// The help line under the form.
inline constexpr std::string_view kNewProjectHelp =
    "Creates <folder>/<name>/ with veskdev.toml, Vesk.toml, scenes/, scripts/, assets/ and the runtime (rt/) so "
    "`vesk run main.vesk` and `vesk build .` work from day one.";

void newproject_dialog();

}  // namespace editor
