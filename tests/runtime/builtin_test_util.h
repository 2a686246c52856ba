#pragma once
// Calls builtins by name from tests and describes results with their kind, so a table
// row can say whether it expects the number 3 or the text "3".
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "runtime/builtins.h"
#include "runtime/builtins_selftest.h"
#include "runtime/value.h"

inline Value S(std::string_view s) { return make_string(s); }
inline Value N(double d) { return Value::number(d); }
inline Value L(std::initializer_list<Value> items) {
    std::vector<Value> v(items);
    return list_value_new(v.data(), v.size());
}

inline Value call(std::string_view name, std::initializer_list<Value> args = {}) {
    std::vector<Value> a(args);
    return builtin_call(name.data(), name.size(), a.data(), a.size());
}

inline std::string describe(const Value& v) { return builtin_result_text(v); }
