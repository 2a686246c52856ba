// Ball physics: held balls ride the paddle until launched; free balls move in short
// sub-steps and bounce off the walls, the paddle, the first brick they touch and the
// shield, and are lost once well behind the paddle.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_list_view.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;
using lists::set;

constexpr double kRadius = 0.3;
constexpr double kWallGap = 0.3;
constexpr double kPaddleReach2 = 0.3844;  // (0.32 + 0.3) squared
constexpr double kPaddleEnd = 0.32;
constexpr double kHeldZ = 0.64, kBouncedZ = 0.63;
// A sub-step is well under the ball's radius of 0.3, so a ball does not jump through a thin brick
// or the paddle between two tests.
constexpr double kStepLength = 0.12;
// Below this z the brick search is skipped, so a brick placed lower would not be felt by balls.
constexpr double kBrickZone = 2.0;
constexpr double kShieldLine = 0.9, kShieldReturn = 0.85;
constexpr double kLossLine = 2.5;
// The extra distance puts a bounced ball just clear of the brick, so the next sub-step does not
// count the same touch again.
constexpr double kPushOut = 0.002;
constexpr double kMinAlongZ = 0.28;
// Speed gained at a paddle bounce, and how far it may climb above the base: from 10 up to 18,
// after about 45 bounces.
constexpr double kSpeedGain = 0.18, kSpeedHeadroom = 8;
constexpr double kSlowFactor = 0.62;

double clamp(double v, double lo, double hi) { return rt::clampf(v, lo, hi); }
// Zero counts as positive, so the result can be used as a direction without losing the speed.
double sign_of(double v) { return v < 0 ? -1 : 1; }

double current_speed(bool slow) {
    double s = rt::get(keys::bk_speed);
    return slow ? s * kSlowFactor : s;
}

// The shield's own sound: the clank sample, higher, without going through bk_sfx.
void shield_sound() {
    if (!rt::truth(rt::plat_has_audio())) return;
    double h = rt::get(lists::JoinedKey(keys::bk_sfx_prefix, "clank"), -1);
    if (h >= 0) rt::plat_sample_play_pitch(h, rt::get(keys::bk_vol) * 0.6, 1.4);
}

// Working copy of one ball; bk_balls_step writes it back to the lists when the ball's step is
// done.
struct Ball {
    double x, z, vx, vz;
};

// A paddle bounce of a ball moving toward it; true when CATCH held it.
bool paddle_bounce(double i, Ball& b, double px, double pz, double hw) {
    // Where the ball met the paddle, -1 to 1 from end to end. With hw 1.3, a ball 0.81 right of
    // the centre gives 0.5.
    double u = clamp((b.x - px) / (hw + kPaddleEnd), -1, 1);
    // The angle from straight ahead in radians: u of 0.5 gives 0.525, and a paddle moving at 10
    // adds 0.12. The limit of 1.15 keeps the cosine positive, so the ball leaves toward the
    // bricks.
    double a = clamp(1.05 * u + clamp(0.012 * rt::get(keys::bk_pvx), -0.2, 0.2), -1.15, 1.15);
    // Raised before the speed is asked for below, so that the gain can already count for this
    // bounce.
    rt::put(keys::bk_speed, rt::min(rt::get(keys::bk_base_speed) + kSpeedHeadroom, rt::get(keys::bk_speed) + kSpeedGain));
    double s2 = bk_ball_speed();
    b.vx = std::sin(a) * s2;
    b.vz = std::cos(a) * s2;
    rt::put(keys::bk_combo, 0);
    rt::put(keys::bk_pb, 1);
    bk_sfx("paddle", 0.6, 0.9 + 0.25 * std::fabs(u));
    rt::plat_pfx_burst({b.x, -0.3, pz + 0.63, 10, 4, 0.35, 0.12, 0, rt::c_rgb(160, 230, 255), rt::c_rgb(80, 120, 255),
                        1, 0.3, 0, 0, 2});
    bool caught = false;
    // CATCH keeps the spot where the ball landed as its offset; the velocity set above is replaced
    // when bk_launch_ball runs.
    if (rt::get(keys::bk_t_catch) > 0) {
        set(keys::bl_stuck, i, 1);
        set(keys::bl_off, i, clamp(b.x - px, -hw, hw));
        bk_sfx("stick", 0.6, 1);
        caught = true;
    }
    // 0.63 is just more than the reach of 0.62, so the ball no longer touches the paddle.
    b.z = pz + kBouncedZ;
    return caught;
}

