// The walkable hub of the Orvane import: a walled court with a doorway and corridor on
// each side, pillars, lanterns, the earlier game's models, the player orb and triggers.
#include <cmath>
#include <string>

#include "editor/import/import_nodes.h"
#include "editor/import/ov_builders.h"
#include "editor/import/ov_makers.h"
#include "editor/import/ov_story.h"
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

// px and pz give the centre of a wall, sx and sz the reach to either side of it. Wall N-left at x
// -148 with sx 108 runs from -256 to -40 and its twin from 40 to 256, which leaves an 80 wide
// doorway. The corridor walls at x -41 and 41 stand just outside that gap, and their z of -608
// with 352 starts them at the court wall, -256, and ends them at -960.
struct WallSpec {
    const char* name;
    double px, pz, sx, sz;
};

// Two halves per court wall leave the doorway open; the corridors run outward from it.
constexpr WallSpec kWalls[] = {
    {"Wall N-left", -148, -256, 108, 2},   {"Wall N-right", 148, -256, 108, 2},
    {"Wall S-left", -148, 256, 108, 2},    {"Wall S-right", 148, 256, 108, 2},
    {"Wall W-near", -256, -148, 2, 108},   {"Wall W-far", -256, 148, 2, 108},
    {"Wall E-near", 256, -148, 2, 108},    {"Wall E-far", 256, 148, 2, 108},
    {"North corridor W", -41, -608, 1, 352}, {"North corridor E", 41, -608, 1, 352},
    {"South corridor W", -41, 608, 1, 352},  {"South corridor E", 41, 608, 1, 352},
    {"West corridor N", -608, -41, 352, 1},  {"West corridor S", -608, 41, 352, 1},
    {"East corridor N", 608, -41, 352, 1},   {"East corridor S", 608, 41, 352, 1},
};
// Smaller y is higher up. The walls span -84 - 87 = -171 to -84 + 87 = 3, which are the heights of
// the ceiling and the ground in ov_build_hub, so these numbers have to move together.
constexpr double kWallY = -84, kWallHeight = 87;

std::string numbered(std::string_view name, int n) { return std::string(name) + rt::display(num(n)); }

// Triggers fire once (a 1) or on every entry (a 0).
void fill_trigger(double row, double pz, double sx, double sz, double once, std::string_view action) {
    // px is not set here: the wing loop sets it on the row itself, and the two triggers on the
    // centre line keep the value of a new row.
    nd_set_each(row, {{"py", num(0)},
                      {"pz", num(pz)},
                      {"sx", num(sx)},
                      {"sy", num(6)},
                      {"sz", num(sz)},
                      {"a", num(once)},
                      {"txt", text(action)}});
}

// One trigger inside each doorway, all the same size, none turned.
struct Wing {
    const char* name;
    double x, z;
};
// The triggers sit 6 inside the court walls, which stand at 256 on each side.
constexpr Wing kWings[] = {{"North wing", 0, -250}, {"South wing", 0, 250}, {"West wing", -250, 0}, {"East wing", 250, 0}};

}  // namespace

double ov_wall(const Value& name, double px, double py, double pz, double sx, double sy, double sz, const Value& col) {
    // The sizes follow the same rule as kWalls: each is the reach from the centre, not the full
    // width.
    double row = rt::nd_add(text("box"), name, 0);
    nd_set_each(row, {{"px", num(px)},
                      {"py", num(py)},
                      {"pz", num(pz)},
                      {"sx", num(sx)},
                      {"sy", num(sy)},
                      {"sz", num(sz)},
                      {"col", col},
                      {"tag", text("solid")}});
    return row;
}

