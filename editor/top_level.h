#pragma once

namespace editor {

// Makes the editor the image's program, which the kernel entry runs once the kernel is
// up: the editor, and the text console whenever the editor is left.
void register_top_level();

}  // namespace editor
