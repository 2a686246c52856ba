/*
 * Puts a message in the status for a feature that cannot act yet, and paints the plain rectangle a
 * panel will occupy.
 */
#include "editor/stubs.h"

#include <string>

#include "editor/layout_constants.h"
#include "editor/undo.h"
#include "rt/core.h"

namespace editor {

void not_available(std::string_view feature) { status(std::string(feature) + ": not available yet"); }

void fill_panel(double x, double y, double w, double h) { rt::g_rect(x, y, w, h, layout::kPanelColour); }

}  // namespace editor
