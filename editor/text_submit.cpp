/*
 * Sends committed prompt text to the code that applies it, chosen by comparing the kind string; an
 * unknown kind changes nothing. Node names and the project title are stored here, the other kinds
 * go to their own handlers.
 */
#include "editor/text_submit.h"

#include "editor/script_files.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/rt_scene.h"
#include "rt/value.h"

namespace editor {

void text_submit(std::string_view kind, std::string_view value) {
    if (kind == "node_rename") {
        double row = sel_index();
        if (row < 0) return;
        // Taken before the write so that undo brings back the old name, and after the row check so
        // that an empty selection adds no checkpoint.
        undo_push();
        rt::nd_set(row, "name", rt::text(value));
    } else if (kind == "clip_text") {
        clip_text_submit(value);
    } else if (kind == "new_script") {
        script_create(value);
    } else if (kind == "proj_title") {
        put_text(keys::proj_title, value);
        // Without a project folder the title is only kept in the state.
        if (!proj_root().empty()) proj_save_or_say();
    } else if (kind == "node_field") {
        inspector_text_submit(value);
    }
}

}  // namespace editor
