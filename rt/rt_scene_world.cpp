// World transforms: only the yaw composes down the parent chain; the ancestors'
// other rotations and scales do not move a descendant.
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

namespace rt {

namespace {

constexpr int kMaxAncestors = 64;

// One scene's id and par columns, read once per call: a walk looks the parent up
// in place instead of going through the store for every row.
struct Chain {
    Value ids = scene_store::list_at(nk("id"));
    Value pars = scene_store::list_at(nk("par"));
    double row_of(double id) const {
        std::span<const Value> items = list_items(ids);
        for (size_t r = 0; r < items.size(); r++)
            if (scene_store::is_number(items[r], id)) return static_cast<double>(r);
        return -1;
    }
    double par(double row) const {
        std::span<const Value> items = list_items(pars);
        size_t r = static_cast<size_t>(row);
        return r < items.size() ? to_num(items[r]) : 0;
    }
};

double value_at(double row, std::string_view column, double t) { return to_num(nd_val(row, column, t)); }

}  // namespace

Vec3 nd_world_pos_t(double row, double t) {
    Vec3 p{value_at(row, "px", t), value_at(row, "py", t), value_at(row, "pz", t)};
    Chain chain;
    double parent = chain.par(row);
    for (int steps = 0; parent > 0 && steps < kMaxAncestors; steps++) {
        double q = chain.row_of(parent);
        if (q < 0) break;
        double a = value_at(q, "ry", t);
        double c = rt_cos(a), s = rt_sin(a);
        double x = c * p.x + s * p.z;
        double z = -s * p.x + c * p.z;
        p.x = x + value_at(q, "px", t);
        p.y = p.y + value_at(q, "py", t);
        p.z = z + value_at(q, "pz", t);
        parent = chain.par(q);
    }
    return p;
}

Vec3 nd_world_pos(double row) { return nd_world_pos_t(row, -1); }

double nd_world_yaw_t(double row, double t) {
    double yaw = value_at(row, "ry", t);
    Chain chain;
    double parent = chain.par(row);
    for (int steps = 0; parent > 0 && steps < kMaxAncestors; steps++) {
        double q = chain.row_of(parent);
        if (q < 0) break;
        yaw += value_at(q, "ry", t);
        parent = chain.par(q);
    }
    return yaw;
}

double nd_world_yaw(double row) { return nd_world_yaw_t(row, -1); }

Vec3 nd_local_from_world(double parent, double wx, double wy, double wz) {
    if (parent <= 0) return {wx, wy, wz};
    double q = nd_find(num(parent));
    if (q < 0) return {wx, wy, wz};
    Vec3 p = nd_world_pos(q);
    double yaw = nd_world_yaw(q);
    double dx = wx - p.x, dy = wy - p.y, dz = wz - p.z;
    double c = rt_cos(yaw), s = rt_sin(yaw);
    return {c * dx - s * dz, dy, s * dx + c * dz};
}

}  // namespace rt
