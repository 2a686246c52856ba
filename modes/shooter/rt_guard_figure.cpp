// Guard figures: legs, boots, torso and belt, head and cap, arms and a gun, as boxes
// in the guard's local frame (y down, z forward, +x the gun side) placed by the pose's
// whole-body tilt and the guard's heading, drawn through the native 3-D calls.
#include <cmath>
#include <string_view>

#include "base/f64_int.h"
#include "modes/common/rt_list_view.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

// The gun's size by weapon index 0 to 4.
constexpr double kGunSize[] = {0, 0.12, 0.2, 0.3, 0.32};
constexpr double kQuarterTurn = 1.5708;

// Limits the index after the conversion, so a weapon outside 0 to 4 reads the first or last entry
// and not memory beyond the table.
double gun_size(double weapon) {
    int64_t w = base::f64_to_int<int64_t>(weapon);
    return kGunSize[w < 0 ? 0 : w > 4 ? 4 : w];
}

// The muzzle flash of gd_draw and gd_draw_all: fx_flash's boxes at size 0.16 and
// pitch 0, blending as the caller asks.
void own_flash(const Vec3& m, double yaw, bool blend_on) {
    // A new random roll of up to about half a turn on each draw makes the flash flicker.
    double roll = rt::rand01() * 3.14;
    // Blending is turned on only on request, but the end of the function turns it off in both
    // cases.
    if (blend_on) rt::plat_blend(1);
    fx_flat(c_rgb(255, 230, 140), m.x, m.y, m.z, 0.056, 0.056, 0.056, roll, yaw);
    fx_flat(c_rgb(255, 160, 40), m.x, m.y, m.z, 0.0128, 0.16, 0.0128, roll, yaw);
    fx_flat(c_rgb(255, 160, 40), m.x, m.y, m.z, 0.16, 0.0128, 0.0128, roll, yaw);
    fx_flat(c_rgb(255, 200, 80), m.x, m.y, m.z, 0.016, 0.016, 0.144, 0, yaw);
    rt::plat_blend(0);
}

void draw_with_flash(double i, bool blend_on) {
    Vec3 m = gd_figure(i);
    if (rt::to_num(gget(i, "fl")) > 0) own_flash(m, rt::to_num(gget(i, "yaw")), blend_on);
}

}  // namespace

std::array<double, 5> gd_colors(std::string_view look) {
    if (look == "scientist")
        return {c_rgb(225, 225, 218), c_rgb(90, 92, 100), c_rgb(225, 185, 150), c_rgb(70, 50, 40), c_rgb(30, 30, 30)};
    if (look == "guard")
        return {c_rgb(70, 82, 104), c_rgb(52, 60, 78), c_rgb(215, 172, 135), c_rgb(40, 44, 60), c_rgb(20, 20, 22)};
    if (look == "officer")
        return {c_rgb(60, 64, 58), c_rgb(48, 50, 46), c_rgb(220, 178, 140), c_rgb(150, 30, 30), c_rgb(15, 15, 15)};
    return {c_rgb(86, 98, 58), c_rgb(72, 82, 48), c_rgb(210, 170, 130), c_rgb(66, 76, 44), c_rgb(28, 24, 20)};
}

// The tilt must come before the heading, because it turns about the body's own side axis. With rx
// = 0 and ry = 1.5708 the local point (0, 0, 1) lands at x + 1, which agrees with a heading along
// (sin yaw, cos yaw).
Vec3 gd_w(double x, double y, double z, double rx, double ry, double lx, double ly, double lz) {
    double y1 = ly * std::cos(rx) - lz * std::sin(rx);
    double z1 = ly * std::sin(rx) + lz * std::cos(rx);
    double x2 = lx * std::cos(ry) + z1 * std::sin(ry);
    double z2 = -lx * std::sin(ry) + z1 * std::cos(ry);
    return {x + x2, y + y1, z + z2};
}

// Angle 0 points straight down and a positive angle swings forward. The end point stays in local
// coordinates so that the next segment can start there: from y = -0.95 at angle 0, a length of
// 0.46 ends at -0.49. len is the full length, while w and d are half sizes.
Vec3 gd_limb(double colour, double x, double y, double z, double rx, double ry, double ox, double oy, double oz,
             double ang, double len, double w, double d) {
    double c = std::cos(ang), s = std::sin(ang);
    Vec3 mid = gd_w(x, y, z, rx, ry, ox, oy + 0.5 * len * c, oz + 0.5 * len * s);
    // The box's long (y) axis lies along the segment: turned by the segment's angle
    // and the body's tilt about x, then by the heading.
    fx_flat(colour, mid.x, mid.y, mid.z, w, 0.5 * len, d, ang + rx, ry);
    return {ox, oy + len * c, oz + len * s};
}

