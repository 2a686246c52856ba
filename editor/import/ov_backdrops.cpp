// The moving 3-D scenes drawn behind the Orvane title and menu screens.
#include <cmath>
#include <string>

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

void delete_starter(std::string_view name) {
    double row = starter(name);
    if (row >= 0) rt::nd_del_id(rt::to_num(rt::list_get(rt::nk("id"), row)));
}

void set_nums(double row, std::initializer_list<std::pair<std::string_view, double>> columns) {
    for (auto [c, v] : columns) rt::nd_set(row, c, num(v));
}

void place_camera() {
    double cam = starter("Camera");
    if (cam >= 0) set_nums(cam, {{"px", 0}, {"py", 0}, {"pz", -22}, {"rx", 0}, {"ry", 0}, {"a", 2.8}});
}

void scene_fields(std::string_view name, double bg, double amb, std::string_view ex) {
    rt::sc_set("name", text(name));
    rt::sc_set("bg", num(bg));
    rt::sc_set("amb", num(amb));
    rt::sc_set("ex", text(ex));
}

}  // namespace

void ov_build_title_bg(std::string_view folder) {
    new_scene("3d");
    scene_fields("Title backdrop", rt::c_rgb(4, 0, 8), 0.4,
                 "fog=30,72,158,14,60;bgspin=0;bgsway=0.05;bgzd=2.8;shade=2;rim=0.25");
    ov_view(0, 0, 0, 0, 0, 22);
    double ground = starter("Ground");
    if (ground >= 0) {
        set_nums(ground, {{"py", 3}, {"sx", 400}, {"sz", 400}, {"col", rt::c_rgb(255, 60, 140)}});
        rt::nd_set(ground, "name", text("Ink horizon"));
    }
    double sun = starter("Sun");
    if (sun >= 0)
        set_nums(sun, {{"px", 0}, {"py", -4}, {"pz", -6}, {"col", rt::c_rgb(255, 225, 165)}, {"a", 3}, {"b", 14}});
    ov_light(text("Blue rim"), -4, -2.5, 2, num(rt::c_rgb(76, 204, 255)), 1.5, 10);
    place_camera();
    delete_starter("Spawn");
    ov_palace_piece(folder, 0, 1.02, 6, 12, 0.85);
    ov_node(text("cylinder"), text("Moon pool"), 0, 2.95, 6, 9, 0.02, 4, num(rt::c_rgb(120, 70, 150)));
    ov_swarm(text("Wire cubes"), 0, -1, -2, 18, 9, 0, 1.1, 0.12, num(rt::c_rgb(120, 220, 255)), text("rainbow=1"));
    ov_swarm(text("Letters"), 0, -2, 2, 24, 7, 1, 0.12, 0.25, num(rt::c_rgb(255, 240, 200)), text("rainbow=1"));
    ov_swarm(text("Stars"), 0, -20, 30, 160, 60, 1, 0.05, 0.02, num(rt::c_rgb(200, 210, 255)), text(""));
    ov_knot(text("Mandala"), 0, -1, -6, 24, 4.2, 1.7, 0.05, 0.22);
    save_scene(rt::p_join(proj_root(), "scenes/title_bg.vscene"));
}

void ov_build_menu_bg(std::string_view) {
    new_scene("3d");
    scene_fields("Menu backdrop", rt::c_rgb(2, 2, 9), 0.62, "bgspin=0;bgzd=2.8;rim=0.3");
    ov_view(0, 0, 0, 0, 0, 22);
    delete_starter("Ground");
    delete_starter("Spawn");
    double sun = starter("Sun");
    if (sun >= 0)
        set_nums(sun,
                 {{"px", 0}, {"py", -5}, {"pz", -13}, {"col", rt::c_rgb(255, 235, 209)}, {"a", 1.25}, {"b", 280}});
    place_camera();
    double mandala = ov_node(text("knot"), text("Mandala"), 0, 0, 0, 0.3, 0.3, 0.3, Value::none());
    set_nums(mandala, {{"a", 30}, {"b", 6}, {"c", 2.4}, {"d", 0.06}});
    rt::nd_set(mandala, "ex", text("rainbow=1"));
    for (int i = 0; i < 3; i++) {
        double angle = i * 2.094;
        double row = ov_light(text("Chain light " + rt::display(num(i + 1))), std::cos(angle) * 6,
                              std::sin(angle) * 6, -4, num(rt::c_pal(i * 2)), 1.2, 120);
        ov_orbit_keys(row, 0, 0, -4, 6, 0, 0, 10, 1);
    }
    rt::sc_set("len", num(10));
    save_scene(rt::p_join(proj_root(), "scenes/menu_bg.vscene"));
}

}  // namespace editor
