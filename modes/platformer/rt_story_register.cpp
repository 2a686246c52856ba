// The platformer mode joins the game shell's mode registry at start-up, with its
// native 3-D hooks (the page's lights and its world).
#include <cmath>

#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "modes/platformer/rt_story_tags.h"
#include "modes/register_modes.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"

namespace modes {

namespace {

// The page's objects, which the mode draws itself, and every node beyond the page in
// view (hidden).
bool draws_node(double row) {
    rt::Value tag = rt::nd_get(row, "tag");
    for (std::string_view own : {tags::fruit, tags::puff, std::string_view("player"), tags::eggblock, tags::spring,
                                  tags::flower, tags::tree, tags::cloudface})
        if (rt::kind_is(tag, own)) return true;
    double px = rt::to_num(rt::nd_get(row, "px")), sx = rt::to_num(rt::nd_get(row, "sx"));
    double pz = rt::to_num(rt::nd_get(row, "pz"));
    return std::fabs(px - rt::get(keys::sy_cam_x)) > sx + 22 + std::fabs(pz) * 0.6;
}

}  // namespace

void register_platformer() {
    rt::mode_register(rt::Mode::story, {.enter = story_enter,
                                        .leave = story_leave,
                                        .update = story_update,
                                        .hud = story_hud,
                                        .lights = story_lights,
                                        .world_native = story_world_native,
                                        .draws_node = draws_node});
}

}  // namespace modes
