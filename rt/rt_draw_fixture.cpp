/*
 * Builds one 3-D scene in the store and draws either the game pass or the editing pass over it.
 * draw_fixture_build must run first: it creates the nodes and pins the clocks, view switches, font
 * and selection the passes read, and draw_fixture_frame then finds some nodes again by name. The
 * frame sets viewport and camera, adds one box placed from that camera, fills the background and
 * hands over to the scene pass. With the inputs fixed, the two self-tests can sum up a pass as one
 * hash of the window's surface.
 */
#include "rt/rt_draw_fixture.h"

#include <string>

#include "gfx/font.h"
#include "gfx/test_scene.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_cam.h"
#include "rt/rt_draw.h"
#include "rt/rt_midi.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace rt {

namespace {

constexpr double pass_time = 1.25;
constexpr double frame_clock = 2.5;  // "now" of the editing pass: effects animate by it

// Gives the new node's row. `par` is the parent's id, not its row, and the position is then
// relative to that parent; 0 leaves the node at the top level.
double node(const char* kind, const char* name, double x, double y, double z, double par = 0) {
    double row = nd_add(text(kind), text(name), par);
    nd_set(row, "px", num(x));
    nd_set(row, "py", num(y));
    nd_set(row, "pz", num(z));
    return row;
}

// Writes numeric columns only. Text columns such as "txt" need nd_set directly, and options such
// as "shape" or "rainbow" go through nd_ex_set.
void set(double row, std::initializer_list<std::pair<const char*, double>> values) {
    for (const auto& [column, v] : values) nd_set(row, column, num(v));
}

double id_of(double row) { return to_num(nd_id(row)); }

}  // namespace

void draw_fixture_build() {
    sc_new(text("Fixture"), text("3d"));
    sc_set("amb", num(0.3));
    set(node("plane", "Ground", 0, 0, 0), {{"sx", 9}, {"sz", 7}, {"ry", 0.1}});
    set(node("box", "Crate", -4, -0.8, -1), {{"sx", 0.8}, {"sy", 0.8}, {"sz", 0.8}, {"ry", 0.4}, {"rx", 0.2}});
    set(node("sphere", "Ball", -1.5, -1, -2), {{"sx", 1}, {"sy", 1}, {"sz", 1}, {"col", theme::gizmo_z}});
    set(node("cylinder", "Drum", 1, -0.9, -2.5), {{"sx", 0.7}, {"sy", 0.9}, {"sz", 0.7}, {"col", theme::kind_trigger}});
    set(node("cone", "Spire", 3.2, -1.2, -1.5), {{"sx", 0.8}, {"sy", 1.2}, {"sz", 0.8}, {"col", theme::kind_light}});
    set(node("capsule", "Pill", 5.5, -1, -3), {{"sx", 0.5}, {"sy", 1}, {"sz", 0.5}, {"col", theme::kind_spawn}});
    set(node("torus", "Ring", -6, -0.5, -4), {{"sx", 1.2}, {"sy", 0.4}, {"sz", 1.2}, {"col", theme::kind_sound}});
    set(node("trigger", "Zone", 6, -1, 2), {{"sx", 1}, {"sy", 1}, {"sz", 1}, {"ry", 0.6}});
    set(node("model", "Tree", -7, 0, 2), {{"sx", 0.6}, {"sy", 1.5}, {"sz", 0.6}, {"ry", 1}});
    set(node("actor", "Hero", -2.5, -1, 2), {{"sy", 1}, {"ry", -0.7}});
    double ball = node("actor", "Roller", 0, -0.5, 3);
    set(ball, {{"sx", 0.5}, {"sy", 0.5}});
    nd_ex_set(ball, "shape", text("sphere"));
    set(node("light", "Lamp", 2, -4, 0), {{"b", 3}});
    set(node("camera", "Shot", -5, -2.5, 5), {{"ry", 0.8}, {"rx", 0.3}});
    set(node("spawn", "Start", 2.5, 0, 3.5), {{"ry", -1}});
    set(node("audio", "Hum", 4.5, -1, 6), {{"d", 0.5}});
    node("music", "Theme", -3.5, -1, 6.5);
    double midi = node("midi", "Keys", -1, -2.5, 3);
    double text3d = node("text3d", "Sign", -1, -3.5, 0);
    nd_set(text3d, "txt", text("Vesk"));
    set(text3d, {{"a", 1}});
    node("empty", "Pivot", 7.5, -0.5, -1);
    // The effect code reads "c" as the shape: 0 gives cubes, and the 2 of "Orbs" below gives
    // spheres. "a" is the particle count, "b" half the width of the cloud and "sx" the half-size
    // of one particle.
    double cubes = node("swarm", "Cubes", -5, -4, 4);
    set(cubes, {{"c", 0}, {"a", 12}, {"b", 2}, {"sx", 0.15}});
    set(node("swarm", "Stars", 0, -6, 10), {{"a", 80}, {"b", 6}});
    double orbs = node("swarm", "Orbs", 5, -4, 4);
    set(orbs, {{"c", 2}, {"a", 6}, {"b", 1.5}, {"sx", 0.2}});
    // The option has to be the text "1": option_is_one in rt_fx.cpp takes a number for off.
    nd_ex_set(orbs, "rainbow", text("1"));
    set(node("knot", "Loop", 1, -4.5, 8), {{"a", 40}, {"b", 2.5}, {"c", 1}, {"sx", 0.15}});
    // A child of a turned parent, and a shown child of a hidden parent.
    double turned = node("empty", "Turned", -3, -0.5, 5);
    set(turned, {{"ry", 0.9}});
    set(node("box", "Carried", 1.5, -0.3, 0, id_of(turned)), {{"sx", 0.4}, {"sy", 0.3}, {"sz", 0.4}, {"col", theme::kind_swarm}});
    double hidden = node("empty", "Hidden", 4, 0, 5);
    set(hidden, {{"vis", 0}});
    set(node("sphere", "Shown", 0, -0.6, 0, id_of(hidden)), {{"sx", 0.6}, {"sy", 0.6}, {"sz", 0.6}, {"col", theme::kind_2d}});
    node("label", "Flat", 0, 0, 0);

    // Notes of the MIDI roll: some ended, one sounding, some ahead.
    std::string notes(keys::midin_);
    // The note list belongs to one node: its key is the prefix followed by the node's id.
    display(notes, nd_id(midi));
    // The loop below appends, so without the clear a second build would double the notes.
    list_clear(notes);
    // Start, pitch and length, pushed flat as three items per note. At the pass time of 1.25 the
    // first note has ended (0.1 + 0.3 = 0.4), the second sounds until 0.8 + 0.8 = 1.6, and the
    // third starts only at 1.3.
    const double triples[][3] = {{0.1, 60, 0.3}, {0.8, 64, 0.8}, {1.3, 67, 0.5}, {2, 72, 1}, {3.5, 55, 2}, {9, 60, 1}};
    for (const auto& tr : triples)
        for (double v : tr) list_push(notes, num(v));

    put(keys::force_sw, 0.0);
    put(keys::view_gizmos, 1.0);
    put(keys::view_solid, 1.0);
    put(keys::game_t, pass_time);
    put(keys::game_scene_t, pass_time);
    // The clock differs from the scene time, so code that reads the one in place of the other
    // draws a different picture.
    put(keys::now.name, frame_clock);
    // Registered before font_load asks for a path under assets/; keep this order.
    embedded_add_builtin_assets();
    put(keys::font.name, font_load("assets/fonts/Daemon.otf"));
    list_clear(keys::sel_ids);
}

