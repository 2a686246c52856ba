// Until the importer and the demo generators are built, they report that they are not
// available; a folder that is not one still gets its own message.
#include "editor/import_demos.h"

#include "editor/editor_state.h"
#include "editor/stubs.h"
#include "editor/undo.h"

namespace editor {

void import_game(std::string_view path) {
    if (path.empty() || !is_dir(path)) {
        status("Pick the game's folder");
        return;
    }
    not_available("Import");
}

void demo_open(std::string_view) { not_available("Demo projects"); }
void demo_build(std::string_view) { not_available("Demo projects"); }

}  // namespace editor
