// The rolling ball: steering from keys, gamepad or autoplay, two jumps, braking,
// sub-stepped motion against the level with bounce, slide and friction, ground
// detection, impact sounds, respawn below the level, rolling orientation and sound.
#include <cmath>
#include <string>

#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

using namespace orva;

namespace {

constexpr double kRadius = 1.5, kGravity = 78.48, kJump = 40, kAccel = 100.0 / 4;
// A sub-step of 0.45 is under a third of the radius, which keeps the ball from passing through a
// surface between two contact tests.
constexpr double kDeadZone = 0.12, kStepReach = 0.45;
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

double stick(const Value& v) {
    double d = rt::to_num(v);
    // Values past the dead zone are not rescaled, so the output jumps from 0 to just over 0.12.
    return std::fabs(d) > kDeadZone ? d : 0;
}

struct Steer {
    double side = 0, fwd = 0, turn = 0;
};

// Later sources replace earlier ones instead of adding up: gamepad, then keys, then autoplay, then
// talking. With opposite keys held, the second test wins, so "w" with "s" goes backwards.
Steer steering() {
    Steer s;
    s.side = stick(rt::plat_gamepad_lx());
    s.fwd = -stick(rt::plat_gamepad_ly());
    s.turn = stick(rt::plat_gamepad_rx());
    if (key_down("w") || key_down("up")) s.fwd = 1;
    if (key_down("s") || key_down("down")) s.fwd = -1;
    if (key_down("a") || key_down("left")) s.side = -1;
    if (key_down("d") || key_down("right")) s.side = 1;
    if (key_down("q")) s.turn = 1;
    if (key_down("e")) s.turn = -1;
    if (rt::get(rt::keys::game_autoplay) > 0.5) {
        double t = rt::get(keys::ov_t);
        s.side = std::sin(0.45 * t);
        s.fwd = std::cos(0.31 * t);
    }
    // Talking stops side and forward steering but leaves the turn as it is.
    if (rt::get(keys::ov_talking) > 0.5) s.side = s.fwd = 0;
    return s;
}

// An impact of 20 gives volume 0.5 and a pitch of 0.625 plus up to 0.1, so harder hits sound
// louder and higher. Flooring a draw times 4.99 gives 0 to 4, matching the five boing samples.
void impact_sound(double impact) {
    double volume = rt::clampf(impact / 40, 0.15, 1);
    std::string name = "boing0" + rt::display(rt::num(std::floor(rand01() * 4.99)));
    double pitch = volume / 4 + 0.5 + rand01() * 0.1;
    ov_sfx(name, volume, pitch);
}

}  // namespace

