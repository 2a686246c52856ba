#include "editor/panels.h"

#include "editor/stubs.h"

namespace editor {

void hierarchy_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void assets_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void inspector_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }

void inspector_text_submit(std::string_view) { not_available("Inspector"); }

}  // namespace editor
