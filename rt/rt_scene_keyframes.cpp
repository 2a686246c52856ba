// Keyframes: five parallel lists in insertion order, never sorted; a track's time
// order is worked out when it is listed or evaluated.
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "rt/rt_data.h"
#include "rt/rt_ease.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/state_store.h"

namespace rt {

using scene_store::is_number;
using scene_store::is_text;

namespace {

constexpr double kSameTime = 0.0005;

std::string key_list_key(std::string_view field) { return scene_store::key(keys::kKey, field); }

// The five key lists as they are now, read once per operation.
struct KeyLists {
    Value node, prop, t, v, e;
    KeyLists()
        : node(scene_store::list_at(key_list_key("node"))),
          prop(scene_store::list_at(key_list_key("prop"))),
          t(scene_store::list_at(key_list_key("t"))),
          v(scene_store::list_at(key_list_key("v"))),
          e(scene_store::list_at(key_list_key("e"))) {}
    // The node list alone decides how many keys there are.
    size_t count() const { return list_items(node).size(); }
    static const Value& at(const Value& list, size_t i) { return scene_store::item_or_zero(list_items(list), i); }
    bool on_track(size_t i, double node_id, std::string_view p) const {
        return is_number(at(node, i), node_id) && is_text(at(prop, i), p);
    }
    double time(size_t i) const { return to_num(at(t, i)); }
    double value(size_t i) const { return to_num(at(v, i)); }
};

// Puts key i after every key of the track whose time is not later: equal times keep
// index order.
void insert_by_time(const KeyLists& k, std::vector<size_t>& order, size_t i) {
    // The test below is "not later" rather than "earlier or equal" so that a NaN time, which fails
    // every comparison, does not stop the walk: a key with such a time goes to the end.
    double ti = k.time(i);
    size_t at = 0;
    while (at < order.size() && !(k.time(order[at]) > ti)) at++;
    order.insert(order.begin() + static_cast<long>(at), i);
}

}  // namespace

namespace scene_store {

// Each node's tracks (its keys per property, in time order), built from the five key
// lists and used while none of them has been written since: a lookup reads only the
// node's own keys instead of every key of the scene.
class KeyIndex {
public:
    // order holds indices into the key lists. It is never empty once build is done, because a
    // track is created only when a key is about to be put in it; eval_track relies on that for
    // front and back.
    struct Track {
        std::string prop;
        std::vector<size_t> order;
    };

    // The index of the lists as they are now, rebuilt when any of them changed.
    static const KeyIndex& current() {
        // One index serves the whole program. A rebuild replaces its content in place, so pointers
        // got from tracks, keys_of or track must not be kept across a write to the key lists.
        static KeyIndex index;
        static const std::string names[5] = {key_list_key("node"), key_list_key("prop"), key_list_key("t"),
                                             key_list_key("v"), key_list_key("e")};
        uint64_t now[5];
        for (int f = 0; f < 5; f++) now[f] = runtime::state_version(names[f]);
        if (!std::equal(now, now + 5, index.versions_)) {
            index.build();
            std::copy(now, now + 5, index.versions_);
        }
        return index;
    }

    const KeyLists& lists() const { return lists_; }
    // Null when the node has no key with a text prop, even if keys_of finds some.
    const std::vector<Track>* tracks(double node) const {
        auto it = by_node_.find(node_key(node));
        return it == by_node_.end() ? nullptr : &it->second;
    }
    // Every key whose node is this number, whatever its prop, in index order.
    const std::vector<size_t>* keys_of(double node) const {
        auto it = keys_by_node_.find(node_key(node));
        return it == keys_by_node_.end() ? nullptr : &it->second;
    }
    const std::vector<size_t>* track(double node, std::string_view prop) const {
        if (const std::vector<Track>* all = tracks(node))
            for (const Track& t : *all)
                if (t.prop == prop) return &t.order;
        return nullptr;
    }

private:
    // -0 and 0 name one node; NaN names none (no key's node equals it).
    static uint64_t node_key(double node) { return std::bit_cast<uint64_t>(node == 0 ? 0.0 : node); }

    void build() {
        // Replaced first, since everything below, insert_by_time included, reads the new lists and
        // stores indices into them.
        lists_ = KeyLists();
        by_node_.clear();
        keys_by_node_.clear();
        for (size_t i = 0; i < lists_.count(); i++) {
            const Value& node = KeyLists::at(lists_.node, i);
            const Value& prop = KeyLists::at(lists_.prop, i);
            // Such a key goes into neither map, as no lookup by number could equal its node.
            if (!node.is_number() || std::isnan(node.as_number())) continue;
            keys_by_node_[node_key(node.as_number())].push_back(i);
            // A key whose prop is not text belongs to no track but is already in keys_by_node_, so
            // key_times_of still lists its time.
            if (!prop.is_string()) continue;
            std::vector<Track>& tracks = by_node_[node_key(node.as_number())];
            std::string_view name = runtime::string_bytes(prop);
            auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.prop == name; });
            // The iterator is taken from insert because growing the vector may move its items and
            // leave the old one dangling.
            if (it == tracks.end()) it = tracks.insert(tracks.end(), Track{std::string(name), {}});
            insert_by_time(lists_, it->order, i);
        }
    }

