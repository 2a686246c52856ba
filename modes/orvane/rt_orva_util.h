#pragma once
// Small helpers the Orvane routines share: the one rand sequence, list reads and
// builders, cache keys, scene options and the input door.
#include <initializer_list>
#include <string>
#include <string_view>

#include "modes/orvane/rt_orva_keys.h"
#include "rt/value.h"

namespace modes::orva {

using rt::Value;

// rand(): the run's one sequence.
using rt::rand01;
// Element i of a list value as a number (0 outside the list).
double item(const Value& list, double i);
// Element i of a list value, none outside it (negative indices too).
Value item_value(const Value& list, double i);
Value nums(std::initializer_list<double> values);
Value nums(const double* values, size_t count);
// A list of texts.
Value texts(std::initializer_list<std::string_view> values);
std::string keyed(std::string_view prefix, std::string_view name);
// Whether a cache entry holds a value: entries of another project are kept as none.
bool cached(std::string_view key);
// The running scene's option, as sc_ex reads it.
Value option(const keys::Option& o);
std::string option_text(const keys::Option& o);
// plat_coll_sphere's answer: the centre pushed out of the level, the surface normal
// (pointing out toward the sphere) and whether the sphere touched anything.
struct Contact {
    bool touched;
    double x, y, z, nx, ny, nz;
};
Contact sphere_contact(const Value& coll, double x, double y, double z, double radius);
bool key_down(std::string_view name);
bool key_pressed(std::string_view name);
bool pad_button(int n);
// Whether v is the text `s`.
bool is_text(const Value& v, std::string_view s);

}  // namespace modes::orva
