#pragma once
// The node selection: a list of node ids under "sel_ids", main selection first. Ids,
// not rows, so the selection survives adds, deletes and reorders.
#include "runtime/value.h"

namespace editor {

runtime::Value sel_main();  // the number 0 when nothing is selected
double sel_count();
bool sel_has(const runtime::Value& id);
void sel_set(const runtime::Value& id);
void sel_add(const runtime::Value& id);
void sel_toggle(const runtime::Value& id);
// A press on a node in a view or the hierarchy: Ctrl toggles it, otherwise it becomes the
// selection unless it is already part of it (so a drag moves the whole selection).
void sel_press(const runtime::Value& id, bool ctrl);
void sel_clear();
runtime::Value sel_ids();  // a copy of the list
void sel_prune();
double sel_index();  // row of the main selected node, -1 when none

}  // namespace editor
