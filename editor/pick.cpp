// Picking through the 3-D viewport: the floor hit, the node under a screen point, click
// selection and the move tool's drag over the node's height plane.
#include "editor/pick.h"

#include <cmath>
#include <optional>
#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

namespace editor {

namespace {

using rt::kind_is;

// A node whose projected position lies this near the pointer is kept against later rows.
constexpr double kNearPick = 14;
// Smallest pick radius in pixels, so that small or distant nodes can still be clicked.
constexpr double kMinRadius = 10;
constexpr double kMarkerSize = 0.6;  // world size of the kinds drawn as markers

bool marker_kind(const rt::Value& kind) {
    for (std::string_view k : {"light", "camera", "spawn", "audio", "music", "midi", "empty"})
        if (kind_is(kind, k)) return true;
    return false;
}

double col(double row, std::string_view c) { return rt::to_num(rt::nd_get(row, c)); }

// Hidden and locked nodes cannot be picked, by position or as planes.
bool pickable(double row) { return col(row, "vis") > 0.5 && col(row, "lock") < 0.5; }

std::optional<rt::Vec3> ray_at_height(double mx, double my, double h) {
    return rt::cam_ray_plane_y(rt::cam_ray(mx, my), h);
}

// Holding Ctrl suspends snapping during a drag. view3d_hit does not use this and looks at snap_on
// alone.
bool snapping() { return rt::get(keys::snap_on) > 0.5 && !rt::u_ctrl(); }

// Compares the pointer with the projected position of each node, not with its shape. The pick
// radius is the node's largest scale turned into pixels: size 2 with vp_f 800 at depth 10 gives
// 160. Among the nodes in reach the one nearest on screen wins, whatever its depth.
double pick_by_position(double mx, double my, double t, double n) {
    rt::CamView cam = rt::CamView::read();
    double best = 999999, pick = -1;
    for (double row = 0; row < n; row++) {
        rt::Value kind = rt::nd_get(row, "kind");
        if (!pickable(row) || rt::nd_is_2d(kind) || kind_is(kind, "plane")) continue;
        rt::Vec3 p = rt::nd_world_pos_t(row, t);
        rt::Vec3 q = cam.project(p.x, p.y, p.z);
        if (!rt::cam_visible(q.z)) continue;
        double size = marker_kind(kind) ? kMarkerSize : rt::max(col(row, "sx"), rt::max(col(row, "sy"), col(row, "sz")));
        // The lower bound keeps the division below finite for nodes almost at the camera.
        double depth = rt::max(0.05, q.z + cam.cam_zd);
        double radius = rt::max(kMinRadius, size * cam.vp_f / depth);
        double d = std::sqrt((q.x - mx) * (q.x - mx) + (q.y - my) * (q.y - my));
        if (d < radius && d < best) {
            pick = row;
            // A distance of 12 is stored as -988. No later distance can be lower than that, so a
            // row at distance 3 further down does not replace this one.
            best = d < kNearPick ? d - 1000 : d;
        }
    }
    return pick;
}

// Planes by their surface, axis-aligned and unturned; the last one hit wins.
double pick_plane(double mx, double my, double t, double n) {
    rt::Ray ray = rt::cam_ray(mx, my);
    double pick = -1;
    for (double row = 0; row < n; row++) {
        if (!kind_is(rt::nd_get(row, "kind"), "plane") || !pickable(row)) continue;
        rt::Vec3 p = rt::nd_world_pos_t(row, t);
        std::optional<rt::Vec3> hit = rt::cam_ray_plane_y(ray, p.y);
        // The scales act as half extents: a plane at x = 0 with sx = 5 is hit from -5 to 5.
        if (hit && std::fabs(hit->x - p.x) <= col(row, "sx") && std::fabs(hit->z - p.z) <= col(row, "sz"))
            pick = row;
    }
    return pick;
}

void start_drag(double row, const rt::Value& id, double t) {
    rt::u_set_active(keys::id_move);
    undo_push();
    rt::Vec3 p = rt::nd_world_pos_t(row, t);
    rt::put(keys::v3_drag_y, p.y);
    std::optional<rt::Vec3> hit = ray_at_height(rt::u_mx(), rt::u_my(), p.y);
    if (hit) {
        rt::put(keys::v3_ox, hit->x - p.x);
        rt::put(keys::v3_oz, hit->z - p.z);
    } else {
        // The pointer ray misses the node's height plane, so there is no offset to drag by and the
        // drag is called off.
        rt::u_set_active("");
    }
    rt::put(keys::v3_drag_id, id);
}

void press(double t) {
    double row = view3d_pick(rt::u_mx(), rt::u_my(), t);
    bool ctrl = rt::u_ctrl();
    if (row < 0) {
        if (!ctrl) sel_clear();
        return;
    }
    // The drag remembers the id rather than the row, and looks the row up again on each call.
    rt::Value id = rt::nd_id(row);
    sel_press(id, ctrl);
    if (rt::u_double()) do_action("view.focus");
    if (get_text(keys::tool, "move") == "move" && !ctrl) start_drag(row, id, t);
}

void drag() {
    // A node that has gone gives a negative row, which ends the drag just as releasing the button
    // does.
    double row = rt::nd_find(rt::get_value(keys::v3_drag_id, rt::num(0)));
    if (row < 0 || !rt::u_down()) {
        rt::u_set_active("");
        return;
    }
    double h = rt::get(keys::v3_drag_y);
    std::optional<rt::Vec3> hit = ray_at_height(rt::u_mx(), rt::u_my(), h);
    // A ray that misses the plane leaves the node where it is, and the drag goes on with the next
    // call.
    if (!hit) return;
    double x = hit->x - rt::get(keys::v3_ox), z = hit->z - rt::get(keys::v3_oz);
    // Snapping works on world coordinates and so comes before the conversion into the parent's
    // space.
    if (snapping()) x = snap_v(x), z = snap_v(z);
    double par = col(row, "par");
    if (par > 0) {
        rt::Vec3 l = rt::nd_local_from_world(par, x, h, z);
        x = l.x, z = l.z;
    }
    set_prop(row, "px", rt::num(x));
    set_prop(row, "pz", rt::num(z));
}

}  // namespace

bool view3d_near(double ax, double ay, double bx, double by) {
    return std::fabs(ax - bx) < 10 && std::fabs(ay - by) < 10;
}

// On a miss hit_x, hit_y and hit_z keep their old values, so readers have to check hit_ok first.
// With a grid step of 0.5 an x of 1.3 becomes 3 steps, or 1.5; a step of 0 or less turns the
// rounding off and avoids a division by zero.
bool view3d_hit(double mx, double my) {
    double h = rt::to_num(rt::sc_get("floor", rt::num(0)));
    std::optional<rt::Vec3> hit = ray_at_height(mx, my, h);
    if (!hit) {
        rt::put(keys::hit_ok, 0);
        return false;
    }
    double x = hit->x, z = hit->z, g = rt::get(keys::grid_step);
    if (rt::get(keys::snap_on) > 0.5 && g > 0) {
        x = runtime::rt_round(x / g) * g;
        z = runtime::rt_round(z / g) * g;
    }
    rt::put(keys::hit_ok, 1);
    rt::put(keys::hit_x, x);
    rt::put(keys::hit_y, h);
    rt::put(keys::hit_z, z);
    return true;
}

double view3d_pick(double mx, double my, double t) {
    double n = rt::nd_count();
    double row = pick_by_position(mx, my, t, n);
    // Planes are tried last, so a ground plane does not take the click from a node standing on it.
    return row >= 0 ? row : pick_plane(mx, my, t, n);
}

void view3d_pick_input(double, double, double, double, double t) {
    // A press counts while gz_hover is empty and no widget is active, so a click meant for either
    // does not change the selection.
    if (rt::u_pressed() && rt::display(rt::get_value(keys::gz_hover)).empty() && rt::display(rt::u_active()).empty())
        press(t);
    // Also runs in the frame of the press; the stored offset keeps the node in place then, unless
    // snapping moves it onto the grid.
    if (rt::display(rt::u_active()) == keys::id_move) drag();
}

}  // namespace editor