void draw_fixture_frame(FixturePass pass, double w, double h) {
    // Viewport and orbit come first because the box below takes its place and yaw from the camera.
    cam_viewport(0, 0, w, h);
    cam_orbit(0, -1.2, 0, 0.35, 0.42, 13, 2);
    // A box right at the camera's side, reaching behind the eye: its far faces only.
    double row = nd_find_name(text("Close"));
    // Added by the first frame only; later frames find it by name and keep its position, which
    // still fits because the orbit's values are constant.
    if (row < 0) row = node("box", "Close", cam_x() + 3.2, cam_y() + 1.8, cam_z());
    set(row, {{"sx", 0.25}, {"sy", 0.25}, {"sz", 2.6}, {"ry", cam_yaw()}, {"col", theme::muted_text}});
    raster().clip(0, 0, w, h);
    raster().rect(0, 0, w, h, to_num(sc_get("bg", num(0))), 1);
    if (pass == FixturePass::game) {
        list_clear(keys::sel_ids);
        draw_scene_game(pass_time);
    } else {
        // Cleared before the pushes, so drawing the editing pass twice does not list a node twice.
        // The list holds ids, not rows. "Loop" is a knot, so its selection ring in draw_effects is
        // drawn too.
        list_clear(keys::sel_ids);
        list_push(keys::sel_ids, nd_id(nd_find_name(text("Crate"))));
        list_push(keys::sel_ids, nd_id(nd_find_name(text("Loop"))));
        draw_scene_sw(pass_time, true, true);
    }
    raster().unclip();
}

namespace {

// The fixture into the program window, shown, with the window's hash.
void fixture_selftest(FixturePass pass, const char* name) {
    // Without a window the test ends here and prints no line.
    if (!open_window(800, 600)) return;
    WindowCanvas& window = run_context().window;
    draw_fixture_build();
    // The view takes the size the surface really has, which is also the size printed with the
    // hash.
    draw_fixture_frame(pass, double(window.surface.width), double(window.surface.height));
    present();
    console_write(name);
    console_write(" ");
    print_u64(window.surface.width);
    console_write("x");
    print_u64(window.surface.height);
    console_write(" ");
    print_hex64(canvas_hash(window.surface));
    console_write("\n");
}

void draw_game_selftest() { fixture_selftest(FixturePass::game, "draw game"); }
void draw_edit_selftest() { fixture_selftest(FixturePass::edit, "draw edit"); }

}  // namespace

void register_draw_selftests() {
    selftest_register("draw-game", draw_game_selftest);
    selftest_register("draw-edit", draw_edit_selftest);
}

}  // namespace rt
