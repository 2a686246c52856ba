// Guard movement: walking toward a point with sliding along solids, turning toward a
// heading, and the patrol route of the node's "patrol" option.
#include <cmath>
#include <string>
#include <string_view>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_guard.h"
#include "rt/rt_ease.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::num;

// The body a guard moves as: 0.3 around its feet.
constexpr double kBodyRadius = 0.3;
constexpr double kHalfTurn = 3.14159, kTurn = 6.28318;

double node_of(double i) { return rt::to_num(gget(i, "node")); }

void set_heading(double i, double heading) {
    gset(i, "yaw", heading);
    rt::nd_set(node_of(i), "ry", num(heading));
}

}  // namespace

double gd_wrap(double diff) {
    // A heading loaded as inf or 1e10 from a scene file must not spin the loop.
    if (!std::isfinite(diff)) return 0;
    return rt::wrap_turn_by(diff, kHalfTurn, kTurn);
}

double gd_walk_to(double i, double tx, double tz, double speed, double dt) {
    double row = node_of(i);
    double gx = rt::to_num(rt::nd_get(row, "px")), gz = rt::to_num(rt::nd_get(row, "pz"));
    double dx = tx - gx, dz = tz - gz;
    double d = std::sqrt(dx * dx + dz * dz);
    if (d < 0.05) return d;
    double step = rt::min(d, speed * dt);
    double nx = gx + dx / d * step, nz = gz + dz / d * step;
    double gy = rt::to_num(rt::nd_get(row, "py"));
    if (fx_spot_free(nx, nz, kBodyRadius, gy)) {
        rt::nd_set(row, "px", num(nx));
        rt::nd_set(row, "pz", num(nz));
    } else if (fx_spot_free(nx, gz, kBodyRadius, gy)) {
        rt::nd_set(row, "px", num(nx));
    } else if (fx_spot_free(gx, nz, kBodyRadius, gy)) {
        rt::nd_set(row, "pz", num(nz));
    }
    double yaw = rt::to_num(gget(i, "yaw"));
    double diff = gd_wrap(rt::atan2(dx, dz) - yaw);
    set_heading(i, yaw + diff * rt::min(1, 6 * dt));
    return d - step;
}

void gd_face(double i, double target, double k) {
    double yaw = rt::to_num(gget(i, "yaw"));
    set_heading(i, yaw + gd_wrap(target - yaw) * rt::min(1, k));
}

std::vector<double> gd_patrol_points(double i) {
    std::string route = rt::display(rt::nd_ex(node_of(i), "patrol", rt::empty_text()));
    std::vector<double> out;
    size_t start = 0;
    while (start <= route.size()) {
        size_t end = route.find('_', start);
        if (end == std::string::npos) end = route.size();
        Value piece = rt::trim(rt::text(std::string_view(route).substr(start, end - start)));
        if (rt::length(piece) > 0) out.push_back(rt::to_number(piece));
        start = end + 1;
    }
    return out;
}

}  // namespace modes
