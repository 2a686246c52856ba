#pragma once
// The Help page: a short guide to the editor, one text page.
#include <span>
#include <string_view>

#include "editor/dlg_help_page.h"

namespace editor {

std::span<const std::string_view> help_lines();
const TextPage& help_page();
void help_dialog();

}  // namespace editor