// Builds the body from the hips, down to the boots and up to the cap, then the arms and the gun.
// Each joint is worked out in local coordinates, and the same tilt and heading are applied to each
// box, so the guard turns and falls as one piece.
Vec3 gd_figure(double i) {
    double n = rt::to_num(gget(i, "node"));
    double x = rt::to_num(rt::nd_get(n, "px")), y = rt::to_num(rt::nd_get(n, "py")), z = rt::to_num(rt::nd_get(n, "pz"));
    double yaw = rt::to_num(gget(i, "yaw"));
    GuardPose p = gd_pose(i);
    double tilt = p[11], lean = p[8];
    std::array<double, 5> c = gd_colors(rt::display(rt::nd_ex(n, "look", rt::text("soldier"))));
    // Negative is up. With no offset the hips are 0.95 above the feet, and straight legs of twice
    // 0.46 end 0.03 above them.
    double h = p[10] - 0.95;  // hip height

    auto limb = [&](double colour, double ox, double oy, double oz, double ang, double len, double w, double d) {
        return gd_limb(colour, x, y, z, tilt, yaw, ox, oy, oz, ang, len, w, d);
    };
    // Unlike limb, which has the tilt added in gd_limb, part takes the finished angle, so its
    // callers must include the tilt themselves.
    auto part = [&](double colour, double lx, double ly, double lz, double rx, double sx, double sy, double sz) {
        Vec3 at = gd_w(x, y, z, tilt, yaw, lx, ly, lz);
        fx_flat(colour, at.x, at.y, at.z, sx, sy, sz, rx, yaw);
    };

    Vec3 knee_l = limb(c[1], -0.11, h, 0, p[0], 0.46, 0.085, 0.095);
    // The knee's angle is subtracted, so a positive one folds the shin back: a thigh at 0.5 with a
    // knee of 0.8 gives a shin at -0.3.
    Vec3 ankle_l = limb(c[1], -0.11, knee_l.y, knee_l.z, p[0] - p[1], 0.46, 0.075, 0.085);
    Vec3 knee_r = limb(c[1], 0.11, h, 0, p[2], 0.46, 0.085, 0.095);
    Vec3 ankle_r = limb(c[1], 0.11, knee_r.y, knee_r.z, p[2] - p[3], 0.46, 0.075, 0.085);
    // Boots follow the ankles' positions but take only the body's tilt, so they stay level while
    // the legs swing.
    part(c[4], -0.11, ankle_l.y - 0.04, ankle_l.z + 0.06, tilt, 0.08, 0.05, 0.14);
    part(c[4], 0.11, ankle_r.y - 0.04, ankle_r.z + 0.06, tilt, 0.08, 0.05, 0.14);
    // Parts above the hips lie along (-cos lean, -sin lean) in y and z, so a positive lean carries
    // them back and a negative one forward. The torso's centre is 0.28 along that line.
    part(c[0], 0, h - 0.28 * std::cos(lean), -0.28 * std::sin(lean), lean + tilt, 0.21, 0.29, 0.13);
    part(c[4], 0, h - 0.02, 0, lean + tilt, 0.215, 0.035, 0.135);

    double neck_y = h - 0.6 * std::cos(lean), neck_z = -0.6 * std::sin(lean);
    // The head's tilt is added to the lean, and head and cap are both placed from the neck along
    // this angle, so the cap stays on the head.
    double head = lean + p[9];
    part(c[2], 0, neck_y - 0.12 * std::cos(head), neck_z - 0.12 * std::sin(head), head + tilt, 0.1, 0.12, 0.11);
    part(c[3], 0, neck_y - 0.25 * std::cos(head), neck_z - 0.25 * std::sin(head), head + tilt, 0.12, 0.04, 0.13);

    // The shoulders sit 0.52 up the torso, a little below the neck at 0.6. The arm angles include
    // the lean, so the arms move with the torso.
    double shoulder_y = h - 0.52 * std::cos(lean), shoulder_z = -0.52 * std::sin(lean);
    Vec3 elbow_l = limb(c[0], -0.27, shoulder_y, shoulder_z, p[4] + lean, 0.3, 0.06, 0.065);
    // The elbow's angle is added, not subtracted as for the knee, so a positive one bends the
    // forearm forward. The forearms also sit 0.02 closer to the middle than the upper arms.
    limb(c[2], -0.25, elbow_l.y, elbow_l.z, p[4] + lean + p[5], 0.28, 0.05, 0.055);
    Vec3 elbow_r = limb(c[0], 0.27, shoulder_y, shoulder_z, p[6] + lean, 0.3, 0.06, 0.065);
    double fore = p[6] + lean + p[7];
    Vec3 hand = limb(c[2], 0.25, elbow_r.y, elbow_r.z, fore, 0.28, 0.05, 0.055);

    // The gun's long z axis lies along the right forearm.
    double g = gun_size(gd_weapon(i));
    // A box's z axis points forward at angle 0, while a limb at angle 0 points down, hence the
    // quarter turn: a forearm at 1.5708, straight ahead, leaves the gun level. The centre is 0.6 g
    // past the hand, so 0.4 g of the gun reaches behind it.
    part(c_rgb(30, 30, 34), 0.25, hand.y + 0.6 * g * std::cos(fore), hand.z + 0.6 * g * std::sin(fore),
         fore - kQuarterTurn + tilt, 0.03, 0.05, g);
    // The muzzle is 1.3 g from the hand along the forearm, 0.39 for the rifle, so it moves with
    // the pose.
    return gd_w(x, y, z, tilt, yaw, 0.25, hand.y + 1.3 * g * std::cos(fore), hand.z + 1.3 * g * std::sin(fore));
}

void gd_draw(double i) { draw_with_flash(i, false); }

void gd_draw_all() {
    ListView nodes{keys::gd_node};
    // This column is indexed by node row, not by guard, so the loop goes through nodes.num(i) to
    // reach it but passes the guard's own index on to the drawing.
    ListView vis = ListView::column("vis");
    for (size_t i = 0; i < nodes.size(); i++)
        if (vis.num(nodes.num(i)) > 0.5) draw_with_flash(static_cast<double>(i), true);
}

}  // namespace modes
