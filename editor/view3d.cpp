// The 3-D viewport's frame: camera choice, pose, grid, scene, gizmo, cutscene layers,
// picking, the asset drop and the overlay, in this order, so a later step sees what
// an earlier one wrote this frame.
#include "editor/view3d.h"

#include <string>

#include "editor/assets.h"
#include "editor/cut_preview.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/gizmo.h"
#include "editor/pick.h"
#include "editor/selection.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_draw.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace editor {

namespace {

constexpr double kDefaultBg = rt::theme::view_default_bg;

// Which camera gives the picture this frame.
struct CameraChoice {
    bool preview;   // a camera other than the editor camera
    double cam_row; // the camera node looked through, -1 for none
};

double first_visible_camera() {
    double n = rt::nd_count();
    for (double row = 0; row < n; row++)
        if (rt::kind_is(rt::nd_get(row, "kind"), "camera") && rt::to_num(rt::nd_get(row, "vis")) > 0.5) return row;
    return -1;
}

void look_through(double row, double t) {
    rt::Vec3 p = rt::nd_world_pos_t(row, t);
    double pitch = rt::to_num(rt::nd_val(row, "rx", t));
    double zd = rt::max(0.3, rt::to_num(rt::nd_get(row, "a")));
    rt::cam_set(p.x, p.y, p.z, rt::nd_world_yaw_t(row, t), pitch, zd);
}

CameraChoice choose_camera(bool cutscene, double t) {
    if (cutscene && rt::get(keys::cut_preview) > 0.5 && rt::clip_active(rt::text("camera"), t) >= 0) {
        cut_preview_eval(t);
        return {true, -1};
    }
    if (rt::get(keys::view_campre) > 0.5) {
        double row = first_visible_camera();
        if (row >= 0) {
            look_through(row, t);
            return {true, row};
        }
    }
    return {false, -1};
}

void store_pose() {
    std::string pose;
    for (double v : {rt::cam_x(), rt::cam_y(), rt::cam_z(), rt::cam_yaw(), rt::cam_pitch(), rt::cam_zd()}) {
        if (!pose.empty()) pose += ",";
        pose += rt::display(rt::fmt3(v));
    }
    put_text(keys::ed_cam_pose.name, pose);
}

void grid() {
    if (rt::get(keys::view_grid) <= 0.5) return;
    double s = rt::max(0.1, rt::get(keys::grid_step));
    double floor = rt::to_num(rt::sc_get("floor", rt::num(0)));
    rt::sw_grid(20 * s, s, floor, rt::theme::grid_major, rt::theme::grid_minor);
}

void gizmo(bool hover, double t) {
    double r = sel_index();
    if (r >= 0 && !rt::nd_is_2d(rt::nd_get(r, "kind"))) view3d_gizmo(r, hover, t);
    else put_text(keys::gz_hover.name, "");
}

void picking(double x, double y, double w, double h, double t, bool hover, bool preview, bool cutscene) {
    if (!hover) return;
    if (!preview) {
        view3d_pick_input(x, y, w, h, t);
    } else if (cutscene && rt::get(keys::mp) > 0.5 && get_text(keys::gz_hover.name).empty()) {
        view3d_pick_input(x, y, w, h, t);
    }
}

// A drop is taken where the pointer is, blocked input or not; over the dock below the
// view it is discarded, elsewhere it waits for another view.
void take_drop(double x, double y, double w, double h) {
    std::string path = get_text(keys::drop_path.name);
    if (path.empty()) return;
    if (rt::u_in(x, y, w, h)) {
        view3d_hit(rt::u_mx(), rt::u_my());
        asset_add_to_scene(path, true);
        put_text(keys::drop_path.name, "");
    } else if (rt::get(keys::show_dock) > 0.5 && rt::u_my() > y + h) {
        put_text(keys::drop_path.name, "");
    }
}

}  // namespace

void view3d(double x, double y, double w, double h) {
    double t = rt::get(keys::tl_t);
    bool cutscene = rt::display(rt::sc_get("kind", rt::text("3d"))) == "cutscene";
    rt::g_rect(x, y, w, h, rt::to_num(rt::sc_get("bg", rt::num(kDefaultBg))));
    rt::cam_viewport(x, y, w, h);
    bool hover = rt::u_hot(x, y, w, h) && rt::get(keys::bar_busy) < 0.5;

    CameraChoice cam = choose_camera(cutscene, t);
    if (!cam.preview) view3d_camera_input(hover);
    store_pose();

    rt::u_clip(x, y, w, h);
    grid();
    rt::draw_scene_sw(t, rt::get(keys::view_solid) > 0.5, true);
    gizmo(hover, t);
    if (cutscene && cam.preview) cut_preview_draw(x, y, w, h);
    picking(x, y, w, h, t, hover, cam.preview, cutscene);
    take_drop(x, y, w, h);
    view3d_overlay(x, y, w, h, cam.preview, cam.cam_row);
    rt::u_unclip();
}

}  // namespace editor
