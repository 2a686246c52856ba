// Until the demo generators are built, they report that they are not available.
#include "editor/import_demos.h"

#include "editor/editor_state.h"
#include "editor/stubs.h"
#include "editor/undo.h"

namespace editor {

void demo_open(std::string_view) { not_available("Demo projects"); }
void demo_build(std::string_view) { not_available("Demo projects"); }

}  // namespace editor
