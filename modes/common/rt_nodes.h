#pragma once
// Node columns of the running scene read as numbers and compared as texts, and
// numbers written as num_str writes them.
#include <string>
#include <string_view>

#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

inline double ncol(double row, std::string_view column) { return rt::to_num(rt::nd_get(row, column)); }
// True when the column holds exactly that text.
inline bool ncol_is(double row, std::string_view column, std::string_view text) {
    return rt::scene_store::is_text(rt::nd_get(row, column), text);
}
inline std::string num_text(double v) { return rt::display(rt::num(v)); }
inline double node_rows() { return rt::list_len(rt::nk("id")); }

}  // namespace modes