void trail(const Ball& b, bool fire) {
    if (fire) {
        // Sparks start up to 0.15 to either side of the ball on both axes, so the flame looks
        // ragged rather than like a line.
        double x = b.x + (rt::rand01() - 0.5) * 0.3;
        double z = b.z + (rt::rand01() - 0.5) * 0.3;
        double vx = (rt::rand01() - 0.5) * 1.5;
        double vy = -2 - 2 * rt::rand01();
        double vz = (rt::rand01() - 0.5) * 1.5;
        rt::plat_pfx_emit({x, -0.3, z, vx, vy, vz, 0.45, 0.55, 0.05, rt::c_rgb(255, 200, 80), rt::c_rgb(255, 50, 10), 0,
                           0, -0.3, 1});
        return;
    }
    rt::plat_pfx_emit({b.x, -0.3, b.z, 0, 0, 0, 0.28, 0.42, 0.05, rt::c_rgb(190, 230, 255), rt::c_rgb(120, 60, 255), 0,
                       0, 0, 0.7});
}

}  // namespace

void bk_balls_step(double dt, double px, double pz, double hw, bool launch) {
    double xmin = rt::get(keys::bk_xmin), xmax = rt::get(keys::bk_xmax), zmax = rt::get(keys::bk_zmax);
    bool fire = rt::get(keys::bk_t_fire) > 0;
    // Backwards, so that deleting ball i does not shift the balls still to be visited.
    for (double i = rt::list_len(keys::bl_x) - 1; i >= 0; i--) {
        Ball b{item(keys::bl_x, i), item(keys::bl_z, i), item(keys::bl_vx, i), item(keys::bl_vz, i)};
        bool lost = false;
        if (item(keys::bl_stuck, i) > 0.5) {
            // A held ball takes its place from the paddle and skips the movement and loss tests.
            b.x = px + item(keys::bl_off, i);
            b.z = pz + kHeldZ;
            if (launch) {
                bk_launch_ball(i);
                bk_sfx("launch", 0.6, 1);
                // The launch writes to the lists, so the copy has to be read again; otherwise the
                // write at the end would put the old velocity back.
                b.vx = item(keys::bl_vx, i);
                b.vz = item(keys::bl_vz, i);
            }
        } else {
            bool slow = rt::get(keys::bk_t_slow) > 0;
            double s = current_speed(slow);
            // The cap keeps an absurd speed option from freezing the frame; below about
            // 3,600 units per second at the frame cap it never binds.
            double n = rt::max(1, std::ceil(s * dt / kStepLength));
            // Written as a negated test so that a NaN count also ends at the cap. As an example of
            // the usual case, speed 18 over 1/60 second covers 0.3 and takes 3 sub-steps.
            if (!(n <= kMaxSubSteps)) n = kMaxSubSteps;
            double h = dt / n;
            bool held = false;
            // A caught or lost ball drops the rest of its movement for this step.
            for (double k = 0; k < n && !lost && !held; k++) {
                b.x += b.vx * h;
                b.z += b.vz * h;
                // The walls set the sign instead of flipping it, so a ball that already moves
                // inward is not sent back out.
                if (b.x < xmin + kWallGap) {
                    b.vx = std::fabs(b.vx);
                    bk_wall_fx(xmin + kWallGap, b.z);
                    b.x = xmin + kWallGap;
                }
                if (b.x > xmax - kWallGap) {
                    b.vx = -std::fabs(b.vx);
                    bk_wall_fx(xmax - kWallGap, b.z);
                    b.x = xmax - kWallGap;
                }
                if (b.z > zmax - kWallGap) {
                    b.vz = -std::fabs(b.vz);
                    bk_wall_fx(b.x, zmax - kWallGap);
                    b.z = zmax - kWallGap;
                }
                // The test is limited to balls coming toward the paddle, so one that has just
                // bounced, or comes back from the shield, passes through.
                if (b.vz < 0 && b.z > pz - 0.62 && b.z < pz + 0.67) {
                    // The nearest point on the paddle's centre line; measuring from it gives the
                    // paddle round ends.
                    double cx = clamp(b.x, px - hw, px + hw);
                    double dx = b.x - cx, dz = b.z - pz;
                    if (dx * dx + dz * dz < kPaddleReach2) held = paddle_bounce(i, b, px, pz, hw);
                }
                if (b.z > kBrickZone) {
                    // An empty result means no brick was touched and the ball keeps its course.
                    if (auto c = bk_ball_bricks(b.x, b.z, b.vx, b.vz, kRadius, fire)) b = {(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
                }
                // Tested before the loss line, which lies further back, so a raised shield catches
                // the ball first. It works once: the flag is cleared and the next ball goes
                // through.
                if (b.z < pz - kShieldLine && rt::get(keys::bk_barrier) > 0.5) {
                    rt::put(keys::bk_barrier, 0);
                    b.vz = std::fabs(b.vz);
                    shield_sound();
                    bk_firework(b.x, pz - kShieldReturn, rt::c_rgb(80, 240, 240), 0);
                    b.z = pz - kShieldReturn;
                }
                if (b.z < pz - kLossLine) lost = true;
            }
            // A ball that stands still has no direction to scale, and dividing by its length would
            // fail.
            if (std::sqrt(b.vx * b.vx + b.vz * b.vz) > 0.001) {
                // The speed is read again because a paddle bounce in this step may have raised it.
                double s2 = current_speed(rt::get(keys::bk_t_slow) > 0);
                double len = std::sqrt(b.vx * b.vx + b.vz * b.vz);
                b.vx = b.vx / len * s2;
                b.vz = b.vz / len * s2;
                // Keeps a ball from travelling almost sideways between the walls. At speed 10, a
                // vz of 0.5 becomes 2.8 and vx becomes 9.6, so the speed stays 10.
                if (std::fabs(b.vz) < kMinAlongZ * s2) {
                    b.vz = kMinAlongZ * s2 * sign_of(b.vz);
                    b.vx = std::sqrt(rt::max(0, s2 * s2 - b.vz * b.vz)) * sign_of(b.vx);
                }
            }
            trail(b, fire);
        }
        if (lost) {
            bk_ball_del(i);
            // Losing a ball costs a life only when none is left after the deletion.
            if (rt::list_len(keys::bl_x) < 0.5) bk_lose_life(b.x, b.z);
            // Skips the write below, since index i no longer belongs to this ball.
            continue;
        }
        set(keys::bl_x, i, b.x);
        set(keys::bl_z, i, b.z);
        set(keys::bl_vx, i, b.vx);
        set(keys::bl_vz, i, b.vz);
    }
}

void bk_launch_ball(double i) {
    // Half way out on a paddle of half width 1.3 gives 0.45, plus or minus up to 0.125 at random,
    // in radians. The floor of 0.3 avoids dividing by a tiny or zero width.
    double u = item(keys::bl_off, i) / rt::max(0.3, rt::get(keys::bk_pw)) * 0.9 + (rt::rand01() - 0.5) * 0.25;
    u = clamp(u, -1, 1);
    double s = bk_ball_speed();
    set(keys::bl_vx, i, std::sin(u) * s);
    set(keys::bl_vz, i, std::cos(u) * s);
    set(keys::bl_stuck, i, 0);
}

void bk_wall_fx(double x, double z) {
    bk_sfx("wall", 0.35, 0.95 + 0.1 * rt::rand01());
    // Raises the snare pulse to at least 0.6 without cutting a stronger one short.
    rt::put(keys::bk_ps, rt::max(rt::get(keys::bk_ps), 0.6));
    rt::plat_pfx_burst({x, -0.3, z, 6, 3, 0.3, 0.1, 0, rt::c_rgb(200, 220, 255), rt::c_rgb(120, 140, 255), 1, 0.3, 0,
                        0, 0});
}

// Returns the new x, z, vx and vz, or nothing when no brick is touched. One call handles one
// brick, the first in list order even if another is nearer.
std::optional<std::array<double, 4>> bk_ball_bricks(double x, double z, double vx, double vz, double r, bool fire) {
    double j = -1, bx = 0, bz = 0, bhw = 0, bhd = 0, cx = 0, cz = 0, d2 = 0;
    {
        // The inner block closes these views before bk_hit_brick changes the brick lists.
        ListView xs(keys::bk_x), zs(keys::bk_z), hws(keys::bk_hw), hds(keys::bk_hd), alive(keys::bk_alive);
        double n = static_cast<double>(xs.size());
        for (double k = 0; k < n; k++) {
            if (!(alive.num(k) > 0.5)) continue;
            double kx = xs.num(k), kz = zs.num(k), khw = hws.num(k), khd = hds.num(k);
            // A cheap box test first. Near a corner it can pass while the circle misses: 0.25
            // beyond on both axes gives 0.125, more than the squared radius of 0.09.
            if (!(std::fabs(x - kx) < khw + r && std::fabs(z - kz) < khd + r)) continue;
            double px = clamp(x, kx - khw, kx + khw), pz = clamp(z, kz - khd, kz + khd);
            double e2 = (x - px) * (x - px) + (z - pz) * (z - pz);
            if (!(e2 < r * r)) continue;
            j = k, bx = kx, bz = kz, bhw = khw, bhd = khd, cx = px, cz = pz, d2 = e2;
            break;
        }
    }
    if (j < 0) return std::nullopt;
    double nx, nz;
    // With the centre outside the brick, the bounce direction runs from the nearest point to the
    // ball, so corners deflect at a slant.
    if (d2 > 0.000001) {
        double d = std::sqrt(d2);
        nx = (x - cx) / d;
        nz = (z - cz) / d;
    } else {
        // With the centre inside there is no such direction, so the nearest face is used: 0.1 from
        // the side and 0.2 from the front sends the ball out sideways.
        double ox = bhw - std::fabs(x - bx), oz = bhd - std::fabs(z - bz);
        if (ox < oz) nx = x < bx ? -1 : 1, nz = 0;
        else nx = 0, nz = z < bz ? -1 : 1;
    }
    bool steel = item(keys::bk_t, j) == 2;
    bk_hit_brick(j, cx, cz, fire ? 1 : 0);
    bk_firework(cx, cz, fire ? rt::c_rgb(255, 150, 40) : item(keys::bk_c, j), 0);
    bk_sfx("pop", 0.35, 0.9 + 0.3 * rt::rand01());
    rt::put(keys::bk_ball_flash, 0.12);
    // A burning ball flies on unchanged through what it hits; it bounces only off steel that is
    // still standing, which is why alive is read after the hit.
    if (fire && (!steel || item(keys::bk_alive, j) < 0.5)) return std::array<double, 4>{x, z, vx, vz};
    double dot = vx * nx + vz * nz;
    // Reflects only a ball moving into the face: velocity (3, -4) on a face pointing along +z has
    // a dot of -4 and becomes (3, 4).
    if (dot < 0) {
        vx -= 2 * dot * nx;
        vz -= 2 * dot * nz;
    }
    if (d2 > 0.000001) {
        x = cx + (r + kPushOut) * nx;
        z = cz + (r + kPushOut) * nz;
    } else if (nx != 0) {
        // Moves the ball out through the chosen face and leaves its other coordinate alone.
        x = bx + nx * (bhw + r + kPushOut);
    } else {
        z = bz + nz * (bhd + r + kPushOut);
    }
    return std::array<double, 4>{x, z, vx, vz};
}

}  // namespace modes
