// The viewport's top layer: texts and lines only, no input.
#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/view3d.h"
#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace editor {

namespace {

constexpr double kText = rt::theme::text;
constexpr double kFrame = rt::theme::selection;
constexpr double kArm = 22;

std::string mode_text(bool camera_preview, double cam_row) {
    if (!camera_preview) return rt::get(keys::view_solid) > 0.5 ? "SOLID" : "WIRE";
    if (rt::display(rt::sc_get("kind", rt::text("3d"))) == "cutscene") return "CUTSCENE CAMERA";
    std::string name = cam_row >= 0 ? rt::display(rt::nd_get(cam_row, "name")) : "";
    return "SCENE CAMERA: " + name;
}

// The camera's picture: the view inset by 2 px and a centred 16:9 frame.
void camera_frame(double x, double y, double w, double h) {
    rt::g_frame(x + 2, y + 2, w - 4, h - 4, kFrame);
    double fw = w - 40, fh = fw * 9 / 16;
    if (fh > h - 40) {
        fh = h - 40;
        fw = fh * 16 / 9;
    }
    rt::g_frame_a(x + (w - fw) / 2, y + (h - fh) / 2, fw, fh, kFrame, 0.5);
}

void axis_cross(double x, double y, double h) {
    double ax = x + 34, ay = y + h - 34;
    double yaw = rt::cam_yaw(), pitch = rt::cam_pitch();
    double xe[2] = {ax + kArm * std::cos(yaw), ay - kArm * std::sin(pitch) * std::sin(yaw)};
    double ze[2] = {ax - kArm * std::sin(yaw), ay - kArm * std::sin(pitch) * std::cos(yaw)};
    double ye = ay - kArm * std::cos(pitch);
    rt::g_line(ax, ay, xe[0], xe[1], rt::theme::gizmo_x);
    rt::g_line(ax, ay, ze[0], ze[1], rt::theme::gizmo_z);
    rt::g_line(ax, ay, ax, ye, rt::theme::gizmo_y);
    rt::g_text(xe[0], xe[1] - 10, 9, kText, "x");
    rt::g_text(ze[0], ze[1] - 10, 9, kText, "z");
    rt::g_text(ax + 3, ye - 10, 9, kText, "y");
}

}  // namespace

void view3d_overlay(double x, double y, double w, double h, bool camera_preview, double cam_row) {
    std::string label = rt::display(rt::sc_get("name", rt::text(""))) + "   " + mode_text(camera_preview, cam_row) +
                        "   " + get_text(keys::tool, "move");
    rt::g_text(x + 12, y + 10, 11, kText, label);
    if (camera_preview) camera_frame(x, y, w, h);
    axis_cross(x, y, h);
    double n = rt::nd_count();
    std::string counts = rt::display(rt::num(n)) + " nodes   " + rt::display(rt::fmt1(rt::get(keys::ed_dist))) + " u";
    rt::g_text_r(x + w - 12, y + 10, 11, kText, counts);
    if (n < 0.5) {
        constexpr std::string_view hint = "Empty scene - Scene > Add, Shift+A, or drag an asset here";
        rt::g_text(x + w / 2 - rt::g_text_w(14, hint) / 2, y + h / 2 - 8, 14, kText, hint);
    }
}

}  // namespace editor
