#include "rt/value.h"

#include <cmath>

#include "rt/input_source.h"
#include "runtime/builtins.h"
#include "runtime/rt_table.h"
#include "runtime/number_text.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace rt {

double to_num(const Value& v) { return value_to_f64(v); }

std::string display(const Value& v) { return value_to_text(v); }
void display(std::string& out, const Value& v) { value_to_text(out, v); }

double length(const Value& v) {
    if (v.is_list()) return static_cast<double>(list_items(v).size());
    return static_cast<double>(char_count(string_text(v)));
}

Value add(const Value& a, const Value& b) { return Value::adopt(rt_add(a.bits(), b.bits())); }

bool truth(const Value& v) {
    if (v.is_none() || v.is_false()) return false;
    if (v.is_number()) return v.as_number() != 0;  // NaN is true
    return true;
}

bool eq(const Value& a, const Value& b) { return value_equal(a, b); }

bool eq_exact(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number()) return a.as_number() == b.as_number();
    return rt_eq(a.bits(), b.bits()) == Value::boolean(true).bits();
}

// Both targets give the same NaN for a NaN that no operand brought in.
double atan2(double y, double x) {
    if (y == 0 && x == 0) return 0;
    return word_to_double(fp_result(std::atan2(y, x), y, x));
}

double tan(double x) { return word_to_double(fp_result(std::tan(x), x, x)); }

double mouse_dx() { return pointer_motion().dx; }
double mouse_dy() { return pointer_motion().dy; }

Value trim(const Value& v) {
    if (v.is_string()) return make_string(uni_trim(string_text(v)));
    return make_string(uni_trim(value_to_text(v)));
}


double rand01() { return runtime::next_rand(); }

double to_number(const Value& v) {
    if (v.is_string()) return text_to_f64(string_text(v));
    return text_to_f64(value_to_text(v));
}

}  // namespace rt
