#pragma once
// The Scripting Reference page: how scripts attach, their hooks, the node columns and
// the runtime calls of an exported game, one text page.
#include <span>
#include <string_view>

#include "editor/dlg_help_page.h"

namespace editor {

std::span<const std::string_view> scripting_lines();
const TextPage& scripting_page();
void scripting_dialog();

}  // namespace editor
