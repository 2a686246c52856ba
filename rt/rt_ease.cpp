/*
 * Turns a curve name and a time into progress, and uses that progress to blend numbers and angles.
 * ease clamps the time and hands it to curve, which tries the names one after another; ease_lerp
 * and ease_angle scale a difference by the result, the angle form after wrap_turn has shortened
 * it. No state is kept. The back and elastic curves leave 0..1 on the way, so a blend can pass its
 * end value.
 */
#include "rt/rt_ease.h"

#include <cmath>
#include <string_view>

#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

constexpr double kHalfTurn = 3.14159265;
constexpr double kTurn = 6.2831853;
constexpr double kQuarterTurn = 1.5707963;
// A third of a turn: the elastic sine repeats whenever 10 * t grows by 3, that is every 0.3 of t.
constexpr double kElastic = 2.0943951;

// Gives the order of ease_names. The aliases "smooth", "overshoot", "elastic" and "bounce" work in
// curve but are not listed. A new name needs a branch in curve as well, or it runs as linear.
constexpr std::string_view kNames[] = {
    "linear",      "step",        "quad_in",    "quad_out",       "quad_in_out", "cubic_in",    "cubic_out",
    "cubic_in_out", "sine_in",    "sine_out",   "sine_in_out",    "expo_in",     "expo_out",    "expo_in_out",
    "back_in",     "back_out",    "back_in_out", "elastic_in",    "elastic_out", "bounce_in",   "bounce_out",
};

// The runtime's sine, cosine and power, so both targets give the same bits.
double sin_(double x) { return rt_sin(x); }
double cos_(double x) { return rt_cos(x); }
double pow_(double b, double e) { return word_to_double(fp_result(std::pow(b, e), b, e)); }

double curve(std::string_view n, double t) {
    if (n == "step") return t >= 1 ? 1 : 0;
    if (n == "quad_in") return t * t;
    if (n == "quad_out") return 1 - (1 - t) * (1 - t);
    if (n == "quad_in_out") return t < 0.5 ? 2 * t * t : 1 - pow_(-2 * t + 2, 2) / 2;
    if (n == "cubic_in") return t * t * t;
    if (n == "cubic_out") return 1 - pow_(1 - t, 3);
    if (n == "cubic_in_out" || n == "smooth") return t < 0.5 ? 4 * t * t * t : 1 - pow_(-2 * t + 2, 3) / 2;
    if (n == "sine_in") return 1 - cos_(t * kQuarterTurn);
    if (n == "sine_out") return sin_(t * kQuarterTurn);
    if (n == "sine_in_out") return -(cos_(kHalfTurn * t) - 1) / 2;
    // The guard makes the start exact: the power alone gives 2^-10, about 0.001, at t = 0.
    if (n == "expo_in") return t <= 0 ? 0 : pow_(2, 10 * t - 10);
    if (n == "expo_out") return t >= 1 ? 1 : 1 - pow_(2, -10 * t);
    if (n == "expo_in_out") {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return t < 0.5 ? pow_(2, 20 * t - 10) / 2 : (2 - pow_(2, -20 * t + 10)) / 2;
    }
    // The factors differ by 1, so the curve ends at 1; at t = 0.5 it has dipped to about -0.088.
    if (n == "back_in") return 2.70158 * t * t * t - 1.70158 * t * t;
    if (n == "back_out" || n == "overshoot") {
        double u = t - 1;
        return 1 + 2.70158 * u * u * u + 1.70158 * u * u;
    }
    if (n == "back_in_out") {
        // Both halves give 0.5 at the middle: here 1 * (3.5949095 - 2.5949095) / 2, below with w =
        // -1 (-1 + 2) / 2. Change the constants only together.
        if (t < 0.5) return pow_(2 * t, 2) * (7.189819 * t - 2.5949095) / 2;
        double w = 2 * t - 2;
        return (pow_(w, 2) * (3.5949095 * w + 2.5949095) + 2) / 2;
    }
    if (n == "elastic_in") {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return -(pow_(2, 10 * t - 10) * sin_((10 * t - 10.75) * kElastic));
    }
    if (n == "elastic_out" || n == "elastic") {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return pow_(2, -10 * t) * sin_((10 * t - 0.75) * kElastic) + 1;
    }
    if (n == "bounce_out" || n == "bounce") return ease_bounce_out(t);
    if (n == "bounce_in") return 1 - ease_bounce_out(1 - t);
    // Reached by "linear" and by unknown names.
    return t;
}

}  // namespace

Value ease_names() {
    Value list = list_new();
    for (std::string_view n : kNames) list = list_append(list, make_string(n));
    return list;
}

double ease(const Value& name, double t) {
    // NaN fails both comparisons and passes through unclamped.
    if (t < 0) t = 0;
    else if (t > 1) t = 1;
    if (!name.is_string()) return t;
    return curve(string_bytes(name), t);
}

double ease_lerp(double a, double b, double t, const Value& name) { return a + (b - a) * ease(name, t); }

double wrap_turn_by(double d, double half, double full) {
    // The loop's exact results for any difference a scene plausibly holds; a huge one
    // (from a file) would take billions of turns, so beyond 1,000 turns reduce at once.
    // An infinite difference gives no turn at all; NaN stays NaN.
    if (std::isinf(d)) return 0;
    // fmod keeps the sign and leaves less than one whole turn, so the loops then run at most once.
    // `full` must be positive or they would not end.
    if (std::fabs(d) > 1000 * full) d = std::fmod(d, full);
    while (d > half) d -= full;
    while (d < -half) d += full;
    return d;
}

double wrap_turn(double d) { return wrap_turn_by(d, kHalfTurn, kTurn); }

// The result is not wrapped: from 3 to -3 the difference -6 becomes 0.2831853, so the angle runs
// from 3 to about 3.283.
double ease_angle(double a, double b, double t, const Value& name) {
    return a + wrap_turn(b - a) * ease(name, t);
}

// Four parabolas that meet at height 1, since k is 2.75 squared. Their lowest points rise from 0
// over 0.75 and 0.9375 to 0.984375, and the last one reaches 1 at t = 1.
double ease_bounce_out(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        double u = t - 1.5 / 2.75;
        return k * u * u + 0.75;
    }
    if (t < 2.5 / 2.75) {
        double u = t - 2.25 / 2.75;
        return k * u * u + 0.9375;
    }
    double u = t - 2.625 / 2.75;
    return k * u * u + 0.984375;
}

}  // namespace rt
