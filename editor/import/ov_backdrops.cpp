// The moving 3-D scenes drawn behind the Orvane title and menu screens.
#include <cmath>
#include <string>

#include "editor/import/import_nodes.h"
#include "editor/import/ov_builders.h"
#include "editor/import/ov_makers.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"

using rt::num;
using rt::text;
using rt::Value;

namespace editor {

namespace {

// The row of a starter node, -1 when the new scene has none.
double starter(std::string_view name) { return rt::nd_find_name(text(name)); }

// Deletion goes by node id while the lookup gives a row, hence the step through the id column. A
// starter node that is not there is passed over.
void delete_starter(std::string_view name) {
    double row = starter(name);
    if (row >= 0) rt::nd_del_id(rt::to_num(rt::list_get(rt::nk("id"), row)));
}

// Puts the starter camera level at z -22. Both builders also pass 22 to ov_view, so change the two
// together.
void place_camera() {
    double cam = starter("Camera");
    if (cam >= 0)
        nd_set_each(
            cam, {{"px", num(0)}, {"py", num(0)}, {"pz", num(-22)}, {"rx", num(0)}, {"ry", num(0)}, {"a", num(2.8)}});
}

// The extras are one string of key=value parts split by semicolons, so a caller hands over the
// full set in a single call.
void scene_fields(std::string_view name, double bg, double amb, std::string_view ex) {
    rt::sc_set("name", text(name));
    rt::sc_set("bg", num(bg));
    rt::sc_set("amb", num(amb));
    rt::sc_set("ex", text(ex));
}

}  // namespace

// Reshapes the starter nodes that new_scene made, then adds the scene's own. The folder is needed
// only for the palace piece; the other nodes are made without it.
void ov_build_title_bg(std::string_view folder) {
    new_scene("3d");
    scene_fields("Title backdrop", rt::c_rgb(4, 0, 8), 0.4,
                 "fog=30,72,158,14,60;bgspin=0;bgsway=0.05;bgzd=2.8;shade=2;rim=0.25");
    ov_view(0, 0, 0, 0, 0, 22);
    double ground = starter("Ground");
    if (ground >= 0) {
        nd_set_each(ground,
                    {{"py", num(3)}, {"sx", num(400)}, {"sz", num(400)}, {"col", num(rt::c_rgb(255, 60, 140))}});
        // From here on a lookup of "Ground" no longer finds this node, so later code has to use
        // the row already held or the new name.
        rt::nd_set(ground, "name", text("Ink horizon"));
    }
    double sun = starter("Sun");
    if (sun >= 0)
        nd_set_each(sun, {{"px", num(0)},
                          {"py", num(-4)},
                          {"pz", num(-6)},
                          {"col", num(rt::c_rgb(255, 225, 165))},
                          {"a", num(3)},
                          {"b", num(14)}});
    ov_light(text("Blue rim"), -4, -2.5, 2, num(rt::c_rgb(76, 204, 255)), 1.5, 10);
    place_camera();
    delete_starter("Spawn");
    ov_palace_piece(folder, 0, 1.02, 6, 12, 0.85);
    // The ground was moved to y 3 and negative y is up, so 2.95 puts this thin disc 0.05 above it
    // instead of level with it.
    ov_node(text("cylinder"), text("Moon pool"), 0, 2.95, 6, 9, 0.02, 4, num(rt::c_rgb(120, 70, 150)));
    ov_swarm(text("Wire cubes"), 0, -1, -2, 18, 9, 0, 1.1, 0.12, num(rt::c_rgb(120, 220, 255)), text("rainbow=1"));
    ov_swarm(text("Letters"), 0, -2, 2, 24, 7, 1, 0.12, 0.25, num(rt::c_rgb(255, 240, 200)), text("rainbow=1"));
    ov_swarm(text("Stars"), 0, -20, 30, 160, 60, 1, 0.05, 0.02, num(rt::c_rgb(200, 210, 255)), text(""));
    ov_knot(text("Mandala"), 0, -1, -6, 24, 4.2, 1.7, 0.05, 0.22);
    save_scene(rt::p_join(proj_root(), "scenes/title_bg.vscene"));
}

// The folder parameter is unnamed because nothing here is read from the game: the scene is a knot,
// the starter sun and three moving lights.
void ov_build_menu_bg(std::string_view) {
    new_scene("3d");
    scene_fields("Menu backdrop", rt::c_rgb(2, 2, 9), 0.62, "bgspin=0;bgzd=2.8;rim=0.3");
    ov_view(0, 0, 0, 0, 0, 22);
    delete_starter("Ground");
    delete_starter("Spawn");
    double sun = starter("Sun");
    if (sun >= 0)
        nd_set_each(sun, {{"px", num(0)},
                          {"py", num(-5)},
                          {"pz", num(-13)},
                          {"col", num(rt::c_rgb(255, 235, 209))},
                          {"a", num(1.25)},
                          {"b", num(280)}});
    place_camera();
    double mandala = ov_node(text("knot"), text("Mandala"), 0, 0, 0, 0.3, 0.3, 0.3, Value::none());
    nd_set_each(mandala, {{"a", num(30)}, {"b", num(6)}, {"c", num(2.4)}, {"d", num(0.06)}});
    rt::nd_set(mandala, "ex", text("rainbow=1"));
    for (int i = 0; i < 3; i++) {
        // 2.094 is about a third of a full turn in radians, which spaces the three lights evenly
        // on a circle of radius 6. For i = 1 the light starts near x -3, y 5.2.
        double angle = i * 2.094;
        double row = ov_light(text("Chain light " + rt::display(num(i + 1))), std::cos(angle) * 6, std::sin(angle) * 6,
                              -4, num(rt::c_pal(i * 2)), 1.2, 120);
        // One turn from time 0 to 10 around the same centre and radius that placed the light. The
        // scene length set below is also 10, so the orbit ends with the scene; change both
        // together.
        ov_orbit_keys(row, 0, 0, -4, 6, 0, 0, 10, 1);
    }
    rt::sc_set("len", num(10));
    save_scene(rt::p_join(proj_root(), "scenes/menu_bg.vscene"));
}

}  // namespace editor
