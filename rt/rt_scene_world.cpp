// World transforms: only the yaw composes down the parent chain; the ancestors'
// other rotations and scales do not move a descendant.
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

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

constexpr std::string_view kPlacement[4] = {"px", "py", "pz", "ry"};

struct Placement {
    double px, py, pz, ry;
};
Placement placement_at(double row, double t) {
    double v[4];
    scene_store::values_at(row, kPlacement, t, v);
    return {v[0], v[1], v[2], v[3]};
}
double yaw_at(double row, double t) {
    double v[1];
    scene_store::values_at(row, std::span<const std::string_view>(kPlacement + 3, 1), t, v);
    return v[0];
}

}  // namespace

Vec3 nd_world_pos_t(double row, double t) {
    Placement own = placement_at(row, t);
    Vec3 p{own.px, own.py, own.pz};
    Chain chain;
    double parent = chain.par(row);
    for (int steps = 0; parent > 0 && steps < kMaxAncestors; steps++) {
        double q = chain.row_of(parent);
        if (q < 0) break;
        Placement up = placement_at(q, t);
        double c = rt_cos(up.ry), s = rt_sin(up.ry);
        double x = c * p.x + s * p.z;
        double z = -s * p.x + c * p.z;
        p.x = x + up.px;
        p.y = p.y + up.py;
        p.z = z + up.pz;
        parent = chain.par(q);
    }
    return p;
}

Vec3 nd_world_pos(double row) { return nd_world_pos_t(row, -1); }

double nd_world_yaw_t(double row, double t) {
    double yaw = yaw_at(row, t);
    Chain chain;
    double parent = chain.par(row);
    for (int steps = 0; parent > 0 && steps < kMaxAncestors; steps++) {
        double q = chain.row_of(parent);
        if (q < 0) break;
        yaw += yaw_at(q, t);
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
