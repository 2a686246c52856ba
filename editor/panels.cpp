#include "editor/panels.h"

namespace editor {

// hierarchy_panel: editor/hier_panel.cpp; assets_panel: editor/assets_panel.cpp.
// inspector_panel: editor/inspector_panel.cpp; inspector_text_submit: editor/prop_fields.cpp.

}  // namespace editor
