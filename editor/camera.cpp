#include "editor/camera.h"
#include "editor/editor_keys.h"

#include <string_view>

#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

// A camera key, the scene column that keeps it, and two numbers apart from the key's
// own default: reset_to is what Reset Camera gives it (the key's default but for ed_ty,
// one below its 0), when_missing what is read when the scene or the store holds no
// value (ed_yaw 0, ed_pitch 0.3 and ed_dist 14 against the keys' 0.6, 0.42 and 16).
struct Pair {
    rt::NumKey key;
    std::string_view field;
    double reset_to, when_missing;
};
constexpr Pair kPairs[] = {
    {keys::ed_tx, "camx", 0, 0},           {keys::ed_ty, "camy", -1, 0},
    {keys::ed_tz, "camz", 0, 0},           {keys::ed_yaw, "camyaw", 0.6, 0},
    {keys::ed_pitch, "campitch", 0.42, 0.3}, {keys::ed_dist, "camzd", 16, 14},
};

void reset_canvas_view() {
    rt::put(keys::c2_zoom, 1.0);
    rt::put(keys::c2_ox, 0.0);
    rt::put(keys::c2_oy, 0.0);
}

}  // namespace

void view_store_camera() {
    for (const Pair& p : kPairs) rt::sc_set(p.field, rt::num(rt::get(p.key, p.when_missing)));
}

void view_restore_camera() {
    for (const Pair& p : kPairs) {
        double v = rt::to_num(rt::sc_get(p.field, rt::num(p.when_missing)));
        if (p.key.name == keys::ed_dist.name) v = rt::max(1, v);
        rt::put(p.key, v);
    }
    reset_canvas_view();
}

void view_reset_camera() {
    for (const Pair& p : kPairs) rt::put(p.key, p.reset_to);
    reset_canvas_view();
}

}  // namespace editor
