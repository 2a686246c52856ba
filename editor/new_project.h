#pragma once
// New project folders: the runtime sources a project carries, the copy of that runtime
// into a project, and the creation of a project from a template.
#include <string_view>

#include "runtime/value.h"

namespace editor {

runtime::Value runtime_files();
void proj_install_runtime(std::string_view project);
bool proj_create(std::string_view parent, std::string_view name, double tpl, double width, double height);

}  // namespace editor
