#include "editor/panels.h"

#include "editor/stubs.h"

namespace editor {

// hierarchy_panel: editor/hier_panel.cpp; assets_panel: editor/assets_panel.cpp.
void inspector_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }

void inspector_text_submit(std::string_view) { not_available("Inspector"); }

}  // namespace editor
