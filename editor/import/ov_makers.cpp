/*
 * Appends nodes and keyframes to whatever scene is open, writing their columns through the rt
 * store. The node makers build on ov_node, which adds the row and fills in place, scale and
 * colour; the specific makers then set what their kind needs and hand back the row. That row is
 * what the key makers take, and they turn it into the node's id before adding keys. ov_view stands
 * apart: it touches no node, only camera settings. Nothing here opens or saves a scene, so callers
 * must do both.
 */
#include "editor/import/ov_makers.h"

#include <cmath>
#include <string>

#include "editor/editor_keys.h"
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

constexpr double kTau = 6.2831853;

void set_place(double row, double px, double py, double pz) {
    rt::nd_set(row, "px", num(px));
    rt::nd_set(row, "py", num(py));
    rt::nd_set(row, "pz", num(pz));
}

void set_scale(double row, double sx, double sy, double sz) {
    rt::nd_set(row, "sx", num(sx));
    rt::nd_set(row, "sy", num(sy));
    rt::nd_set(row, "sz", num(sz));
}

void set_abcd(double row, double a, double b, double c, double d) {
    rt::nd_set(row, "a", num(a));
    rt::nd_set(row, "b", num(b));
    rt::nd_set(row, "c", num(c));
    rt::nd_set(row, "d", num(d));
}

// Keyframes are filed under the node's id, not its row, so each key maker converts first.
double row_id(double row) { return rt::to_num(rt::list_get(rt::nk("id"), row)); }

// A key at (about) the same time is updated rather than doubled.
void add_key(double id, std::string_view prop, double t, double v) { rt::key_add(id, prop, t, v, text("linear")); }

}  // namespace

double ov_node(const Value& kind, const Value& name, double px, double py, double pz, double sx, double sy, double sz,
               const Value& col) {
    double row = rt::nd_add(kind, name, 0);
    set_place(row, px, py, pz);
    set_scale(row, sx, sy, sz);
    rt::nd_set(row, "col", col);
    return row;
}

double ov_model(std::string_view folder, std::string_view mesh, const Value& name, double px, double py, double pz,
                double scale, double ry, const Value& col) {
    double row = ov_node(text("model"), name, px, py, pz, scale, scale, scale, col);
    // The path points into the imported folder; the mesh is not copied by this call. For "king" it
    // ends in game/king.vmesh.
    rt::nd_set(row, "src", text(rt::p_join(folder, "game/" + std::string(mesh) + ".vmesh")));
    rt::nd_set(row, "ry", num(ry));
    return row;
}

double ov_swarm(const Value& name, double px, double py, double pz, double a, double b, double c, double scale, double d,
                const Value& col, const Value& ex) {
    double row = ov_node(text("swarm"), name, px, py, pz, scale, scale, scale, col);
    // Mind the argument order: here the scale comes before d, while ov_knot takes d before the
    // scale. Swapping them still compiles, as all are doubles.
    set_abcd(row, a, b, c, d);
    rt::nd_set(row, "ex", ex);
    return row;
}

double ov_knot(const Value& name, double px, double py, double pz, double a, double b, double c, double d,
               double scale) {
    double row = ov_node(text("knot"), name, px, py, pz, scale, scale, scale, Value::none());
    set_abcd(row, a, b, c, d);
    rt::nd_set(row, "ex", text("rainbow=1"));
    return row;
}

double ov_light(const Value& name, double px, double py, double pz, const Value& col, double a, double b) {
    double row = ov_node(text("light"), name, px, py, pz, 1, 1, 1, col);
    rt::nd_set(row, "a", num(a));
    rt::nd_set(row, "b", num(b));
    return row;
}

void ov_palace_piece(std::string_view folder, double px, double py, double pz, double scale, double hue) {
    for (int i = 0; i < 5; i++) {
        std::string n = rt::display(num(i));
        // The pieces share one place and scale, so they line up as one model. Their colours are
        // palette entries 3 to 7.
        double row = ov_model(folder, "palace_p" + n, text("Palace " + n), px, py, pz, scale, 3.1416,
                              num(rt::c_pal(i + 3)));
        // With hue 0 or less, ex is left untouched.
        if (hue > 0) rt::nd_set(row, "ex", text("hue=" + rt::display(rt::fmt2(hue)) + ";gain=1.1"));
    }
}

void ov_orbit_keys(double row, double cx, double cy, double cz, double radius, double bob, double t0, double t1,
                   double turns) {
    double id = row_id(row), span = t1 - t0;
    // Seventeen keys make sixteen equal steps, both ends included. With one turn from t 0 to 32, i
    // = 4 gives t 8 and a quarter circle: px is cx and pz is cz + radius. The count is fixed, so
    // more turns mean fewer keys per circle and a more angular path, as the keys are joined by
    // straight lines.
    for (int i = 0; i <= 16; i++) {
        double f = i / 16.0, t = t0 + span * f, angle = f * kTau * turns;
        add_key(id, "px", t, cx + std::cos(angle) * radius);
        add_key(id, "pz", t, cz + std::sin(angle) * radius);
        // The doubled angle gives two full bobs per circle. Without a bob no py key is added, cy
        // goes unused and the node keeps its own height.
        if (bob > 0) add_key(id, "py", t, cy + std::sin(2 * angle) * bob);
    }
}

double ov_spin_keys(double row, double t_end, double turns) {
    double id = row_id(row);
    // The key at 0 fixes the start, so the linear turn has an even speed up to t_end.
    add_key(id, "ry", 0, 0);
    return rt::key_add(id, "ry", t_end, turns * kTau, text("linear"));
}

void ov_view(double x, double y, double z, double yaw, double pitch, double dist) {
    rt::sc_set("camx", num(x));
    rt::sc_set("camy", num(y));
    rt::sc_set("camz", num(z));
    rt::sc_set("camyaw", num(yaw));
    rt::sc_set("campitch", num(pitch));
    rt::sc_set("camzd", num(dist));
    // The scene fields above and these editor keys must get the same values; a change to one set
    // needs the other.
    rt::put(keys::ed_tx.name, x);
    rt::put(keys::ed_ty.name, y);
    rt::put(keys::ed_tz.name, z);
    rt::put(keys::ed_yaw.name, yaw);
    rt::put(keys::ed_pitch.name, pitch);
    rt::put(keys::ed_dist.name, dist);
}

}  // namespace editor
