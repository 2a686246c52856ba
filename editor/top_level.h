#pragma once

namespace editor {

// The image's program, which the image's start runs after the start-up list: the
// editor, and the text console whenever the editor is left. A test boot
// ("vesk.selftests") goes to the console instead and returns when it is left.
void top_level();

}  // namespace editor
