// Until the views are built: the views and animation panels fill their rectangle.
#include "editor/views.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/stubs.h"
#include "rt/core.h"
#include "rt/raster.h"

namespace editor {

void cutscene_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void clip_text_submit(std::string_view) { not_available("Cutscene clips"); }

}  // namespace editor
