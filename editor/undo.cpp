#include "editor/undo.h"

#include <string>

#include "editor/editor_keys.h"
#include "editor/selection.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

// Moves the newest snapshot of `from` into the scene, the scene onto `to`.
double step(std::string_view from, std::string_view to, std::string_view done, std::string_view none) {
    double n = rt::list_len(from);
    if (n < 0.5) {
        status(none);
        return 0;
    }
    rt::list_push(to, rt::text(rt::sc_serialize()));
    Value path = rt::sc_get("path", rt::text(""));
    std::string snapshot = rt::display(rt::list_get(from, n - 1));
    rt::sc_parse(snapshot);
    rt::sc_set("path", path);
    rt::list_del(from, n - 1);
    sel_prune();
    mark_dirty();
    status(done);
    return 0;
}

}  // namespace

void undo_push() {
    rt::list_push(keys::undo, rt::text(rt::sc_serialize()));
    while (rt::list_len(keys::undo) > kUndoLimit) rt::list_del(keys::undo, 0);
    rt::list_clear(keys::redo);
    mark_dirty();
}

double undo_do() { return step(keys::undo, keys::redo, "Undo", "Nothing to undo"); }

double redo_do() { return step(keys::redo, keys::undo, "Redo", "Nothing to redo"); }

void mark_dirty() { rt::put(keys::dirty, 1.0); }

void status(std::string_view message) { rt::put(keys::status, rt::text(message)); }

void undo_forget() {
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
}

}  // namespace editor
