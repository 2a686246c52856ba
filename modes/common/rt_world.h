#pragma once
// The world of solids and effects, shared by the game modes: the solid boxes of the
// running scene with ray tests against them and the floor, and the short-lived impact
// effects (decals, particles, flash lights) with their native drawing.
//
// World y grows downward ("up" is -y); the floor is the plane y = the scene field
// `floor` (0 when unset). A box node is the axis-aligned box px +- sx, py +- sy,
// pz +- sz (rotation ignored). Everything lives in the state store
// (modes/common/rt_world_keys.h) and node columns are read afresh on every call.
#include "rt/value.h"

namespace modes {

using rt::Value;

// ---- Solids and rays --------------------------------------------------------------------

// What ray_world hit besides a solid's node row.
inline constexpr double kRayNothing = -1;
inline constexpr double kRayFloor = -2;

// A box side's face: axis = face / 2 (x, y, z), side = face % 2 (low, high bound), so
// 2 is the top (and the floor's face).
struct RayHit {
    double dist;  // along the ray; the asked maximum when nothing was hit
    double hit;   // node row, kRayNothing or kRayFloor
    double face;  // 0..5; 0 when nothing was hit
};

// Slab test: the distance to the box, 0 when the origin is inside, -1 on a miss.
double ray_box(double ox, double oy, double oz, double dx, double dy, double dz, double x0, double y0,
               double z0, double x1, double y1, double z1);
// Distance to the near surface of the sphere, -1 on a miss or from inside. The
// direction is taken as unit length.
double ray_sphere(double ox, double oy, double oz, double dx, double dy, double dz, double cx, double cy,
                  double cz, double r);
// The nearest visible solid (the earlier row on a tie) or the floor (only going down,
// only when strictly nearer) within maxd.
RayHit ray_world(double ox, double oy, double oz, double dx, double dy, double dz, double maxd);
// True when neither a visible solid nor the floor blocks the segment a-b.
bool ray_clear(double ax, double ay, double az, double bx, double by, double bz);
// True when a standing body (feet at y, radius r, 1.7 tall) fits at (x, z): steps no
// higher than 0.35 and beams 1.7 or more overhead do not count.
bool fx_spot_free(double x, double z, double r, double y);
// Rebuilds fx_solids: every "box" row tagged "solid", "door", "console", "wreck" or
// "glass", visible or not.
void fx_solids_build();
bool fx_is_solid(double row);

// ---- Impact effects ----------------------------------------------------------------------

// Empties the 22 effect lists and sets dc_next to 0; fx_solids is kept.
void fx_reset();
// Decal kinds: 0 bullet hole, 1 blood splat, 2 scorch, 3 (and any other) blood pool.
void fx_decal(double x, double y, double z, double face, double kind, double size);
// Particle kinds: 0 blood drop, 1 spark, 2 shell casing, 3 debris chip, 4 smoke puff;
// any other kind moves like a spark and is drawn like smoke. Five rand draws per
// particle, in the order speed, vx, vy, vz, life.
void fx_burst(double x, double y, double z, double n, double kind, double dx, double dy, double dz,
              double speed, double spread);
void fx_light(double x, double y, double z, double colour, double intensity, double radius, double life);
// Ages, moves and removes effects.
void fx_update(double dt);

// ---- Effect drawing (the platform's native 3-D pass) -----------------------------------

// plat_color, then one "box" plat_shape with the two rotations.
void fx_flat(double colour, double x, double y, double z, double sx, double sy, double sz, double a, double b);
// A decal square 0.006 thick across the face's axis.
void fx_box(double colour, double x, double y, double z, double face, double size);
// Every decal, then every particle.
void fx_draw();
// One plat_light per flash light.
void fx_lights_apply();
// A muzzle flash of four crossed boxes turned by one rand roll; blending off at its end.
void fx_flash(double x, double y, double z, double yaw, double pitch, double size);

}  // namespace modes
