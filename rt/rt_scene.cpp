/*
 * Scene fields and node columns are read and written as store entries whose keys are built from
 * the current prefix on each call. A node is one row index across parallel column lists, so nd_add
 * pushes to every column and sc_clear empties every column to keep the rows lined up. Lookups turn
 * an id, name or tag into a row, or -1 for none, and the reads and writes then go by that row. Id
 * lookups use an index that is rebuilt when the list's key or its version in the store changes.
 */
#include "rt/rt_scene.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/f64_int.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/state_store.h"

namespace rt {

using scene_store::is_number;
using scene_store::is_text;

namespace scene_store {

// Reads the prefix from the store on each call, so a key string kept from before nd_use still
// points into the earlier scene. The three parts are joined with no separator.
std::string key(std::string_view section, std::string_view name) {
    Value prefix = get_value(keys::kPrefix, empty_text());
    std::string k = display(prefix);
    k += section;
    k += name;
    return k;
}

std::string column_key(std::string_view column) { return key(keys::kColumn, column); }

Value list_at(const std::string& key) { return get_value(key, Value()); }

// One shared object, so a function that returns a reference can hand out a 0 that outlives the
// call.
const Value& zero_item() {
    static const Value zero = Value::number(0);
    return zero;
}

ColumnStamp::ColumnStamp(std::initializer_list<std::string_view> columns) : columns_(columns) {}

// True on the first call, if there are columns at all, and then whenever a key or version differs
// from the last call. Keys are compared as well as versions because a new prefix points the same
// column at another list, whose version may happen to be equal. The loop runs on after the first
// difference so that every stamp is refreshed and one change is not reported twice.
bool ColumnStamp::changed() {
    bool changed = keys_.empty() && !columns_.empty();
    keys_.resize(columns_.size());
    versions_.resize(columns_.size());
    for (size_t c = 0; c < columns_.size(); c++) {
        std::string key = column_key(columns_[c]);
        uint64_t version = runtime::state_version(key);
        if (key != keys_[c] || version != versions_[c]) {
            keys_[c] = std::move(key);
            versions_[c] = version;
            changed = true;
        }
    }
    return changed;
}

// items_ is taken from the held list_ and not from a temporary, so list_ has to be initialised
// first.
ColumnRead::ColumnRead(std::string_view column) : list_(list_at(column_key(column))), items_(list_items(list_)) {}

}  // namespace scene_store

namespace {

template <class Names>
Value text_list(const Names& names) {
    Value list = list_new();
    for (std::string_view n : names) list = list_append(list, make_string(n));
    return list;
}

template <size_t N>
bool one_of(std::string_view s, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), s) != std::end(names);
}

// The lowest row of each number in one column list, kept while the list's store entry
// keeps its version (every write moves it on): ids are looked up for every drawn row
// and for every parent of a world chain.
class NumberRows {
public:
    // The lowest row holding v; false when the index cannot say (v is not a number, or
    // an item that is not a number comes first: eq_exact may find that equal).
    bool find(const std::string& key, const Value& v, double& row) {
        if (!v.is_number() || std::isnan(v.as_number())) return false;
        uint64_t version = runtime::state_version(key);
        // The version alone is not enough: after a change of prefix the key names another list,
        // which may have the same version number.
        if (key != key_ || version != version_) build(key, version);
        auto it = rows_.find(bits(v.as_number()));
        size_t found = it == rows_.end() ? SIZE_MAX : it->second;
        // With a non-number in row 2, a match in row 1 is settled, but a match in row 5 or no
        // match at all is not, since row 2 might be equal by eq_exact.
        if (first_other_ < found) return false;
        row = found == SIZE_MAX ? -1 : static_cast<double>(found);
        return true;
    }

private:
    // 0 and -0 are one number.
    static uint64_t bits(double v) { return std::bit_cast<uint64_t>(v == 0 ? 0.0 : v); }

    void build(const std::string& key, uint64_t version) {
        key_ = key;
        version_ = version;
        rows_.clear();
        first_other_ = SIZE_MAX;
        Value list = scene_store::list_at(key);
        std::span<const Value> items = list_items(list);
        for (size_t r = 0; r < items.size(); r++) {
            if (!items[r].is_number()) {
                if (first_other_ == SIZE_MAX) first_other_ = r;
                continue;
            }
            // emplace does nothing when the number is already there. A NaN item is filed too but
            // never looked up, as find turns NaN away first.
            rows_.emplace(bits(items[r].as_number()), r);  // keeps the lowest row
        }
    }

    std::string key_;
    uint64_t version_ = 0;
    size_t first_other_ = SIZE_MAX;
    std::unordered_map<uint64_t, size_t> rows_;
};

