#pragma once
// Store keys of the scene model. A scene is nothing but store entries under the
// prefix held in "ns": fields under prefix + "sc_", node columns under prefix + "n_",
// keyframe lists under prefix + "k_", clip lists under prefix + "c_".
#include <string_view>

#include "rt/store.h"

namespace rt::keys {

constexpr std::string_view kPrefix = "ns";
constexpr std::string_view kField = "sc_";
constexpr std::string_view kColumn = "n_";
constexpr std::string_view kKey = "k_";
constexpr std::string_view kClip = "c_";
// The selected node ids, never prefixed.
inline constexpr ListKey sel_ids{"sel_ids"};

// The 28 node columns in their fixed order.
constexpr std::string_view kColumns[28] = {
    "id", "kind", "name", "par", "px", "py", "pz", "rx", "ry", "rz", "sx", "sy", "sz", "col",
    "src", "vis", "lock", "tag", "scr", "a", "b", "c", "d", "txt", "ex", "w", "h", "anc",
};
constexpr std::string_view kTextColumns[8] = {"kind", "name", "src", "tag", "scr", "txt", "ex", "anc"};
constexpr std::string_view kAnimColumns[13] = {"px", "py", "pz", "rx", "ry", "rz", "sx",
                                               "sy", "sz", "a",  "b",  "w",  "h"};
constexpr std::string_view kKinds3d[20] = {
    "empty", "box",     "sphere", "cylinder", "cone",    "capsule", "torus",  "plane", "model", "actor",
    "light", "camera",  "spawn",  "trigger",  "audio",   "music",   "midi",   "text3d", "swarm", "knot",
};
constexpr std::string_view kKinds2d[5] = {"panel", "label", "button", "image", "bar"};

constexpr std::string_view kKeyFields[5] = {"node", "prop", "t", "v", "e"};
constexpr std::string_view kClipFields[9] = {"track", "t", "d", "kind", "a", "b", "c", "node", "e"};
constexpr std::string_view kTracks[6] = {"camera", "dialog", "anim", "audio", "fx", "event"};

}  // namespace rt::keys