// Reads the ball's state from the store, applies a jump, moves in sub-steps with a contact test
// after each, and writes the state back before turning the ball and adjusting its rolling sound.
void ov_ball_update(double dt) {
    Steer in = steering();
    bool brake = key_down("lshift") || key_down("rshift") || key_down("shift") || pad_button(1);
    double vx = rt::get(keys::ov_vx), vy = rt::get(keys::ov_vy), vz = rt::get(keys::ov_vz);

    bool pad = pad_button(0);
    // The pad reports a held button, so a press is recognised by comparing with the previous
    // frame's state. That state must be stored every frame, jump or not.
    bool jump = key_pressed("space") || (pad && rt::get(keys::ov_pad_a) < 0.5);
    if (rt::get(rt::keys::game_autoplay) > 0.5) {
        double t = rt::get(keys::ov_t);
        // True in the frame where t passes a multiple of 3 seconds: with t at 3.01 and dt at 0.02
        // the floors are 1 and 0. This needs ov_t to include dt already.
        if (std::floor(t / 3) != std::floor((t - dt) / 3)) jump = true;
    }
    rt::put(keys::ov_pad_a, pad ? 1 : 0);
    if (jump && !ov_near_talkable()) {
        // A jump from the ground starts the count afresh; in the air it goes on, to two at most.
        // The impulse is added to vy, so a second jump during a fall first has to cancel the
        // falling speed.
        if (rt::get(keys::ov_ground) > 0.5) rt::put(keys::ov_jumps, 0);
        if (rt::get(keys::ov_jumps) < 2) {
            vy -= kJump;
            rt::put(keys::ov_jumps, rt::get(keys::ov_jumps) + 1);
            ov_sfx("ball-jump", 0.8, 1);
        }
    }

    double ax = in.side * kAccel, az = in.fwd * kAccel;
    // Half the spin is left after each second, whatever the frame rate.
    double spin = (rt::get(keys::ov_spin) + in.turn * 100 / 3.6 * dt) * std::pow(0.5, dt);
    rt::put(keys::ov_spin, spin);

    Value coll = rt::get_value(keys::ov_coll.name, rt::num(keys::ov_coll.dflt));
    double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
    double speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    // At speed 40 and a 1/60 second frame the ball covers 0.667, which makes two sub-steps. A
    // resting ball still gets one, and the limit of 12 bounds the work, at the price of longer
    // steps at very high speed.
    double n = std::ceil(speed * dt / kStepReach);
    if (!(n >= 1)) n = 1;
    if (n > 12) n = 12;
    double h = dt / n;
    bool talking = rt::get(keys::ov_talking) > 0.5;
    bool grounded = false;
    double impact = 0;
    for (double step = 0; step < n; step++) {
        vx += ax * h;
        vy += kGravity * h;
        vz += az * h;
        if (brake || talking) {
            // The share of velocity kept per second is 0.18 when braking and 0.001 when talking.
            // Raising it to h makes the result independent of the number of sub-steps.
            double kk = std::pow(1 - (talking ? 0.999 : 0.82), h);
            vx *= kk;
            vz *= kk;
            vy *= talking ? kk : std::pow(0.18, h);
        }
        bx += vx * h;
        by += vy * h;
        bz += vz * h;
        Contact c = sphere_contact(coll, bx, by, bz, kRadius);
        if (!c.touched) continue;
        // Continue from the corrected centre, so the next sub-step does not start inside the
        // surface.
        bx = c.x;
        by = c.y;
        bz = c.z;
        double nx = c.nx, ny = c.ny, nz = c.nz;
        double vn = vx * nx + vy * ny + vz * nz;
        // The normal points towards the ball, so a negative vn means it is moving into the
        // surface; a ball already leaving is not altered.
        if (vn < 0) {
            if (vn < -6) {
                // Removing 1.75 times the normal speed turns it round at three quarters: -20
                // becomes 15. Slower contacts lose just the normal part, so the ball slides or
                // rests instead of hopping.
                double b = 1.75 * vn;
                vx -= b * nx;
                vy -= b * ny;
                vz -= b * nz;
                impact = rt::max(impact, -vn);
            } else {
                vx -= vn * nx;
                vy -= vn * ny;
                vz -= vn * nz;
            }
            // Friction takes 18 percent per second off the sliding speed, in x and z only.
            double f = std::pow(0.82, h);
            double d = vx * nx + vy * ny + vz * nz;
            vx -= (vx - d * nx) * (1 - f);
            vz -= (vz - d * nz) * (1 - f);
        }
        // An upward normal has negative y; the limit accepts slopes up to about 63 degrees.
        if (ny < -0.45) grounded = true;
    }
    // Only a landing resets the jumps. Resetting during continued contact would erase a jump
    // counted in this same frame, so the old ground flag must be read before it is overwritten.
    if (grounded && rt::get(keys::ov_ground) < 0.5) rt::put(keys::ov_jumps, 0);
    rt::put(keys::ov_ground, grounded ? 1 : 0);
    if (impact > 0) impact_sound(impact);

    Value bounds = rt::get_value(keys::ov_bounds, nums(keys::ov_bounds_ball_default, 6));
    // Item 4 is the largest y of the level, its lowest point; 300 units below it the ball returns
    // to the spawn at rest.
    if (by > item(bounds, 4) + 300) {
        Value p = rt::get_value(keys::ov_spawn, nums({0, 0, 0}));
        bx = item(p, 0);
        by = item(p, 1);
        bz = item(p, 2);
        vx = vy = vz = 0;
    }
    rt::put(keys::ov_bx, bx);
    rt::put(keys::ov_by, by);
    rt::put(keys::ov_bz, bz);
    rt::put(keys::ov_vx, vx);
    rt::put(keys::ov_vy, vy);
    rt::put(keys::ov_vz, vz);

    // Rolling without slipping turns at speed divided by radius: vx of 3 gives 2 radians per
    // second about z.
    double wx = -vz / kRadius, wy = -spin, wz = vx / kRadius;
    if (!grounded) {
        wx *= 0.98;
        wz *= 0.98;
    }
    double w = std::sqrt(wx * wx + wy * wy + wz * wz);
    // Skipping tiny turns also avoids dividing by a zero w.
    if (w * dt > 0.0001) {
        Value turn = ov_axis_angle(wx / w, wy / w, wz / w, w * dt);
        // The new turn goes on the left, so it acts about the world's axes and not the ball's own.
        rt::put(keys::ov_rot, ov_rot_mul(turn, rt::get_value(keys::ov_rot, nums(kIdentity, 9))));
    }

    double voice = rt::get(keys::ov_roll_v);
    if (voice >= 0) {
        double s = (std::fabs(vx) + std::fabs(vy) + std::fabs(vz)) * 0.05;
        // The voice is silenced in the air rather than stopped. The last value follows the summed
        // speeds: a sum of 20 gives 1.
        rt::plat_voice(voice, grounded && s > 0.05 ? 0.7 : 0, rt::clampf(s, 0.05, 3));
    }
}

// Nine numbers row by row, for an axis of length 1. A quarter turn about z gives 0, -1, 0, 1, 0,
// 0, 0, 0, 1, which takes x to y.
Value ov_axis_angle(double x, double y, double z, double a) {
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    return nums({t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
                 t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c});
}

// Multiplies A by B, then makes the rows perpendicular and of length 1 again. Without this,
// rounding would build up over the frames and skew or scale the ball.
Value ov_rot_mul(const Value& A, const Value& B) {
    double m[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[3 * i + j] = item(A, 3 * i) * item(B, j) + item(A, 3 * i + 1) * item(B, j + 3) +
                           item(A, 3 * i + 2) * item(B, j + 6);
    double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
    double L = std::sqrt(a * a + b * b + c * c);
    // The share of row 0 contained in row 1; it is divided by L squared because row 0 is not
    // normalised yet.
    double kk = (a * d + b * e + c * f) / (L * L);
    d -= kk * a;
    e -= kk * b;
    f -= kk * c;
    a /= L;
    b /= L;
    c /= L;
    double M = std::sqrt(d * d + e * e + f * f);
    d /= M;
    e /= M;
    f /= M;
    // The third row is the cross product of the first two, replacing the multiplied one, so the
    // result stays a rotation.
    return nums({a, b, c, d, e, f, b * f - c * e, c * d - a * f, a * e - b * d});
}

}  // namespace modes
