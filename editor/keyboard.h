#pragma once
// The editor's global keyboard shortcuts, run once per unblocked frame.

namespace editor {

void keyboard();

}  // namespace editor
