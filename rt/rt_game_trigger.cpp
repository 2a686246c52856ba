/*
 * Two per-frame steps: one tests the player's centre against the trigger boxes and runs what a
 * fresh entry sets off, the other poses the camera. Both keep their memory in the store: an inside
 * flag per trigger id, and one follow yaw that the default and the follow camera share, so it
 * carries over between them.
 */
#include "rt/rt_game_trigger.h"

#include <cmath>

#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/rt_cam.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_script.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_mark.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

using scene_store::is_text;

// Right-drag turns a camera by this many radians per pixel.
constexpr double kDragRate = 0.006;
// The followed point sits this far above the target's centre.
constexpr double kLookAbove = 0.8;
// The default camera: orbit distance, pitch and eye distance.
constexpr double kFollowDist = 9, kFollowPitch = 0.32, kFollowEye = 2;
// A trigger's vertical reach beyond its half-height.
constexpr double kTriggerSlack = 0.5;

double col(double row, std::string_view column) { return to_num(nd_get(row, column)); }

bool right_held() { return input_source().mouse_down(1); }

bool fired_once(const Value& id) { return l_has(sl_to_list(keys::trig_done), id); }

// World y grows downward, so subtracting raises the point.
void follow(const Vec3& w, double yaw, double pitch, double dist, double zd) {
    cam_orbit(w.x, w.y - kLookAbove, w.z, yaw, pitch, dist, zd);
}

// The node's own yaw is the follow yaw until a camera has followed something.
double follow_yaw(double target) { return get(keys::cam_follow_yaw.name, col(target, "ry")); }

void default_camera(double p) {
    if (p < 0) return;
    double fy = follow_yaw(p);
    if (right_held()) fy += u_dx() * kDragRate;
    put(keys::cam_follow_yaw, fy);
    follow(nd_world_pos(p), fy, kFollowPitch, kFollowDist, kFollowEye);
}

void rig_camera(double cam, double p, double dt) {
    double rig = col(cam, "b");
    double zd = max(0.5, col(cam, "a"));
    double dist = max(0.5, col(cam, "d"));
    Value name = nd_get(cam, "txt");
    // With neither a named target nor a player this stays negative: orbit then circles the origin
    // and follow leaves the camera as it was.
    double target = is_text(name, "") ? -1 : nd_find_name(name);
    if (target < 0) target = p;

    if (rig < 0.5 || rig > 2.5) {  // a fixed pose, or the pose on the timeline
        double t = get(keys::game_tl_t);
        Vec3 at = nd_world_pos_t(cam, t);
        cam_set(at.x, at.y, at.z, nd_world_yaw_t(cam, t), to_num(nd_val(cam, "rx", t)), zd);
    } else if (rig < 1.5) {  // orbit
        Vec3 centre = target >= 0 ? nd_world_pos(target) : Vec3{0, 0, 0};
        double ry = col(cam, "ry");
        // The spin comes from the clock and is not stored; a drag changes only the base yaw, which
        // shows from the next frame. With c at 0.5, game time 4 adds 2 radians.
        double yaw = ry + get(keys::game_t) * col(cam, "c");
        if (right_held()) nd_set(cam, "ry", num(ry + u_dx() * kDragRate));
        cam_orbit(centre.x, centre.y, centre.z, yaw, col(cam, "rx"), dist, zd);
    } else {  // follow
        if (target < 0) return;
        double fy = follow_yaw(target);
        // Without a drag the yaw closes 2 * dt of the gap, a fifth at dt 0.1; the cap at 1 stops a
        // long frame from overshooting.
        if (right_held())
            fy += u_dx() * kDragRate;
        else
            fy += (col(target, "ry") - fy) * min(1, 2 * dt);
        put(keys::cam_follow_yaw, fy);
        follow(nd_world_pos(target), fy, col(cam, "rx"), dist, zd);
    }
}

}  // namespace

double game_triggers() {
    double p = game_player();
    if (p < 0) return 0;
    double px = col(p, "px"), py = col(p, "py"), pz = col(p, "pz");
    Value trigger = text("trigger");
    double n = nd_count();
    for (double j = 0; j < n; j++) {
        if (!is_text(nd_get(j, "kind"), "trigger") || !(col(j, "vis") > 0.5)) continue;
        Vec3 w = nd_world_pos(j);
        bool inside = std::fabs(w.x - px) < col(j, "sx") && std::fabs(w.y - py) < col(j, "sy") + kTriggerSlack &&
                      std::fabs(w.z - pz) < col(j, "sz");
        Value id = nd_id(j);
        std::string key = node_key(keys::trig_in_, id);
        // Only the change from outside to inside counts, so standing in the box does not fire
        // again.
        bool entered = inside && !(get(key, 0) > 0.5);
        if (entered && !(col(j, "a") > 0.5 && fired_once(id))) {
            // Pushed before the action because a scene start empties trig_done; a later push would
            // put this id into the new scene's list.
            if (col(j, "a") > 0.5) list_push(keys::trig_done, id);
            SceneMark mark;
            game_action(display(nd_get(j, "txt")), j);
            // After a switch j, n and p are rows of the old scene, so neither the hooks nor the
            // loop may go on.
            if (mark.moved()) {
                put(key, 1);
                return 0;
            }
            Value script = nd_get(j, "scr");
            if (!is_text(script, "")) user_script(script, trigger, j, 0, num(p));
            // Each hook gets the other node's row as its argument.
            user_script(nd_get(p, "scr"), trigger, p, 0, num(j));
        }
        // Leaving clears the flag, which rearms a repeating trigger.
        put(key, inside ? 1 : 0);
    }
    return 0;
}

double game_camera_update(double dt) {
    double cam = game_camera_node();
    double p = game_player();
    if (cam < 0)
        default_camera(p);
    else
        rig_camera(cam, p, dt);
    return 0;
}

}  // namespace rt
