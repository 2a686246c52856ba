#include "editor/camera.h"
#include "editor/editor_keys.h"

#include <string_view>

#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

struct Pair {
    std::string_view key, field;
    double reset, dflt;
};
constexpr Pair kPairs[] = {
    {"ed_tx", "camx", 0, 0},          {"ed_ty", "camy", -1, 0},
    {"ed_tz", "camz", 0, 0},          {"ed_yaw", "camyaw", 0.6, 0},
    {"ed_pitch", "campitch", 0.42, 0.3}, {"ed_dist", "camzd", 16, 14},
};

void reset_canvas_view() {
    rt::put(keys::c2_zoom, 1.0);
    rt::put(keys::c2_ox, 0.0);
    rt::put(keys::c2_oy, 0.0);
}

}  // namespace

void view_store_camera() {
    for (const Pair& p : kPairs) rt::sc_set(p.field, rt::num(rt::get(p.key, p.dflt)));
}

void view_restore_camera() {
    for (const Pair& p : kPairs) {
        double v = rt::to_num(rt::sc_get(p.field, rt::num(p.dflt)));
        if (p.key == "ed_dist") v = rt::max(1, v);
        rt::put(p.key, v);
    }
    reset_canvas_view();
}

void view_reset_camera() {
    for (const Pair& p : kPairs) rt::put(p.key, p.reset);
    reset_canvas_view();
}

}  // namespace editor
