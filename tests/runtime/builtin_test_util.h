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

inline runtime::Value S(std::string_view s) { return runtime::make_string(s); }
inline runtime::Value N(double d) { return runtime::Value::number(d); }
inline runtime::Value L(std::initializer_list<runtime::Value> items) {
    std::vector<runtime::Value> v(items);
    return list_value_new(v.data(), v.size());
}

inline runtime::Value call(std::string_view name, std::initializer_list<runtime::Value> args = {}) {
    std::vector<runtime::Value> a(args);
    return builtin_call(name.data(), name.size(), a.data(), a.size());
}

inline std::string describe(const runtime::Value& v) { return runtime::builtin_result_text(v); }
