// Property writes with auto key, and keying or unkeying the selection at the playhead.
#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// In timeline seconds, compared strictly, on either side of the playhead.
constexpr double kDelKey = 0.02;     // "tl.delkey" is looser: a click near the key hits it
constexpr std::string_view kKeyed[9] = {"px", "py", "pz", "rx", "ry", "rz", "sx", "sy", "sz"};

bool auto_keyed(std::string_view column) {
    for (std::string_view c : keys::kAnimColumns)
        if (c == column) return true;
    return false;
}

// A 2-D node is keyed on these four columns only; z and the rotations are left out.
bool keyed_in_2d(std::string_view c) { return c == "px" || c == "py" || c == "sx" || c == "sy"; }

// Rounds to hundredths with halves going away from zero, by mirroring negatives: -1.236 gives
// -1.24. It serves the status text only; keys keep the exact playhead time.
double round2(double t) {
    double v = t * 100;
    v = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return v / 100;
}

}  // namespace

// Writes the node first, then, with auto key on and an animated column, a key of the same value at
// the playhead. It does not call undo_push, so a caller that wants an undo step takes the
// checkpoint before calling.
void set_prop(double row, std::string_view column, const Value& value) {
    rt::nd_set(row, column, value);
    if (rt::get(keys::autokey) > 0.5 && auto_keyed(column))
        rt::key_add(rt::to_num(rt::nd_id(row)), column, rt::get(keys::tl_t), rt::to_num(value), text("cubic_in_out"));
    mark_dirty();
}

void key_selected() {
    Value ids = sel_ids();
    double n = rt::length(ids);
    if (n == 0) {
        // Returning here, before undo_push, keeps an empty selection from leaving a checkpoint
        // that changes nothing.
        status("Select a node to key");
        return;
    }
    undo_push();
    double t = rt::get(keys::tl_t);
    for (const Value& id : list_items(ids)) {
        double row = rt::nd_find(id);
        // An id that no longer finds a node is passed over.
        if (row < 0) continue;
        bool flat = rt::nd_is_2d(rt::nd_get(row, "kind"));
        for (std::string_view c : kKeyed) {
            // A 2-D node therefore gets 4 keys and any other node 9, each holding the value stored
            // in the node now.
            if (flat && !keyed_in_2d(c)) continue;
            rt::key_add(rt::to_num(id), c, t, rt::to_num(rt::nd_get(row, c)), text("cubic_in_out"));
        }
    }
    status("Keyed " + rt::display(num(n)) + " node(s) at " + rt::display(num(round2(t))) + " s");
}

void delkey_selected() {
    Value ids = sel_ids();
    double t = rt::get(keys::tl_t), removed = 0;
    for (const Value& id : list_items(ids)) {
        // Runs from the last key down, so that deleting key i does not disturb the indexes still
        // to be visited.
        for (double i = rt::key_count() - 1; i >= 0; i--) {
            // The column is not compared, so keys of all the node's columns near the playhead go
            // together: at t = 1, a key at 1.015 is removed and one at 1.03 stays.
            if (rt::eq_exact(rt::key_get(i, "node"), id) && std::fabs(rt::to_num(rt::key_get(i, "t")) - t) < kDelKey) {
                rt::key_del(i);
                removed++;
            }
        }
    }
    // The scene is marked changed only if a key really went.
    if (removed > 0) mark_dirty();
    status("Removed " + rt::display(num(removed)) + " key(s)");
}

}  // namespace editor
