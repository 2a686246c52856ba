#pragma once
// The frame every dialog draws first: the editor dimmed behind a window centred 20 px
// above the middle, its title bar and the close box, which closes on the press.
#include <string_view>

namespace editor {

// Draws the window and publishes its content area in wx, wy, ww and wh.
void win_begin(std::string_view title, double width, double height);

}  // namespace editor