// Works on the open scene throughout: new_scene replaces it, the makers append to it and
// save_scene writes it at the end. The project must therefore already be the current one, since
// the file goes under proj_root().
void ov_build_hub(std::string_view folder) {
    new_scene("3d");
    rt::sc_set("name", text("Hub Cathedral"));
    rt::sc_set("bg", num(rt::c_rgb(4, 5, 14)));
    rt::sc_set("floor", num(3));
    rt::sc_set("amb", num(0.3));
    rt::sc_set("ex", text("fog=8,10,30,160,900"));
    // An empty name means no track was found, and the scene is then left without a music entry.
    std::string music = ov_music_file(folder, "Orvane");
    if (!music.empty()) rt::sc_set("music", text(music));

    // Ground, Camera and Sun are looked up by name and adjusted instead of added. A negative row
    // means there is no such node, and its settings are skipped.
    double ground = rt::nd_find_name(text("Ground"));
    if (ground >= 0)
        nd_set_each(ground,
                    {{"py", num(3)}, {"sx", num(1000)}, {"sz", num(1000)}, {"col", num(rt::c_rgb(12, 16, 46))}});
    double ceiling = ov_node(text("plane"), text("Ceiling"), 0, -171, 0, 300, 0.02, 300, num(rt::c_rgb(8, 10, 30)));
    // Clears the tag, so the ceiling keeps none that a new plane may start with.
    rt::nd_set(ceiling, "tag", text(""));

    Value stone = num(rt::c_rgb(28, 34, 82));
    for (const WallSpec& w : kWalls) ov_wall(text(w.name), w.px, kWallY, w.pz, w.sx, kWallHeight, w.sz, stone);
    Value pillar = num(rt::c_rgb(40, 30, 70));
    for (int i = 0; i < 8; i++) {
        // 0.7854 is an eighth of a turn and 0.3927 half of that, so no pillar stands on the lines
        // between opposite doorways. The first is at about x 111, z 46; with its reach of 14 it
        // stays some 32 away from the centre line.
        double angle = 0.7854 * i + 0.3927;
        ov_wall(text(numbered("Pillar ", i + 1)), 120 * std::cos(angle), kWallY, 120 * std::sin(angle), 14,
                kWallHeight, 14, pillar);
    }

    ov_model(folder, "king", text("King"), -14, 3, 60, 9, 3.1416, Value::none());
    ov_model(folder, "queen", text("Queen"), 14, 3, 60, 9, 3.1416, Value::none());
    double temple = ov_model(folder, "palace_temple", text("Temple"), 0, 3, 200, 60, 3.1416, Value::none());
    rt::nd_set(temple, "ex", text("hue=0.3;gain=1.0"));
    ov_knot(text("Court mandala"), 0, -30, 60, 30, 18, 7, 0.04, 1);
    ov_swarm(text("Dust"), 0, -40, 0, 200, 200, 1, 0.25, 0.1, num(rt::c_rgb(120, 140, 220)), text(""));

    double orb = rt::nd_add(text("actor"), text("Orb"), 0);
    // The orb rests on the ground: its centre at 2.1 plus its size of 0.9 gives the ground height
    // of 3.
    nd_set_each(orb, {{"px", num(0)},
                      {"py", num(2.1)},
                      {"pz", num(-40)},
                      {"sx", num(0.9)},
                      {"sy", num(0.9)},
                      {"sz", num(0.9)},
                      {"d", num(16)},
                      {"col", num(rt::c_rgb(235, 240, 255))},
                      {"scr", text("player")},
                      {"ex", text("shape=sphere")}});
    // The starter spawn at the origin stays; the player starts at this one by the orb.
    double spawn = rt::nd_add(text("spawn"), text("Spawn"), 0);
    nd_set_each(spawn, {{"py", num(3)}, {"pz", num(-40)}});

    // The camera refers to the player by node name, so the text "Orb" must stay equal to the name
    // given to the actor above.
    double camera = rt::nd_find_name(text("Camera"));
    if (camera >= 0)
        nd_set_each(camera, {{"b", num(2)}, {"txt", text("Orb")}, {"d", num(22)}, {"rx", num(0.32)}});
    double sun = rt::nd_find_name(text("Sun"));
    if (sun >= 0)
        nd_set_each(sun, {{"py", num(-80)}, {"b", num(600)}, {"a", num(3)}, {"col", num(rt::c_rgb(200, 210, 255))}});
    for (int i = 0; i < 8; i++) {
        // Without the pillars' offset the lanterns fall in the gaps between them, on a smaller
        // ring: the first at x 70, z 0, the second at about x 49.5, z 49.5.
        double angle = 0.7854 * i;
        ov_light(text(numbered("Lantern ", i + 1)), 70 * std::cos(angle), -12, 70 * std::sin(angle),
                 num(rt::c_pal(i)), 2, 90);
    }

    for (const Wing& w : kWings) {
        std::string name = w.name;
        double row = rt::nd_add(text("trigger"), text(name), 0);
        rt::nd_set(row, "px", num(w.x));
        // The 0 makes the message appear on every entry, not just the first.
        fill_trigger(row, w.z, 40, 12, 0,
                     "say:" + name + " - the levels beyond are generated by the original game (proc_gen_level.vesk)");
    }
    // The player starts at z -40 and this trigger lies at z 40, so the cutscene waits until the
    // court has been crossed, and the 1 keeps it from playing again on the way back.
    fill_trigger(rt::nd_add(text("trigger"), text("Court"), 0), 40, 24, 8, 1, "cutscene:scenes/chapter1.vscene");
    fill_trigger(rt::nd_add(text("trigger"), text("Back to the menu"), 0), -240, 40, 6, 0,
                 "say:Esc returns to the menu");
    save_scene(rt::p_join(proj_root(), "scenes/hub.vscene"));
}

}  // namespace editor
