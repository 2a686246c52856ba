// The transform gizmo: handles drawn at the first selected node, a press on one takes
// the drag with one checkpoint, and every later frame applies the tool's arithmetic to
// the values stored at the press.
#include "editor/gizmo.h"

#include <cmath>
#include <utility>
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/pick.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

namespace editor {

namespace {

constexpr double kHandlePx = 110;    // on-screen handle length where the node is near enough
constexpr double kRingR = 44;
constexpr double kRotateRate = 0.012;  // radians per pixel
constexpr double kRotateSnap = 0.2617994;  // 15 degrees
constexpr double kUniformPx = 120;     // pixels of travel that double a uniform scale
constexpr double kDeg = 57.29578;
constexpr std::string_view kColumns[9] = {"px", "py", "pz", "rx", "ry", "rz", "sx", "sy", "sz"};
constexpr double kAxisColour[3] = {rt::theme::gizmo_x, rt::theme::gizmo_y, rt::theme::gizmo_z};
constexpr std::string_view kAxisName[3] = {"x", "y", "z"};
constexpr std::string_view kAxisLabel[3] = {"X", "Y", "Z"};
constexpr double kHighlight = rt::theme::selection;
constexpr double kCentre = rt::theme::text;
constexpr double kRing = rt::theme::muted_text;

int axis_index(std::string_view axis) { return axis == "x" ? 0 : axis == "y" ? 1 : 2; }

double stored(double row, int k) { return rt::to_num(rt::nd_get(row, kColumns[k])); }

struct Frame {
    double cx, cy, len;
    double end[3][2];  // screen ends of the X, Y and Z handles
};

std::string active_id() { return rt::display(rt::u_active()); }

void draw_handles(const Frame& f, std::string_view tool, std::string_view hover, bool dragging) {
    std::string grabbed = get_text(keys::gz_axis.name);
    auto lit = [&](std::string_view h) { return hover == h || (dragging && grabbed == h); };
    auto colour = [&](int k) { return lit(kAxisName[k]) ? kHighlight : kAxisColour[k]; };
    for (int k = 0; k < 3; k++) rt::g_line(f.cx, f.cy, f.end[k][0], f.end[k][1], colour(k));
    if (tool == "move") {
        for (int k = 0; k < 3; k++) view3d_arrow(f.cx, f.cy, f.end[k][0], f.end[k][1], colour(k));
    } else {
        for (int k = 0; k < 3; k++) rt::g_rect(f.end[k][0] - 5, f.end[k][1] - 5, 10, 10, colour(k));
        rt::g_rect(f.cx - 5, f.cy - 5, 10, 10, lit("uni") ? kHighlight : kCentre);
    }
    for (int k = 0; k < 3; k++) rt::g_text(f.end[k][0] + 6, f.end[k][1] - 6, 10, colour(k), kAxisLabel[k]);
}

void draw_rotate(const Frame& f, double row, const rt::Vec3& p, std::string_view hover, bool dragging) {
    double c = hover == "ring" || dragging ? kHighlight : kRing;
    rt::g_ring(f.cx, f.cy, kRingR, c);
    rt::g_ring(f.cx, f.cy, kRingR - 1, c);
    rt::sw_ring(rt::CamView::read(), {p.x, p.y, p.z, 1, 1, 1, 0, 0, 0}, 1, 0, f.len, 32, kRing, 0.5);
    std::string yaw = "yaw " + rt::display(rt::fmt1(stored(row, 4) * kDeg));
    rt::g_text(f.cx + 48, f.cy - 6, 10, rt::theme::text, yaw);
}

std::string hover_at(const Frame& f, std::string_view tool) {
    double mx = rt::u_mx(), my = rt::u_my();
    for (int k = 0; k < 3; k++)
        if (view3d_near(mx, my, f.end[k][0], f.end[k][1])) return std::string(kAxisName[k]);
    double d = std::hypot(mx - f.cx, my - f.cy);
    if (tool == "rotate" && std::fabs(d - kRingR) < 8) return "ring";
    if (tool == "scale" && d < 10) return "uni";
    return "";
}

void take_press(const Frame& f, double row, std::string_view hover) {
    rt::u_set_active(keys::id_gizmo);
    put_text(keys::gz_axis.name, hover);
    rt::put(keys::gz_id, rt::nd_id(row));
    undo_push();
    rt::put(keys::gz_x0, rt::u_mx());
    rt::put(keys::gz_y0, rt::u_my());
    rt::list_clear(keys::gz_v0);
    for (int k = 0; k < 9; k++) rt::list_push(keys::gz_v0, rt::num(stored(row, k)));
    rt::list_clear(keys::gz_dx);
    for (int k = 0; k < 3; k++) {
        rt::list_push(keys::gz_dx, rt::num(f.end[k][0] - f.cx));
        rt::list_push(keys::gz_dx, rt::num(f.end[k][1] - f.cy));
    }
}

std::string readout(double r, std::string_view tool) {
    auto v = [&](int k) { return stored(r, k); };
    auto f2 = [](double x) { return rt::display(rt::fmt2(x)); };
    if (tool == "rotate") return rt::display(rt::fmt1(v(4) * kDeg)) + " deg";
    if (tool == "scale") return f2(v(6)) + " / " + f2(v(7)) + " / " + f2(v(8));
    return f2(v(0)) + ", " + f2(v(1)) + ", " + f2(v(2));
}

void run_drag(const Frame& f, std::string_view tool) {
    double r = rt::nd_find(rt::get_value(keys::gz_id, rt::num(0)));
    if (!rt::u_down() || r < 0) {
        rt::u_set_active("");
        return;
    }
    if (rt::list_len(keys::gz_v0) < 9) return;
    double v0[9], handles[6];
    for (int k = 0; k < 9; k++) v0[k] = rt::to_num(rt::list_get(keys::gz_v0, k));
    for (int k = 0; k < 6; k++) handles[k] = rt::to_num(rt::list_get(keys::gz_dx, k));
    std::string axis = get_text(keys::gz_axis.name);
    GizmoDrag d{tool, axis, v0, handles, rt::u_mx() - rt::get(keys::gz_x0), rt::u_my() - rt::get(keys::gz_y0),
                f.len, rt::get(keys::snap_on) > 0.5 && !rt::u_ctrl()};
    GizmoWrites w = gizmo_drag_values(d);
    for (int k = 0; k < w.n; k++) set_prop(r, w.column[k], rt::num(w.value[k]));
    rt::g_text(rt::u_mx() + 14, rt::u_my() + 14, 11, rt::theme::text, readout(r, tool));
}

}  // namespace

GizmoWrites gizmo_drag_values(const GizmoDrag& d) {
    GizmoWrites w;
    auto write = [&w](std::string_view column, double v) {
        w.column[w.n] = column;
        w.value[w.n++] = v;
    };
    bool uniform = d.axis == "uni";
    if (d.tool == "move" || (d.tool == "scale" && !uniform)) {
        int k = 2 * axis_index(d.axis);
        double ax = d.handles[k], ay = d.handles[k + 1];
        double n = rt::max(1, std::sqrt(ax * ax + ay * ay));
        double a = (d.dx * ax + d.dy * ay) / n / n * d.len;
        if (d.tool == "move") {
            if (d.axis != "x" && d.axis != "y" && d.axis != "z") return w;
            int c = axis_index(d.axis);
            // The Y handle points up the screen, which is world -y.
            double v = c == 1 ? d.v0[1] - a : d.v0[c] + a;
            write(kColumns[c], d.snap ? snap_v(v) : v);
        } else {
            double g = rt::max(0.01, 1 + a / rt::max(0.5, d.len));
            int c = 6 + axis_index(d.axis);
            write(kColumns[c], rt::max(0.001, d.v0[c] * g));
        }
    } else if (d.tool == "scale") {
        double g = rt::max(0.01, 1 + d.dx / kUniformPx);
        for (int c = 6; c < 9; c++) write(kColumns[c], rt::max(0.001, d.v0[c] * g));
    } else if (d.tool == "rotate") {
        double ry = d.v0[4] + d.dx * kRotateRate;
        if (d.snap) ry = runtime::rt_round(ry / kRotateSnap) * kRotateSnap;
        write("ry", ry);
    }
    return w;
}

double view3d_arrow(double x1, double y1, double x2, double y2, double colour) {
    double len = rt::max(1, std::hypot(x2 - x1, y2 - y1));
    double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    struct P {
        double x, y;
    };
    P c[3] = {{x2 + 6 * ux, y2 + 6 * uy}, {x2 - 6 * ux - 5 * uy, y2 - 6 * uy + 5 * ux},
              {x2 - 6 * ux + 5 * uy, y2 - 6 * uy - 5 * ux}};
    if (c[1].y < c[0].y) std::swap(c[0], c[1]);
    if (c[2].y < c[1].y) std::swap(c[1], c[2]);
    if (c[1].y < c[0].y) std::swap(c[0], c[1]);
    const P &top = c[0], &mid = c[1], &bot = c[2];
    double y0 = std::floor(top.y), y1e = std::ceil(bot.y);
    if (y1e - y0 > 4000) return 0;
    auto along = [](const P& a, const P& b, double y) {
        return b.y - a.y <= 0.0001 ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    };
    for (double y = y0; y <= y1e; y++) {
        double yc = y + 0.5;
        if (yc < top.y || yc > bot.y) continue;
        double xa = along(top, bot, yc);
        double xb = yc < mid.y ? along(top, mid, yc) : along(mid, bot, yc);
        double x = runtime::rt_round(rt::min(xa, xb));
        rt::raster().hline(x, y, rt::max(1, runtime::rt_round(rt::max(xa, xb)) - x), colour, 1);
    }
    return 0;
}

double view3d_gizmo(double row, bool hot, double t) {
    rt::Vec3 p = rt::nd_world_pos_t(row, t);
    rt::Vec3 c = rt::cam_project(p.x, p.y, p.z);
    if (!rt::cam_visible(c.z)) {
        put_text(keys::gz_hover.name, "");
        return 0;
    }
    std::string tool = get_text(keys::tool, "move");
    double s = rt::cam_scale_at(c.z);
    Frame f{c.x, c.y, kHandlePx / rt::max(20, s), {}};
    const rt::Vec3 ends[3] = {rt::cam_project(p.x + f.len, p.y, p.z), rt::cam_project(p.x, p.y - f.len, p.z),
                              rt::cam_project(p.x, p.y, p.z + f.len)};
    for (int k = 0; k < 3; k++) f.end[k][0] = ends[k].x, f.end[k][1] = ends[k].y;

    std::string hover;
    if (active_id().empty() && hot && tool != "select") hover = hover_at(f, tool);
    put_text(keys::gz_hover.name, hover);
    bool dragging = active_id() == keys::id_gizmo;

    if (tool == "select") {
        rt::g_ring(f.cx, f.cy, 6, rt::theme::selection);
        return 0;
    }
    if (tool == "rotate") draw_rotate(f, row, p, hover, dragging);
    else draw_handles(f, tool, hover, dragging);

    if (!hover.empty() && rt::get(keys::mp) > 0.5) take_press(f, row, hover);
    if (dragging) run_drag(f, tool);
    return 0;
}

}  // namespace editor
