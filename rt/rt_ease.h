#pragma once
// Named easing curves and the eased interpolations of numbers and angles.
// The constants are the decimal values the scene files were made with (3.14159265,
// 6.2831853, ...), not full-precision multiples of pi: changing them moves keyframed
// poses and angle wraps.
#include "rt/value.h"

namespace rt {

// The 21 curve names in their listed order.
Value ease_names();
// The eased progress of t (clamped to 0..1) by the named curve; a name that is not
// a curve or alias (any other text, any non-text) is linear.
double ease(const Value& name, double t);
double ease_lerp(double a, double b, double t, const Value& name);
// a plus the eased share of the shorter turn from a to b.
double ease_angle(double a, double b, double t, const Value& name);
double ease_bounce_out(double t);

// The difference of two angles brought into -3.14159265..3.14159265 by whole turns of
// 6.2831853, as repeated subtraction gives it.
double wrap_turn(double d);
// The same with the caller's half and whole turn (modules written with other digits).
double wrap_turn_by(double d, double half, double full);

}  // namespace rt
