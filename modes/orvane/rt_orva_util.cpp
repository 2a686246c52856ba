/*
 * Wraps the runtime's lists, store, scene options, collision and input in small calls for the
 * mode's other routines. The list readers turn a bad index into 0 or none, and the collision
 * wrapper relies on that to unpack its answer without length checks. The builders gather values in
 * a vector and hand them over as one list value. Nothing here keeps state of its own.
 */
#include "modes/orvane/rt_orva_util.h"

#include <cmath>
#include <vector>

#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes::orva {

double item(const Value& list, double i) {
    std::span<const Value> items = rt::list_items(list);
    // Written as a negated test so that NaN is refused along with negatives. A fractional index is
    // truncated: 2.7 reads element 2.
    if (!(i >= 0) || i >= static_cast<double>(items.size())) return 0;
    return rt::to_num(items[static_cast<size_t>(i)]);
}

Value item_value(const Value& list, double i) {
    std::span<const Value> items = rt::list_items(list);
    if (!(i >= 0) || i >= static_cast<double>(items.size())) return Value::none();
    return items[static_cast<size_t>(i)];
}

Value nums(const double* values, size_t count) {
    std::vector<Value> items;
    items.reserve(count);
    for (size_t i = 0; i < count; i++) items.push_back(Value::number(values[i]));
    return rt::list_value_new(items.data(), items.size());
}

Value nums(std::initializer_list<double> values) { return nums(values.begin(), values.size()); }

Value texts(std::initializer_list<std::string_view> values) {
    std::vector<Value> items;
    for (std::string_view v : values) items.push_back(rt::text(v));
    return rt::list_value_new(items.data(), items.size());
}

std::string keyed(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}

// A key that exists but holds none counts as missing.
bool cached(std::string_view key) { return rt::has(key) && !rt::get_value(key, Value::none()).is_none(); }

Value option(const keys::Option& o) { return rt::sc_ex(o.name, rt::text(o.dflt)); }
std::string option_text(const keys::Option& o) { return rt::display(option(o)); }

Contact sphere_contact(const Value& coll, double x, double y, double z, double radius) {
    Value r = rt::plat_coll_sphere(coll, x, y, z, radius);
    // The answer's seventh number is the touch flag, yet Contact puts it first; 0 to 2 are the
    // centre and 3 to 5 the normal. A short list reads as zeros, which means no contact.
    return {item(r, 6) > 0, item(r, 0), item(r, 1), item(r, 2), item(r, 3), item(r, 4), item(r, 5)};
}

bool key_down(std::string_view name) { return rt::input_source().key_down(name); }
bool key_pressed(std::string_view name) { return rt::input_source().key_pressed(name); }
bool pad_button(int n) { return rt::truth(rt::plat_gamepad_button(n)); }

// The type is tested first, so the bytes are read from strings alone.
bool is_text(const Value& v, std::string_view s) { return v.is_string() && rt::string_bytes(v) == s; }

}  // namespace modes::orva
