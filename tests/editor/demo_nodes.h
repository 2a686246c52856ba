#pragma once
// Reading generated scenes back in the demo tests: node columns by row, and the rows of
// a kind, name or tag.
#include <string>
#include <string_view>
#include <vector>

#include "rt/rt_scene.h"
#include "rt/value.h"

namespace demo_test {

inline std::string col(double row, std::string_view column) { return rt::display(rt::nd_get(row, column)); }
inline double coln(double row, std::string_view column) { return rt::to_num(rt::nd_get(row, column)); }
inline std::string field(std::string_view name) { return rt::display(rt::sc_get(name, rt::text(""))); }

// Rows whose column equals the text, in row order.
inline std::vector<double> rows_where(std::string_view column, std::string_view value) {
    std::vector<double> out;
    for (double r = 0; r < rt::nd_count(); r++)
        if (col(r, column) == value) out.push_back(r);
    return out;
}

}  // namespace demo_test
