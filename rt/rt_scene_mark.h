#pragma once
// A mark of the running scene taken before a step: whether the step switched scenes
// since (the same scene reloaded too, since its clock starts again).
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

struct SceneMark {
    Value scene = get_value(keys::game_scene);
    double scene_t = get(keys::game_scene_t);
    bool moved() const { return !eq(scene, get_value(keys::game_scene)) || scene_t != get(keys::game_scene_t); }
};

}  // namespace rt
