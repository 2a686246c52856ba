// Flattening the node tree into the hierarchy's rows: depth first, collapsed subtrees
// left out, only matches while a search text is typed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/hier.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/state_store.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

// The children of each parent and the first row of each id, looked up by value, for
// the id and par columns as they are: kept while neither column is written, since the
// panel asks for the rows every frame.
struct TreeIndex {
    bool indexed = false;
    std::unordered_map<double, std::vector<size_t>> kids;
    std::unordered_map<double, size_t> first;

    static bool whole(const Value& v) { return v.is_number() && std::floor(v.as_number()) == v.as_number(); }

    static const TreeIndex& of(std::span<const Value> id, std::span<const Value> par) {
        static rt::scene_store::ColumnStamp stamp{"id", "par"};
        static TreeIndex index;
        if (stamp.changed()) index.build(id, par);
        return index;
    }

private:
    void build(std::span<const Value> id, std::span<const Value> par) {
        kids.clear();
        first.clear();
        // Whole numbers compare by the runtime's equality exactly as doubles do; any
        // other id or parent value takes the plain scans.
        indexed = true;
        for (auto col : {id, par})
            for (const Value& v : col)
                if (!whole(v)) indexed = false;
        if (!indexed) return;
        kids.reserve(par.size());
        first.reserve(id.size());
        for (size_t r = 0; r < par.size(); r++) kids[par[r].as_number()].push_back(r);
        for (size_t r = id.size(); r-- > 0;) first[id[r].as_number()] = r;
    }
};

// The id, par, name and kind columns read once, with the children of each parent and
// the first row of each id looked up by value. The panel asks for the rows every
// frame, so the per-parent scans of the columns would cost n * n store reads.
class Tree {
public:
    Tree()
        : ids_(rt::scene_store::list_at(rt::nk("id"))),
          pars_(rt::scene_store::list_at(rt::nk("par"))),
          names_(rt::scene_store::list_at(rt::nk("name"))),
          kinds_(rt::scene_store::list_at(rt::nk("kind"))),
          id_(list_items(ids_)),
          par_(list_items(pars_)),
          name_(list_items(names_)),
          kind_(list_items(kinds_)),
          index_(TreeIndex::of(id_, par_)) {}

    // Rows whose par equals p, in row order: the index's own list while it holds (no
    // copy for every open row of every frame), else the scan's, written into scan.
    const std::vector<size_t>& children(const Value& p, std::vector<size_t>& scan) const {
        static const std::vector<size_t> none;
        if (index_.indexed) {
            if (!TreeIndex::whole(p)) return none;
            auto it = index_.kids.find(p.as_number());
            return it == index_.kids.end() ? none : it->second;
        }
        scan.clear();
        for (size_t r = 0; r < par_.size(); r++)
            if (rt::eq(par_[r], p)) scan.push_back(r);
        return scan;
    }
    // The first row whose id equals c; -1 when none.
    long row_of(const Value& c) const {
        if (index_.indexed) {
            if (!TreeIndex::whole(c)) return -1;
            auto it = index_.first.find(c.as_number());
            return it == index_.first.end() ? -1 : long(it->second);
        }
        for (size_t r = 0; r < id_.size(); r++)
            if (rt::eq(id_[r], c)) return long(r);
        return -1;
    }
    size_t rows() const { return id_.size(); }
    // The id of a parent's child row, read as the store reads a short column.
    const Value& id_at(size_t r) const { return rt::scene_store::item_or_zero(id_, r); }
    const Value& name_at(size_t r) const { return rt::scene_store::item_or_zero(name_, r); }
    const Value& kind_at(size_t r) const { return rt::scene_store::item_or_zero(kind_, r); }

private:
    Value ids_, pars_, names_, kinds_;
    std::span<const Value> id_, par_, name_, kind_;
    const TreeIndex& index_;
};

bool matches(const Tree& t, size_t row, std::string_view query) {
    if (query.empty()) return true;
    if (hier_lower(rt::display(t.name_at(row))).find(query) != std::string::npos) return true;
    return rt::display(t.kind_at(row)).find(query) != std::string::npos;
}

// Whether a node's row is open.
bool expanded(const Value& id) { return get_num_of(keys::exp_, id, 1) > 0.5; }

// The list under key made to hold items: written only when some item differs in its
// bits (the same number, or the same text object), so an equal list is kept.
void store_list(std::string_view key, const std::vector<Value>& items) {
    const runtime::StateEntry* e = runtime::state_lookup(key);
    if (e && e->value.is_list()) {
        std::span<const Value> now = list_items(e->value);
        if (std::equal(now.begin(), now.end(), items.begin(), items.end(),
                       [](const Value& a, const Value& b) { return a.bits() == b.bits(); }))
            return;
    }
    rt::put(key, list_value_new(items.data(), items.size()));
}

}  // namespace

