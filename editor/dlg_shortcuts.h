#pragma once
// The Shortcuts page: the editor's keys and gestures as "keys|action" rows, one text
// page. The rows are the page's own text, not read from the key tables.
#include <span>
#include <string_view>

#include "editor/dlg_help_page.h"

namespace editor {

std::span<const std::string_view> shortcut_lines();
const TextPage& shortcuts_page();
void shortcuts_dialog();

}  // namespace editor
