// Shooter-stage objects: ready-made guard, pickup, door, console and exit, placed on
// the camera target rounded to the grid (whatever the snap switch says).
#include <string>

#include "editor/demos/agent_kit.h"
#include "editor/editor_keys.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

using rt::num;
using rt::text;

// The row of the object's selected node, -1 for an unknown kind word.
double build(std::string_view kind, double x, double z) {
    if (kind == modes::tags::guard) {
        // Coordinates follow the convention used across these builders: the ground is y = 0 and up
        // is negative y.
        double row = rt::nd_add(text("actor"), text("Guard"), 0);
        const double v[7] = {x, 0, z, 0, 0.3, 0.9, 0.3};
        const std::string_view c[7] = {"px", "py", "pz", "ry", "sx", "sy", "sz"};
        for (int i = 0; i < 7; i++) rt::nd_set(row, c[i], num(v[i]));
        rt::nd_set(row, "tag", text(modes::tags::guard));
        rt::nd_set(row, "c", num(0));
        rt::nd_set(row, "col", rt::num(modes::gd_colors("soldier")[0]));
        // The extra text is emptied before the two nd_ex_set calls add their entries; emptied
        // afterwards, it would wipe weapon and look.
        rt::nd_set(row, "ex", text(""));
        rt::nd_ex_set(row, "weapon", num(2));
        rt::nd_ex_set(row, "look", text("soldier"));
        return row;
    }
    if (kind == "pickup") {
        // Centre -0.15 with half height 0.15 spans y -0.3 to 0, so the pickup rests on the ground.
        double row = ag_box("Pickup smg", x, -0.15, z, 0.15, 0.15, 0.15, rt::c_rgb(240, 200, 60), "pickup");
        rt::nd_ex_set(row, "item", text("smg"));
        rt::nd_ex_set(row, "amount", num(30));
        return row;
    }
    // The wall is 8 units long and centred on x. With t = 0.5 the opening's centre lies 4 units
    // in, leaving a 3-unit wall piece on either side. The empty lock gives an unlocked door, and
    // the door's row is returned, not a wall's.
    if (kind == modes::tags::door) return ag_wall_door(x - 4, z, x + 4, z, 0.5, 3.2, rt::c_rgb(150, 160, 170), "");
    if (kind == modes::tags::console) {
        double row = ag_box("Alarm console", x, -0.6, z, 0.45, 0.6, 0.3, rt::c_rgb(92, 98, 106), modes::tags::console);
        rt::nd_set(row, "ry", num(0));
        rt::nd_set(row, "ex", text("hp=60"));
        // The body's top is at y -1.2 and the screen spans -1.26 to -1.18, so it sinks slightly
        // into the body. Its row is dropped: the console body is what gets selected.
        ag_box("Alarm console screen", x, -1.22, z, 0.4, 0.04, 0.26, rt::c_rgb(60, 220, 120), "deco");
        return row;
    }
    if (kind == "exit") {
        ag_box("Extraction pad", x, -0.02, z, 1.4, 0.02, 1.4, rt::c_rgb(60, 200, 90), "deco");
        // The trigger shares the pad's centre and its 1.4 size in x and z. The pad is only
        // decoration, so the trigger's row is the one returned.
        double row = rt::nd_add(text("trigger"), text("Extraction"), 0);
        const double v[6] = {x, -1, z, 1.4, 1.5, 1.4};
        const std::string_view c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], num(v[i]));
        rt::nd_set(row, "a", num(0));
        rt::nd_set(row, "txt", text("exit"));
        return row;
    }
    return -1;
}

}  // namespace

void fps_add_node(std::string_view kind) {
    // The checkpoint comes before build, so one undo takes back all the nodes of a multi-part
    // object such as the door.
    undo_push();
    // Only the target's x and z are used; its height is ignored because the objects are built from
    // the ground up.
    double row = build(kind, snap_v(rt::get(keys::ed_tx)), snap_v(rt::get(keys::ed_tz)));
    if (row >= 0) sel_set(rt::nd_id(row));
    status("Added " + std::string(kind) +
           " - its options are in the Inspector's Extra field (weapon=, look=, patrol=, item=, lock=)");
}

}  // namespace editor