    // The largest value rather than 0, so that a list whose version is 0 still differs and the
    // first current() builds the index.
    uint64_t versions_[5] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
    KeyLists lists_;
    std::unordered_map<uint64_t, std::vector<Track>> by_node_;
    std::unordered_map<uint64_t, std::vector<size_t>> keys_by_node_;
};

}  // namespace scene_store

using scene_store::KeyIndex;

namespace {

// The columns whose change between two keys goes through wrap_turn in eval_track; the others run
// straight from one value to the next.
bool is_angle(std::string_view prop) { return prop == "rx" || prop == "ry" || prop == "rz"; }

// Needs at least one key in order, sorted by time. Outside the keys the nearest end's value holds.
// Between two keys the later one's ease shapes the step: with 10 at time 1 and 20 at time 3, time
// 1.5 gives u 0.25, so an ease that returns u unchanged gives 12.5.
double eval_track(const KeyLists& k, const std::vector<size_t>& order, std::string_view prop, double t) {
    size_t first = order.front(), last = order.back();
    if (t <= k.time(first)) return k.value(first);
    if (t >= k.time(last)) return k.value(last);
    for (size_t j = 0; j + 1 < order.size(); j++) {
        size_t a = order[j], b = order[j + 1];
        double ta = k.time(a), tb = k.time(b);
        // Both ends count, so a time exactly on a middle key is answered by the pair that ends
        // there.
        if (!(ta <= t && t <= tb)) continue;
        double span = tb - ta;
        // Keys at almost the same time would divide by nearly 0; u is then 1, the end of the step.
        double u = span > 0.00001 ? (t - ta) / span : 1;
        const Value& name = KeyLists::at(k.e, b);
        double va = k.value(a), vb = k.value(b);
        if (is_angle(prop)) return va + wrap_turn(vb - va) * ease(name, u);
        return va + (vb - va) * ease(name, u);
    }
    // Reached when no pair holds t, for instance when t is NaN and every comparison above fails.
    return k.value(last);
}

}  // namespace

double key_count() { return list_len(key_list_key("node")); }

Value key_get(double i, std::string_view field) { return list_get(key_list_key(field), i); }

void key_set(double i, std::string_view field, const Value& v) {
    if (!scene_store::in_range(i, key_count())) return;
    list_set(key_list_key(field), i, v);
}

// Gives the lowest index within reach, not the nearest key: with key 0 at 1.0004 and key 1 at 1.0,
// asking for 1.0 gives 0.
double key_at(double node, std::string_view prop, double t) {
    KeyLists k;
    for (size_t i = 0; i < k.count(); i++)
        if (k.on_track(i, node, prop) && std::fabs(k.time(i) - t) < kSameTime) return static_cast<double>(i);
    return -1;
}

// A key already at that moment gets the new value and ease but keeps its own time: adding at
// 1.0003 over a key at 1.0 leaves it at 1.0. Otherwise each of the five lists gets one item, so
// that an index means the same key in all of them.
double key_add(double node, std::string_view prop, double t, double v, const Value& ease_name) {
    double i = key_at(node, prop, t);
    if (i >= 0) {
        key_set(i, "v", num(v));
        key_set(i, "e", ease_name);
        return i;
    }
    list_push(key_list_key("node"), num(node));
    list_push(key_list_key("prop"), text(prop));
    list_push(key_list_key("t"), num(t));
    list_push(key_list_key("v"), num(v));
    list_push(key_list_key("e"), ease_name);
    return key_count() - 1;
}

// Takes the same index out of every key list to keep them parallel. Later keys move down by one.
void key_del(double i) {
    for (std::string_view f : keys::kKeyFields) list_del(key_list_key(f), i);
}

void key_remove_node(double node) {
    // Runs from the end down, so a deletion shifts only keys that were already looked at. Going
    // up, the key after a deleted one would be skipped.
    for (double i = key_count() - 1; i >= 0; i--)
        if (is_number(key_get(i, "node"), node)) key_del(i);
}

void key_remove_prop(double node, std::string_view prop) {
    for (double i = key_count() - 1; i >= 0; i--)
        if (is_number(key_get(i, "node"), node) && is_text(key_get(i, "prop"), prop)) key_del(i);
}

bool key_has(double node, std::string_view prop) { return KeyIndex::current().track(node, prop) != nullptr; }

