// A guard's pose from its animation state: idle sway, walk and run strides, aim with
// the recoil of its own shots, the flinch of a hit by zone, and the fall or crumple
// of a death. Reads only; writes nothing.
#include <cmath>

#include "modes/shooter/rt_guard.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::max;

double col(double i, std::string_view column) { return rt::to_num(gget(i, column)); }
double unit(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }
// The ease curves "quad_in" and "quad_out".
double quad_in(double u) { return u * u; }
double quad_out(double u) { return 1 - (1 - u) * (1 - u); }

GuardPose idle(double tau) {
    return {0.04, 0.05, -0.04, 0.05, 0.08 + 0.03 * std::sin(1.3 * tau), 0.15, 0.55, 0.85,
            0.025 * std::sin(1.6 * tau), 0.08 * std::sin(0.45 * tau), 0, 0};
}

GuardPose walk(double ph) {
    double s = std::sin(ph), c = std::cos(ph);
    return {0.45 * s, 0.1 + 0.55 * max(0, -c), -(0.45 * s), 0.1 + 0.55 * max(0, c), -(0.35 * s), 0.2,
            0.45 + 0.08 * s, 0.9, -0.04, 0, 0.03 * std::fabs(s), 0};
}

GuardPose run(double ph) {
    double s = std::sin(ph), c = std::cos(ph);
    return {0.85 * s, 0.25 + 1.2 * max(0, -c), -(0.85 * s), 0.25 + 1.2 * max(0, c), -(0.7 * s), 1.2,
            0.4 - 0.5 * s, 1.3, -0.28, 0.12, 0.07 * std::fabs(s), 0};
}

GuardPose aim(double tau, double f) {
    return {0.15, 0.12, -0.18, 0.08, 1.25, 0.45, 1.57 - 4 * f, 0, 0.2 * (4 * f) - 0.05, 0.03 * std::sin(0.7 * tau), 0, 0};
}

GuardPose hit(double zone, double m) {
    if (zone == 0) return {0.1, 0.1, -0.1, 0.1, 0.3, 0.4, 0.8, 0.6, 0.3 * m, 0.7 * m, 0, 0};
    if (zone == 2) return {-(0.3 * m), 0.9 * m, 0.2, 0.2, 0.9 * m, 0.3, 0.6, 0.8, -(0.35 * m), -(0.2 * m), -(0.12 * m), 0};
    return {0.1, 0.2, -0.1, 0.2, 0.9 * m, 0.8, 0.2 + 0.6 * m, 0.5, 0.45 * m, 0.25 * m, 0, 0};
}

GuardPose die(double t, double d) {
    double fall = quad_in(unit(t / 0.8));
    double k = 1.9 * quad_out(unit(t / 0.45));
    double r = quad_in(unit((t - 0.35) / 0.6));
    // The landing rebound over the 0.25 s after the fall.
    double b = t > 0.8 ? 0.04 * std::sin(12.56 * (t - 0.8 < 0.25 ? t - 0.8 : 0.25)) : 0;
    if (d == 0)  // crumples where it stands
        return {-(0.6 * k) / 1.9, k, -(0.5 * k) / 1.9, 0.9 * k, 0.3, 0.4, 0.2, 0.3, -(0.4 * r), 0.3, 0.28 * k,
                -(1.35 * r) + b};
    return {0.2 * fall, 0.3 * fall, -(0.1 * fall), 0.5 * fall, 1.6 * fall, 0.2, 2.2 * fall, 0.1, 0.25 * fall * d,
            0.5 * fall, 0, 1.48 * fall * d + b};
}

}  // namespace

GuardPose gd_pose(double i) {
    Value an = gget(i, "an");
    double tau = rt::get(rt::keys::game_t) + 0.7 * col(i, "node");
    using rt::scene_store::is_text;
    if (is_text(an, "walk")) return walk(col(i, "ph"));
    if (is_text(an, "run")) return run(col(i, "ph"));
    if (is_text(an, "aim")) return aim(tau, col(i, "fl"));
    if (is_text(an, "hit")) return hit(col(i, "hz"), col(i, "ht") / 0.32);
    if (is_text(an, "die")) return die(col(i, "at"), col(i, "df"));
    return idle(tau);
}

}  // namespace modes
