#pragma once
// The node selection: a list of node ids under "sel_ids", main selection first. Ids,
// not rows, so the selection survives adds, deletes and reorders.
#include "runtime/value.h"

namespace editor {

Value sel_main();  // the number 0 when nothing is selected
double sel_count();
bool sel_has(const Value& id);
void sel_set(const Value& id);
void sel_add(const Value& id);
void sel_toggle(const Value& id);
void sel_clear();
Value sel_ids();  // a copy of the list
void sel_prune();
double sel_index();  // row of the main selected node, -1 when none

}  // namespace editor