// Counts only keys with a text prop, since tracks are made from those alone.
bool key_node_has(double node) { return KeyIndex::current().tracks(node) != nullptr; }

Value key_list(double node, std::string_view prop) {
    Value out = list_new();
    if (const std::vector<size_t>* order = KeyIndex::current().track(node, prop))
        for (size_t i : *order) out = list_append(out, num(static_cast<double>(i)));
    return out;
}

// The order is that of kAnimColumns, not that of the keys, and a track on a column outside that
// list is left out.
Value key_props_of(double node) {
    Value out = list_new();
    for (std::string_view p : keys::kAnimColumns)
        if (key_has(node, p)) out = list_append(out, text(p));
    return out;
}

std::vector<Value> key_nodes_in_rows() {
    scene_store::ColumnRead ids("id");
    const KeyIndex& index = KeyIndex::current();
    std::vector<Value> out;
    for (double r = 0, n = nd_count(); r < n; r++) {
        const Value& id = ids.at(r);
        if (index.tracks(to_num(id))) out.push_back(id);
    }
    return out;
}

Value key_times_of(double node) {
    // The node's keys in index order, as a scan of the lists meets them.
    const KeyIndex& index = KeyIndex::current();
    const KeyLists& k = index.lists();
    std::vector<double> times;
    static const std::vector<size_t> none;
    const std::vector<size_t>* own = index.keys_of(node);
    // Each time is compared with the times kept so far, not with the dropped ones. Met in the
    // order 1.0, 1.0004, 1.0008, the second is dropped as near 1.0 and the third is kept, being
    // 0.0008 from it.
    for (size_t i : own ? *own : none) {
        double ti = k.time(i);
        size_t at = 0;
        bool near = false;
        // Walks a little past ti so that a kept time just above it is compared too: 1.0 met after
        // 1.0003 is still seen as near.
        while (at < times.size() && times[at] <= ti + kSameTime) {
            if (std::fabs(times[at] - ti) < kSameTime) near = true;
            at++;
        }
        if (!near) times.insert(times.begin() + static_cast<long>(at), ti);
    }
    Value out = list_new();
    for (double ti : times) out = list_append(out, num(ti));
    return out;
}

// dflt is returned as it is, and only when the node has no track for prop; a track always gives a
// number.
Value key_eval(double node, std::string_view prop, double t, const Value& dflt) {
    const KeyIndex& index = KeyIndex::current();
    const std::vector<size_t>* order = index.track(node, prop);
    if (!order) return dflt;
    return num(eval_track(index.lists(), *order, prop, t));
}

// Looks at the keys of all nodes and never goes below 0, which is also the answer without keys.
double key_max_time() {
    KeyLists k;
    double best = 0;
    for (size_t i = 0; i < k.count(); i++)
        if (k.time(i) > best) best = k.time(i);
    return best;
}

namespace scene_store {

// Sets up a reader for a single row. For many rows one ColumnValues kept across them saves reading
// the column lists again each time.
void values_at(double row, std::span<const std::string_view> columns, double t, std::span<double> out) {
    ColumnValues(columns, t).at(row, out);
}

ColumnValues::ColumnValues(std::span<const std::string_view> columns, double t)
    : names_(columns), id_("id"), t_(t) {
    columns_.reserve(columns.size());
    for (std::string_view c : columns) columns_.emplace_back(c);
    // A negative t asks for the stored values, and without keys there are no others, so the index
    // is not fetched in either case. keys_ points at the shared index, so this object should not
    // be used across a write to the key lists.
    if (t >= 0 && key_count() >= 1) keys_ = &KeyIndex::current();
}

// out needs a slot for each column. The stored numbers go in first and tracks then overwrite their
// own columns, so each early return leaves a complete row.
void ColumnValues::at(double row, std::span<double> out) const {
    for (size_t c = 0; c < columns_.size(); c++) out[c] = to_num(columns_[c].at(row));
    if (!keys_) return;
    const Value& id = id_.at(row);
    if (!id.is_number()) return;
    const std::vector<KeyIndex::Track>* tracks = keys_->tracks(id.as_number());
    if (!tracks) return;
    for (size_t c = 0; c < names_.size(); c++)
        for (const KeyIndex::Track& track : *tracks)
            if (track.prop == names_[c]) {
                out[c] = eval_track(keys_->lists(), track.order, names_[c], t_);
                break;
            }
}

}  // namespace scene_store

// The single-column form of ColumnValues. Without a track the stored value comes back unconverted,
// so it may be text; with one the result is a number.
Value nd_val(double row, std::string_view column, double t) {
    Value stored = nd_get(row, column);
    if (t < 0 || key_count() < 1) return stored;
    Value id = nd_id(row);
    if (!id.is_number() || !key_has(id.as_number(), column)) return stored;
    return key_eval(id.as_number(), column, t, stored);
}

}  // namespace rt
