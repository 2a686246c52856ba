#pragma once
// Setting several columns of one node at once, as the importer's builders do.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "rt/rt_scene.h"
#include "rt/value.h"

namespace editor {

inline void nd_set_each(double row, std::initializer_list<std::pair<std::string_view, rt::Value>> columns) {
    for (const auto& [column, value] : columns) rt::nd_set(row, column, value);
}

}  // namespace editor
