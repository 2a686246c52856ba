#pragma once
// Store keys of the scene model. A scene is nothing but store entries under the
// prefix held in "ns": fields under prefix + "sc_", node columns under prefix + "n_",
// keyframe lists under prefix + "k_", clip lists under prefix + "c_".
#include <array>
#include <cstddef>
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

// A field of the scene line: text or number, the value sc_new starts a scene with and
// the reader stores when the line lacks it, and what the writer writes when the store
// lacks it.
struct SceneField {
    std::string_view key;
    bool is_text;
    double write_num;
    std::string_view write_text;
    double read_num;
    std::string_view read_text;
};
// The scene line's fields in their written order. sc_new then sets name and kind from
// its arguments, a 2-D scene's background and the unwritten "path".
inline constexpr SceneField kSceneFields[] = {
    {"name", true, 0, "", 0, "Untitled"},  {"kind", true, 0, "3d", 0, "3d"},   {"bg", false, 0, "", 526603, ""},
    {"fps", false, 30, "", 30, ""},        {"len", false, 10, "", 10, ""},     {"cw", false, 1280, "", 1280, ""},
    {"ch", false, 720, "", 720, ""},       {"amb", false, 0.25, "", 0.25, ""}, {"camx", false, 0, "", 0, ""},
    {"camy", false, 0, "", -1, ""},        {"camz", false, 0, "", 0, ""},      {"camyaw", false, 0, "", 0.6, ""},
    {"campitch", false, 0, "", 0.42, ""},  {"camzd", false, 2, "", 16, ""},    {"hud", true, 0, "", 0, ""},
    {"next", true, 0, "", 0, ""},          {"music", true, 0, "", 0, ""},      {"grav", false, 9, "", 9, ""},
    {"floor", false, 0, "", 0, ""},        {"ex", true, 0, "", 0, ""},         {"nextid", false, 1, "", 1, ""},
};

// A node column: text or number, the value a new node starts with (nd_add and
// game_spawn, before the kind's defaults; they give id, kind, name and par their own),
// and the number the reader stores when a node line lacks it (a text column reads "").
struct NodeColumn {
    std::string_view name;
    bool is_text;
    double start_num;
    std::string_view start_text;
    double read_num;
};
// The node columns in their fixed order: the order of the lists and of a node line.
inline constexpr NodeColumn kNodeColumns[] = {
    {"id", false, 0, "", 0},     {"kind", true, 0, "", 0},  {"name", true, 0, "", 0},  {"par", false, 0, "", 0},
    {"px", false, 0, "", 0},     {"py", false, 0, "", 0},   {"pz", false, 0, "", 0},   {"rx", false, 0, "", 0},
    {"ry", false, 0, "", 0},     {"rz", false, 0, "", 0},   {"sx", false, 1, "", 1},   {"sy", false, 1, "", 1},
    {"sz", false, 1, "", 1},     {"col", false, 0xCDD0D8, "", 0},                      {"src", true, 0, "", 0},
    {"vis", false, 1, "", 1},    {"lock", false, 0, "", 0}, {"tag", true, 0, "", 0},   {"scr", true, 0, "", 0},
    {"a", false, 0, "", 0},      {"b", false, 0, "", 0},    {"c", false, 0, "", 0},    {"d", false, 0, "", 0},
    {"txt", true, 0, "", 0},     {"ex", true, 0, "", 0},    {"w", false, 160, "", 0},  {"h", false, 40, "", 0},
    {"anc", true, 0, "tl", 0},
};
inline constexpr size_t kColumnCount = std::size(kNodeColumns);
// The column names alone, in the same order.
inline constexpr std::array<std::string_view, kColumnCount> kColumns = [] {
    std::array<std::string_view, kColumnCount> names{};
    for (size_t c = 0; c < kColumnCount; c++) names[c] = kNodeColumns[c].name;
    return names;
}();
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
