#pragma once
// The editor camera (ed_* keys) against the scene camera fields, and the 2-D canvas
// view (c2_* keys).

namespace editor {

void view_store_camera();
void view_restore_camera();
void view_reset_camera();

}  // namespace editor
