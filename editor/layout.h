#pragma once
// The editor window's layout, once per frame: side panels, dock and scene view with
// their splitters, or the game in play mode, then the three bars.

namespace editor {

void draw_frame();

}  // namespace editor
