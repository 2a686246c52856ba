// The two solid queries the hero and the enemies share. A cloud (kind 1) carries a
// mover that comes down onto it from above and lets everything else pass.
#include <cmath>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

constexpr double kCloud = 1;
constexpr double kCloudTolerance = 0.06;

}  // namespace

double sy_hit_solid(double x, double y, double hw, double hh, double vy, double feet) {
    double n = rt::list_len(k::sd_x);
    for (double i = 0; i < n; i++) {
        double sx = item(k::sd_x, i), sy = item(k::sd_y, i), shh = item(k::sd_hh, i);
        if (!(std::fabs(x - sx) < hw + item(k::sd_hw, i)) || !(std::fabs(y - sy) < hh + shh)) continue;
        if (item(k::sd_k, i) != kCloud) return i;
        if (vy >= 0 && feet <= sy - shh + kCloudTolerance) return i;
    }
    return -1;
}

bool sy_ground_at(double x, double y) {
    double n = rt::list_len(k::sd_x);
    for (double i = 0; i < n; i++) {
        double sy = item(k::sd_y, i), shh = item(k::sd_hh, i);
        if (!(std::fabs(x - item(k::sd_x, i)) < item(k::sd_hw, i) + 0.05)) continue;
        if (!(std::fabs(y + 0.15 - sy) < shh + 0.1)) continue;
        if (item(k::sd_k, i) == kCloud && !(y - 0.05 <= sy - shh + kCloudTolerance)) continue;
        return true;
    }
    return false;
}

}  // namespace modes
