#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"

namespace runtime {

std::string resolve_path(std::string_view path);

std::string fs_home();
std::string fs_cwd();
std::string fs_join(std::string_view a, std::string_view b);
std::string fs_parent(std::string_view path);

// The current run context's folder: a program's, none outside a program.
void fs_set_current_folder(std::optional<std::string> folder);
const std::optional<std::string>& fs_current_folder();

}  // namespace runtime