// The lowest row whose item in `column` equals v (numbers exactly).
double find_in(std::string_view column, const Value& v) {
    std::string key = nk(column);
    // Only ids have an index; names and tags are scanned on each call.
    if (column == "id") {
        static NumberRows ids;
        double row;
        // A false here means undecided, not absent, so the scan below has the last word.
        if (ids.find(key, v, row)) return row;
    }
    Value list = scene_store::list_at(key);
    std::span<const Value> items = list_items(list);
    for (size_t r = 0; r < items.size(); r++)
        if (eq_exact(items[r], v)) return static_cast<double>(r);
    return -1;
}

}  // namespace

Value ns() { return get_value(keys::kPrefix, empty_text()); }
void nd_use(const Value& prefix) { put(keys::kPrefix, prefix); }
void nd_use(std::string_view prefix) { put(keys::kPrefix, make_string(prefix)); }
std::string nk(std::string_view column) { return scene_store::column_key(column); }

Value sc_get(std::string_view field, const Value& dflt) {
    return get_value(scene_store::key(keys::kField, field), dflt);
}
void sc_set(std::string_view field, const Value& v) { put(scene_store::key(keys::kField, field), v); }

Value nd_cols() { return text_list(keys::kColumns); }
bool nd_is_text(std::string_view column) {
    for (const keys::NodeColumn& c : keys::kNodeColumns)
        if (c.name == column) return c.is_text;
    return false;
}
Value nd_props_anim() { return text_list(keys::kAnimColumns); }
Value nd_kinds_3d() { return text_list(keys::kKinds3d); }
Value nd_kinds_2d() { return text_list(keys::kKinds2d); }
bool nd_is_2d(const Value& kind) { return kind.is_string() && one_of(string_bytes(kind), keys::kKinds2d); }

double nd_count() { return list_len(nk("id")); }
Value nd_get(double row, std::string_view column) { return list_get(nk(column), row); }

void nd_set(double row, std::string_view column, const Value& v) {
    if (!scene_store::in_range(row, nd_count())) return;
    list_set(nk(column), row, v);
}

Value nd_id(double row) { return nd_get(row, "id"); }
double nd_find(const Value& id) { return find_in("id", id); }
double nd_find_name(const Value& name) { return find_in("name", name); }
double nd_find_tag(const Value& tag) { return find_in("tag", tag); }

// An id with no row gives empty text for a text column and 0 for the others, whereas nd_get
// outside the rows gives 0 for both.
Value nd_gid(const Value& id, std::string_view column) {
    double row = nd_find(id);
    if (row < 0) return nd_is_text(column) ? empty_text() : Value::number(0);
    return nd_get(row, column);
}

// An id with no row is ignored, so callers need not look it up first.
void nd_sid(const Value& id, std::string_view column, const Value& v) {
    double row = nd_find(id);
    if (row >= 0) nd_set(row, column, v);
}

// Nodes, keyframes and clips go together because keys and clips name nodes by id and the ids
// restart at 1: a key left behind for node 1 would move the next node created. Scene fields other
// than nextid keep their values.
void sc_clear() {
    for (std::string_view c : keys::kColumns) list_clear(nk(c));
    for (std::string_view f : {"node", "prop", "t", "v", "e"}) list_clear(scene_store::key(keys::kKey, f));
    for (std::string_view f : keys::kClipFields) list_clear(scene_store::key(keys::kClip, f));
    sc_set("nextid", num(1));
}

// Clears first and then gives each listed scene field its table value, except for name and kind,
// which come from the caller. Fields set earlier under this prefix that the table does not list
// stay, apart from nextid and path.
void sc_new(const Value& name, const Value& kind) {
    sc_clear();
    for (const keys::SceneField& f : keys::kSceneFields) {
        if (f.key == "name") sc_set(f.key, name);
        else if (f.key == "kind") sc_set(f.key, kind);
        else if (f.key == "bg" && is_text(kind, "2d")) sc_set(f.key, num(1776411));
        else sc_set(f.key, f.is_text ? text(f.read_text) : num(f.read_num));
    }
    sc_set("path", empty_text());
}

// ---- Node creation ------------------------------------------------------------------

Value nd_start_value(const keys::NodeColumn& column, const Value& id, const Value& kind, const Value& name,
                     const Value& par) {
    if (column.name == "id") return id;
    if (column.name == "kind") return kind;
    if (column.name == "name") return name;
    if (column.name == "par") return par;
    return column.is_text ? text(column.start_text) : num(column.start_num);
}