std::string hier_lower(std::string_view text) { return uni_to_lower(text); }

bool hier_has_children(double id) {
    Value ids = rt::scene_store::list_at(rt::nk("id")), pars = rt::scene_store::list_at(rt::nk("par"));
    const TreeIndex& index = TreeIndex::of(list_items(ids), list_items(pars));
    if (!index.indexed) return rt::length(rt::nd_children_ids(id)) > 0;
    // Every parent is a whole number here, so no other id can equal one.
    auto it = TreeIndex::whole(rt::num(id)) ? index.kids.find(id) : index.kids.end();
    return it != index.kids.end();
}

void hier_collect(const Value& parent, double depth, std::string_view query, HierRows& out) {
    Tree tree;
    // Nodes whose parent links loop are reached from no root: each is listed at the top
    // level as if it were one, and never again as a child of the loop.
    std::vector<uint8_t> on_cycle;
    bool top = parent.is_number() && parent.as_number() == 0;
    for (const std::vector<size_t>& cycle : rt::nd_parent_cycles())
        for (size_t r : cycle) {
            if (on_cycle.size() <= r) on_cycle.resize(r + 1, 0);
            on_cycle[r] = 1;
        }
    auto cyclic = [&](size_t r) { return r < on_cycle.size() && on_cycle[r]; };
    std::vector<size_t> first;
    if (const std::vector<size_t>& kids = tree.children(parent, first); &kids != &first) first = kids;
    if (top && !on_cycle.empty()) {
        for (size_t r = 0; r < on_cycle.size(); r++)
            if (on_cycle[r]) first.push_back(r);
        std::sort(first.begin(), first.end());
    }
    // So are nodes whose parent is no node at all (missing, below 0 or not a number).
    if (top) {
        std::vector<size_t> orphans = rt::nd_orphan_rows();
        if (!orphans.empty()) {
            first.insert(first.end(), orphans.begin(), orphans.end());
            std::sort(first.begin(), first.end());
        }
    }
    // Depth first with an explicit stack: a long parent chain from a file cannot
    // exhaust the machine stack. An id met again on its own path (two rows sharing an
    // id) is listed but not entered again, so the walk always ends; the path is kept
    // as the rows of its ids, so that test costs the same at any depth.
    struct Level {
        const std::vector<size_t>* shared;  // the tree index's list, else own
        std::vector<size_t> own;
        size_t next;
        const std::vector<size_t>& rows() const { return shared ? *shared : own; }
    };
    std::vector<Level> stack;
    stack.push_back({nullptr, std::move(first), 0});
    std::vector<long> path{tree.row_of(parent)};
    std::vector<uint8_t> on_path(tree.rows(), 0);
    if (path.back() >= 0) on_path[size_t(path.back())] = 1;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.rows().size()) {
            stack.pop_back();
            if (path.back() >= 0) on_path[size_t(path.back())] = 0;
            path.pop_back();
            continue;
        }
        size_t child_row = level.rows()[level.next++];
        if (stack.size() > 1 && cyclic(child_row)) continue;  // listed at the top level
        Value c = tree.id_at(child_row);
        long row = tree.row_of(c);
        if (row < 0) row = long(child_row);  // an id equal to no id, NaN, is its own row
        double d = depth + double(stack.size() - 1);
        if (matches(tree, size_t(row), query)) {
            out.ids.push_back(c);
            out.depths.push_back(rt::num(d));
        }
        bool open = !query.empty() || expanded(c);
        if (open && !on_path[size_t(row)]) {
            std::vector<size_t> scan;
            const std::vector<size_t>& kids = tree.children(c, scan);
            if (&kids == &scan) stack.push_back({nullptr, std::move(scan), 0});
            else stack.push_back({&kids, {}, 0});
            path.push_back(row);
            on_path[size_t(row)] = 1;
        }
    }
}

void hier_visible_rows() {
    HierRows rows;
    hier_collect(rt::num(0), 0, hier_lower(get_text(keys::hier_q)), rows);
    // The panel asks every frame and the rows rarely change: lists that already hold
    // exactly these items are left as they are, rather than cleared and pushed again.
    store_list(keys::hv_id, rows.ids);
    store_list(keys::hv_depth, rows.depths);
}

}  // namespace editor
