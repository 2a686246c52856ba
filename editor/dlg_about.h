#pragma once
// The About page: what VeskDev is, the engine version with the runtime platform, the
// open project, and one Close button.
#include <string>

namespace editor {

// "Engine: vesk " + version + "   runtime: " + the platform name.
std::string about_version_line();
void about_dialog();

}  // namespace editor