// The id comes from the nextid counter and not from the row, so deleting nodes does not free their
// ids. With 3 nodes and nextid 7, the new node gets row 3 and id 7, and nextid becomes 8.
double nd_add(const Value& kind, const Value& name, double par) {
    Value id = sc_get("nextid", num(1));
    sc_set("nextid", add(id, num(1)));
    // Taken before the pushes, while the count still equals the index of the row to come.
    double row = nd_count();
    for (const keys::NodeColumn& c : keys::kNodeColumns)
        list_push(nk(c.name), nd_start_value(c, id, kind, name, num(par)));
    // Has to follow the pushes: nd_set refuses a row that does not exist yet, and the kind's
    // defaults must overwrite the column start values.
    nd_apply_defaults(row, kind);
    return row;
}

namespace {

struct Default {
    std::string_view column;
    double number;
    std::string_view text;  // used when is_text
    bool is_text;
};
// Each kind sets col, so it has a field of its own; more lists the other columns in which the kind
// differs from the column start values.
struct KindDefaults {
    std::string_view kind;
    double col;
    std::vector<Default> more;
};

Default n(std::string_view c, double v) { return {c, v, {}, false}; }
Default t(std::string_view c, std::string_view v) { return {c, 0, v, true}; }

const KindDefaults& kind_defaults(size_t i);
// Has to equal the number of rows in kind_defaults. Too small and the table does not compile; too
// large and the extra rows have an empty kind, which a node with empty text as its kind would
// match.
constexpr size_t kKindCount = 24;

}  // namespace

// Writes only col and the columns listed for the kind. A "light" gets col 16773836, a 2.5, b 16
// and py -4, and keeps its start values elsewhere. A kind that is not text or not in the table
// changes nothing.
void nd_apply_defaults(double row, const Value& kind) {
    if (!kind.is_string()) return;
    std::string_view k = string_bytes(kind);
    for (size_t i = 0; i < kKindCount; i++) {
        const KindDefaults& d = kind_defaults(i);
        if (d.kind != k) continue;
        nd_set(row, "col", num(d.col));
        for (const Default& m : d.more) nd_set(row, m.column, m.is_text ? text(m.text) : num(m.number));
        return;
    }
}

namespace {

// The table is built on the first call and lives to the end of the program, so the returned
// reference stays valid. The index is not checked: it must be below kKindCount.
const KindDefaults& kind_defaults(size_t i) {
    // Matched in this order; the first match wins ("cylinder", "cone", "capsule" and
    // "torus" share one row of values).
    static const KindDefaults table[kKindCount] = {
        {"light", 16773836, {n("a", 2.5), n("b", 16), n("py", -4)}},
        {"camera", 3910379, {n("a", 2), n("b", 0), n("d", 8), n("py", -3), n("pz", -8), n("rx", 0.25)}},
        {"spawn", 4573296, {t("tag", "player")}},
        {"trigger", 10114006, {t("tag", "zone"), n("sx", 2), n("sy", 1.5), n("sz", 2), n("a", 1)}},
        {"audio", 4875480, {n("a", 1), n("b", 0), n("c", 1), n("d", 1)}},
        {"music", 4875480, {n("a", 0.7), n("b", 1), n("c", 1)}},
        {"midi", 10114006, {n("a", -1), n("b", 1), n("c", 1)}},
        {"model", 16225310, {n("b", 1), n("c", 1)}},
        {"actor", 16225310, {n("b", 1), n("c", 1), n("d", 6), t("tag", "player"), n("sx", 0.45), n("sz", 0.45)}},
        {"plane", 2763826, {n("sx", 10), n("sy", 0.02), n("sz", 10)}},
        {"box", 3910379, {}},
        {"sphere", 15551031, {}},
        {"cylinder", 4573296, {}},
        {"cone", 4573296, {}},
        {"capsule", 4573296, {}},
        {"torus", 4573296, {}},
        {"text3d", 16242758, {t("txt", "Text"), n("a", 1)}},
        {"swarm", 15658734, {n("a", 60), n("b", 12), n("c", 1), n("d", 0.1), n("sx", 0.08), n("sy", 0.08), n("sz", 0.08)}},
        {"knot", 16777215,
         {n("a", 30), n("b", 6), n("c", 2.4), n("d", 0.06), n("sx", 0.3), n("sy", 0.3), n("sz", 0.3), t("ex", "rainbow=1")}},
        {"panel", 1447706, {n("w", 320), n("h", 200), n("a", 0.9)}},
        {"label", 16119285, {t("txt", "Label"), n("a", 18), n("w", 200), n("h", 24)}},
        {"button", 3910379, {t("txt", "Button"), n("a", 14), n("w", 160), n("h", 36), t("scr", "goto:")}},
        {"image", 16777215, {n("w", 128), n("h", 128)}},
        {"bar", 4573296, {n("a", 70), n("b", 100), n("w", 200), n("h", 16)}},
    };
    return table[i];
}

}  // namespace

}  // namespace rt
