// The guard table and roster: accessors, the reset from the scene's guard actors, and
// the small per-guard operations (weapon, alive, noise alert, animation, muzzle).
#include <cmath>
#include <string>
#include <string_view>

#include "modes/common/rt_list_view.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::num;

std::string column_key(std::string_view column) {
    std::string key(keys::gd_prefix);
    key += column;
    return key;
}

double node_col(double i, std::string_view column) { return rt::to_num(rt::nd_get(rt::to_num(gget(i, "node")), column)); }

}  // namespace

Value gget(double i, std::string_view column) { return rt::list_get(column_key(column), i); }
void gset(double i, std::string_view column, const Value& v) { rt::list_set(column_key(column), i, v); }
void gset(double i, std::string_view column, double v) { gset(i, column, num(v)); }
double gd_count() { return rt::list_len(keys::gd_node); }

void gd_reset() {
    for (std::string_view column : keys::gd_columns) rt::list_clear(column_key(column));
    double n = rt::list_len(rt::nk("id"));
    double hp = fps_diff() > 1.5 ? 100 * 1.3 : 100;
    for (double row = 0; row < n; row++) {
        if (!rt::scene_store::is_text(rt::nd_get(row, "kind"), "actor") ||
            !rt::scene_store::is_text(rt::nd_get(row, "tag"), tags::guard))
            continue;
        double px = rt::to_num(rt::nd_get(row, "px")), pz = rt::to_num(rt::nd_get(row, "pz"));
        double ph = rt::rand01() * 6.28;
        double lc = rt::rand01() * 0.3;
        // In the table's column order.
        const Value values[] = {
            num(row), num(hp), num(0),  rt::text("idle"), num(0), num(ph), num(0), num(0),
            num(lc),  num(px), num(pz), num(0),           num(0), num(0),  num(1), num(0),
            num(0),   num(0),  rt::nd_get(row, "ry"), num(0), num(0), num(px), num(pz),
        };
        static_assert(std::size(values) == std::size(keys::gd_columns));
        for (size_t c = 0; c < std::size(values); c++) rt::list_push(column_key(keys::gd_columns[c]), values[c]);
    }
}

double gd_weapon(double i) {
    double row = rt::to_num(gget(i, "node"));
    double w = rt::to_number(rt::nd_ex(row, "weapon", rt::text("1")));
    if (!(w >= 1)) return 1;  // below 1, and NaN ("nan" parses), is the pistol
    if (w > 4) return 4;
    return w;
}

bool gd_alive(double i) { return rt::to_num(gget(i, "st")) < 1.5; }

double gd_alive_count() {
    ListView st{keys::gd_st};
    double n = 0;
    for (size_t i = 0, count = rt::list_len(keys::gd_node); i < count; i++)
        if (st.num(i) < 1.5) n++;
    return n;
}

void gd_alert_near(double x, double z, double r) {
    for (double i = 0, n = gd_count(); i < n; i++) {
        if (!(rt::to_num(gget(i, "st")) < 0.5)) continue;
        double dx = x - node_col(i, "px"), dz = z - node_col(i, "pz");
        if (dx * dx + dz * dz < r * r) {
            gset(i, "st", 1);
            gset(i, "lx", x);
            gset(i, "lz", z);
            gset(i, "aim", 0.6);
        }
    }
}

void gd_set_anim(double i, std::string_view name) {
    if (rt::scene_store::is_text(gget(i, "an"), name)) return;
    gset(i, "an", rt::text(name));
    gset(i, "at", 0);
}

Vec3 gd_muzzle(double i) {
    double yaw = rt::to_num(gget(i, "yaw"));
    double s = std::sin(yaw), c = std::cos(yaw);
    return {node_col(i, "px") + 0.62 * s + 0.2 * c, node_col(i, "py") - 1.38, node_col(i, "pz") + 0.62 * c - 0.2 * s};
}

}  // namespace modes
