#pragma once
// The value layer of the compiled half: what compiled code does with values, written
// once. Coercion, display text and `+` are the runtime's own; truth and equality
// follow the compiled language, which differs from the interpreter's truth test.
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt {

// The runtime's value names, used by the compiled half as its own.
using runtime::Value;
using runtime::char_count;
using runtime::list_append;
using runtime::list_index_get;
using runtime::list_items;
using runtime::list_new;
using runtime::list_value_new;
using runtime::make_string;
using runtime::string_bytes;
using runtime::string_text;
using runtime::value_equal;
using runtime::value_to_f64;
using runtime::value_to_text;
using runtime::word_to_double;

inline Value num(double d) { return Value::number(d); }
inline Value text(std::string_view s) { return make_string(s); }
inline Value boolean(bool b) { return Value::boolean(b); }

// Number coercion of arithmetic and comparisons: numbers as they are, true 1, texts
// trimmed and parsed (0 when they do not parse), everything else 0.
double to_num(const Value& v);
// The display text (what num_str writes).
std::string display(const Value& v);
void display(std::string& out, const Value& v);
// Text length in code points, list length in items, 0 for anything else.
double length(const Value& v);
// `+`: two numbers add; a text on either side joins both display texts; else none.
Value add(const Value& a, const Value& b);

// A condition of compiled code: numbers other than 0, true, and every text and list
// (the empty ones too) are true; false and none are false.
bool truth(const Value& v);
// The language's `==`: numbers closer than 1e-12, texts with equal bytes, none, false
// and true only themselves; never a list, never a number against a text.
bool eq(const Value& a, const Value& b);
// Equality of the scene model: two numbers only when exactly equal, otherwise `==`.
bool eq_exact(const Value& a, const Value& b);

// Functions compiled code calls that the builtin table does not carry.
double atan2(double y, double x);  // atan2(0, 0) is 0, whatever the zero signs
double tan(double x);
double mouse_dx();  // pointer motion since the previous frame, 0 without a mouse
double mouse_dy();
Value trim(const Value& v);  // display text without white space at both ends

// Builtins compiled code calls often, as the builtin would answer.
// min and max: when one is NaN the other is given. Inline: the drawing loops call them
// per row.
inline double min(double a, double b) {
    if (a != a) return b;
    if (b != b) return a;
    return a < b ? a : b;
}
inline double max(double a, double b) {
    if (a != a) return b;
    if (b != b) return a;
    return a > b ? a : b;
}
// to_number: the display text trimmed and parsed; 0 when it does not parse (true is 0).
double to_number(const Value& v);
// rand: the next number in [0, 1) of the run's one random sequence.
double rand01();

}  // namespace rt
