#pragma once
// The scene model: a scene is the set of store entries under the current prefix
// ("ns"): its fields, 28 parallel node-column lists, keyframe lists and clip lists.
// Nothing is kept between calls, so whoever writes the keys retargets every call (the
// world transforms keep what they read only until the store next changes).
// Rows address nodes for speed; ids are what is stored (rows move on delete/reorder).
// Numbers compare exactly; other values by the runtime's equality.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rt/rt_scene_keys.h"
#include "rt/vec3.h"
#include "rt/value.h"

namespace rt {

// ---- Store and node columns ----------------------------------------------------------
Value ns();
void nd_use(const Value& prefix);
void nd_use(std::string_view prefix);
std::string nk(std::string_view column);  // the list key of a column
Value sc_get(std::string_view field, const Value& dflt);
void sc_set(std::string_view field, const Value& v);
Value nd_cols();
bool nd_is_text(std::string_view column);
Value nd_props_anim();
Value nd_kinds_3d();
Value nd_kinds_2d();
bool nd_is_2d(const Value& kind);
double nd_count();
Value nd_get(double row, std::string_view column);  // the number 0 outside the rows
// Writes only rows 0..count-1: a failed find's -1 or a row past the end changes nothing.
void nd_set(double row, std::string_view column, const Value& v);
Value nd_id(double row);
double nd_find(const Value& id);
double nd_find_name(const Value& name);
double nd_find_tag(const Value& tag);
Value nd_gid(const Value& id, std::string_view column);
void nd_sid(const Value& id, std::string_view column, const Value& v);
void sc_clear();
void sc_new(const Value& name, const Value& kind);

// ---- Node creation ------------------------------------------------------------------
double nd_add(const Value& kind, const Value& name, double par);
// What a new node holds in a column before the kind's defaults: the given id, kind, name
// and parent, else the column's start value.
Value nd_start_value(const keys::NodeColumn& column, const Value& id, const Value& kind, const Value& name,
                     const Value& par);
void nd_apply_defaults(double row, const Value& kind);

// ---- Scene text ----------------------------------------------------------------------
std::string sc_serialize();
double sc_parse(std::string_view text);
bool sc_load(std::string_view path);
// The scene in `content`, already read from `path` (valid UTF-8), as sc_load loads it.
void sc_load_text(std::string_view path, std::string_view content);

// ---- Keyframes -----------------------------------------------------------------------
double key_count();
Value key_get(double i, std::string_view field);
void key_set(double i, std::string_view field, const Value& v);  // only existing keys
double key_at(double node, std::string_view prop, double t);
double key_add(double node, std::string_view prop, double t, double v, const Value& ease_name);
void key_del(double i);
void key_remove_node(double node);
void key_remove_prop(double node, std::string_view prop);
bool key_has(double node, std::string_view prop);
bool key_node_has(double node);
// The ids of the rows, in row order, whose node has keys (key_node_has of each), with
// the key lists looked at once.
std::vector<Value> key_nodes_in_rows();
Value key_list(double node, std::string_view prop);
Value key_props_of(double node);
Value key_times_of(double node);
Value key_eval(double node, std::string_view prop, double t, const Value& dflt);
double key_max_time();
Value nd_val(double row, std::string_view column, double t);

// ---- Node tree -----------------------------------------------------------------------
Value nd_children_ids(double id);
double nd_depth(double row);
// The loops of parent links: the rows of each, from its lowest row up the parents, in
// the order of their lowest rows. A file can hold them; nothing the editor does makes one.
std::vector<std::vector<size_t>> nd_parent_cycles();
// The rows whose parent is neither 0 nor a node: below 0, not a number, or an id no
// row has. A file can hold them; the hierarchy lists them at the top level.
std::vector<size_t> nd_orphan_rows();
bool nd_is_descendant(double id, double ancestor);
// Deletes the node, its subtree, their keyframes and the clips naming them.
double nd_del_id(double id);
// Copies the node, its keyframes and its subtree under `par`; -1 when the id has no
// row or `par` is the node itself or lies under it.
double nd_dup_id(double id, double par);
double nd_reorder(double from, double to);

// ---- World transforms ------------------------------------------------------------------
Vec3 nd_world_pos_t(double row, double t);
Vec3 nd_world_pos(double row);
double nd_world_yaw_t(double row, double t);
// Both from one walk up the chain, for callers that want both.
struct WorldPose {
    Vec3 pos;
    double yaw;
};
WorldPose nd_world_t(double row, double t);
double nd_world_yaw(double row);
Vec3 nd_local_from_world(double parent, double wx, double wy, double wz);
// How many node placements the world transforms have read from the store so far: the
// measure of their work that tests bound.
uint64_t nd_world_placement_reads();

// ---- Cutscene clips ----------------------------------------------------------------------
double clip_count();
Value clip_tracks();
double clip_add(const Value& track, double t, double d, const Value& kind, const Value& a, const Value& b,
                const Value& c, double node, const Value& e);
void clip_del(double i);
Value clip_get(double i, std::string_view field);
void clip_set(double i, std::string_view field, const Value& v);  // only existing clips
Value clip_sorted(const Value& track);
double clip_max_end();
double clip_active(const Value& track, double t);

// ---- Option strings ----------------------------------------------------------------------
Value nd_ex(double row, std::string_view key, const Value& dflt);
Value sc_ex(std::string_view key, const Value& dflt);
void nd_ex_set(double row, std::string_view key, const Value& v);  // only existing rows
void sc_ex_set(std::string_view key, const Value& v);

}  // namespace rt
