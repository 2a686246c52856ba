/*
 * Keeps the selected node ids in one stored list whose first entry is the main selection. Adding
 * skips ids already there, so no id appears twice by way of these functions. Callers that need a
 * row go through sel_index, which looks the id up afresh.
 */
#include "editor/selection.h"
#include "editor/editor_keys.h"

#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {
constexpr std::string_view kSel = keys::sel_ids;
}

Value sel_main() { return sel_count() < 0.5 ? rt::num(0) : rt::list_get(kSel, 0); }

double sel_count() { return rt::list_len(kSel); }

bool sel_has(const Value& id) {
    double n = sel_count();
    for (double i = 0; i < n; i++)
        if (rt::eq(rt::list_get(kSel, i), id)) return true;
    return false;
}

void sel_set(const Value& id) {
    rt::list_clear(kSel);
    // Ids of 0 and below are not selectable, so setting one just clears the selection.
    if (rt::to_num(id) > 0) rt::list_push(kSel, id);
}

void sel_add(const Value& id) {
    if (rt::to_num(id) > 0 && !sel_has(id)) rt::list_push(kSel, id);
}

void sel_toggle(const Value& id) {
    double n = sel_count();
    for (double i = 0; i < n; i++) {
        if (rt::eq(rt::list_get(kSel, i), id)) {
            // When the main id is removed, the next one in the list takes its place.
            rt::list_del(kSel, i);
            return;
        }
    }
    sel_add(id);
}

void sel_press(const Value& id, bool ctrl) {
    if (ctrl) sel_toggle(id);
    else if (!sel_has(id)) sel_set(id);
}

void sel_clear() { rt::list_clear(kSel); }

Value sel_ids() {
    Value out = list_new();
    double n = sel_count();
    for (double i = 0; i < n; i++) out = list_append(out, rt::list_get(kSel, i));
    return out;
}

void sel_prune() {
    // Runs backwards, since a delete shifts only the entries after it, which were already checked.
    for (double i = sel_count() - 1; i >= 0; i--)
        if (rt::nd_find(rt::list_get(kSel, i)) < 0) rt::list_del(kSel, i);
}

double sel_index() {
    Value id = sel_main();
    if (rt::to_num(id) <= 0) return -1;
    return rt::nd_find(id);
}

}  // namespace editor
