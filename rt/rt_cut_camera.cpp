// The camera clips: "cut" and "move" set poses, "orbit" circles a point or node,
// "follow" sits behind a node. The player applies its chosen clip through here, and
// the editor's camera preview names the clip itself.
#include <string>
#include <vector>

#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_cut.h"
#include "rt/rt_data.h"
#include "rt/rt_ease.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

using scene_store::is_text;

double num_at(const Value& list, double k, double dflt) { return to_num(nums_get(list, k, Value::number(dflt))); }

// A pose: x, y, z, yaw, pitch and eye distance; further numbers are ignored.
void camera_pose(std::string_view c, double u, bool blend) {
    std::vector<std::string_view> parts;
    split_bytes(c, ';', parts);
    Value p = nums_parse(parts[0]);
    if (length(p) < 6) return;
    double pose[6];
    for (int k = 0; k < 6; k++) pose[k] = num_at(p, k, 0);
    if (blend && parts.size() > 1) {
        Value q = nums_parse(parts[1]);
        if (length(q) >= 6)
            for (int k = 0; k < 6; k++) pose[k] = lerpf(pose[k], num_at(q, k, 0), u);
    }
    cam_set(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
}

void camera_orbit(const Value& n, double row, double p, double t) {
    double tx = num_at(n, 0, 0), ty = num_at(n, 1, -1), tz = num_at(n, 2, 0);
    if (row >= 0) {
        Vec3 w = nd_world_pos_t(row, t);
        tx = w.x;
        ty = w.y - 0.5 * to_num(nd_get(row, "sy"));
        tz = w.z;
    }
    double dist = num_at(n, 3, 8), pitch = num_at(n, 4, 0.25), turns = num_at(n, 5, 0.35);
    cam_orbit(tx, ty, tz, p * 6.2831853 * turns, pitch, dist, 2);
}

void camera_follow(const Value& n, double row, double t) {
    if (row < 0) return;
    Vec3 w = nd_world_pos_t(row, t);
    double a = nd_world_yaw_t(row, t);
    double side = num_at(n, 0, 0), height = num_at(n, 1, -1.5), back = num_at(n, 2, 5), pitch = num_at(n, 3, 0.2);
    double sa = rt_sin(a), ca = rt_cos(a);
    double px = w.x - sa * back + ca * side, py = w.y + height, pz = w.z - ca * back - sa * side;
    cam_look_at(px, py, pz, w.x, w.y - 0.5, w.z, 2);
    // Keep the pivot and the yaw of the look, but take the clip's pitch.
    cam_set(cam_x(), cam_y(), cam_z(), cam_yaw(), pitch, 2);
}

}  // namespace

double cut_apply_camera(double i, double t) {
    double start = to_num(clip_get(i, "t")), d = to_num(clip_get(i, "d"));
    double p = (t - start) / max(0.001, d);
    double u = ease(clip_get(i, "e"), clampf(p, 0, 1));
    Value kind = clip_get(i, "kind");
    std::string c = display(clip_get(i, "c"));
    if (is_text(kind, "cut")) {
        camera_pose(c, u, false);
    } else if (is_text(kind, "move")) {
        camera_pose(c, u, true);
    } else if (is_text(kind, "orbit")) {
        camera_orbit(nums_parse(c), nd_find(clip_get(i, "node")), p, t);
    } else if (is_text(kind, "follow")) {
        camera_follow(nums_parse(c), nd_find(clip_get(i, "node")), t);
    }
    return 0;
}

}  // namespace rt
