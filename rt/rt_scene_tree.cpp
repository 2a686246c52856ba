// The node tree: a node's parent is the row whose id equals its par. Scene files can
// hold any ids and parents, so deletion and duplication keep the set of ids on the
// walk and never follow a cycle; both walk with an explicit stack, so a long chain
// from a file cannot exhaust the machine stack.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

using scene_store::is_number;

namespace {

constexpr int kMaxAncestors = 64;

double row_of(double id) { return nd_find(num(id)); }
double par_of_row(double row) { return to_num(nd_get(row, "par")); }

std::vector<double> children_of(double id) {
    Value pars = scene_store::list_at(nk("par"));
    Value ids = scene_store::list_at(nk("id"));
    std::span<const Value> p = list_items(pars), i = list_items(ids);
    std::vector<double> out;
    for (size_t r = 0; r < p.size(); r++)
        if (is_number(p[r], id)) out.push_back(r < i.size() ? to_num(i[r]) : 0);
    return out;
}

bool contains(const std::vector<double>& ids, double id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Removes the row of `id` with its keyframes and the clips naming it.
void delete_one(double id) {
    double r = row_of(id);
    if (r < 0) return;
    for (std::string_view c : keys::kColumns) list_del(nk(c), r);
    for (double k = key_count() - 1; k >= 0; k--)
        if (is_number(key_get(k, "node"), id)) key_del(k);
    for (double j = clip_count() - 1; j >= 0; j--)
        if (is_number(clip_get(j, "node"), id)) clip_del(j);
}

// True when walking up from `id` (any number of steps, cycles cut) meets `target`.
bool chain_meets(double id, double target) {
    std::vector<double> seen;
    double r = row_of(id);
    while (r >= 0) {
        double p = par_of_row(r);
        if (p == target) return true;
        if (p <= 0 || contains(seen, p)) return false;
        seen.push_back(p);
        r = row_of(p);
    }
    return false;
}

}  // namespace

Value nd_children_ids(double id) {
    Value out = list_new();
    for (double c : children_of(id)) out = list_append(out, num(c));
    return out;
}

namespace {

std::vector<std::vector<size_t>> find_parent_cycles() {
    Value ids = scene_store::list_at(nk("id"));
    Value pars = scene_store::list_at(nk("par"));
    std::span<const Value> id = list_items(ids), par = list_items(pars);
    std::unordered_map<double, size_t> first_row;
    first_row.reserve(id.size());
    for (size_t r = id.size(); r-- > 0;)
        if (id[r].is_number()) first_row[id[r].as_number()] = r;
    constexpr size_t kNone = SIZE_MAX;
    auto up = [&](size_t r) {
        double p = r < par.size() ? to_num(par[r]) : 0;
        if (!(p > 0)) return kNone;
        auto it = first_row.find(p);
        return it == first_row.end() ? kNone : it->second;
    };
    // Each row has at most one parent row, so following parents from every row once,
    // marking the walk, finds each loop the first time a walk meets its own marks.
    std::vector<size_t> walk_of(id.size(), kNone);
    std::vector<std::vector<size_t>> cycles;
    for (size_t start = 0; start < id.size(); start++) {
        size_t r = start;
        while (r != kNone && walk_of[r] == kNone) {
            walk_of[r] = start;
            r = up(r);
        }
        if (r == kNone || walk_of[r] != start) continue;
        std::vector<size_t> cycle{r};
        for (size_t q = up(r); q != r; q = up(q)) cycle.push_back(q);
        std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

std::vector<size_t> find_orphan_rows() {
    Value ids = scene_store::list_at(nk("id"));
    Value pars = scene_store::list_at(nk("par"));
    std::span<const Value> id = list_items(ids), par = list_items(pars);
    std::unordered_set<double> known;
    known.reserve(id.size());
    for (const Value& v : id)
        if (v.is_number()) known.insert(v.as_number());
    std::vector<size_t> out;
    for (size_t r = 0; r < id.size(); r++) {
        // A short column reads 0; infinity and NaN read from a file may not even be
        // numbers to the runtime, and NaN is never known.
        if (r >= par.size()) continue;
        const Value& p = par[r];
        if (p.is_number() && (p.as_number() == 0 || known.contains(p.as_number()))) continue;
        out.push_back(r);
    }
    return out;
}

}  // namespace

std::vector<size_t> nd_orphan_rows() {
    static scene_store::ColumnStamp stamp{"id", "par"};
    static std::vector<size_t> rows;
    if (stamp.changed()) rows = find_orphan_rows();
    return rows;
}

// The hierarchy asks every frame: the loops are found again only when the id or par
// column changed.
std::vector<std::vector<size_t>> nd_parent_cycles() {
    static scene_store::ColumnStamp stamp{"id", "par"};
    static std::vector<std::vector<size_t>> cycles;
    if (stamp.changed()) cycles = find_parent_cycles();
    return cycles;
}

double nd_depth(double row) {
    double count = 0;
    double p = par_of_row(row);
    while (p > 0 && count < kMaxAncestors) {
        double r = row_of(p);
        if (r < 0) return count + 1;
        count++;
        p = par_of_row(r);
    }
    return count;
}

bool nd_is_descendant(double id, double ancestor) {
    double r = row_of(id);
    if (r < 0) return false;
    for (int step = 0; step < kMaxAncestors; step++) {
        double p = par_of_row(r);
        if (p == ancestor) return true;
        if (p <= 0) return false;
        r = row_of(p);
        if (r < 0) return false;
    }
    return false;
}

double nd_del_id(double id) {
    // Children first, depth-first, each child's subtree gone before the next starts.
    struct Frame {
        double id;
        std::vector<double> children;
        size_t next;
    };
    std::vector<Frame> stack;
    std::vector<double> on_path{id};
    stack.push_back({id, children_of(id), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            double child = top.children[top.next++];
            if (contains(on_path, child)) continue;  // a cycle in the file's parents
            on_path.push_back(child);
            std::vector<double> grandchildren = children_of(child);
            stack.push_back({child, std::move(grandchildren), 0});
            continue;
        }
        delete_one(top.id);
        on_path.pop_back();
        stack.pop_back();
    }
    return 0;
}

double nd_dup_id(double id, double par) {
    if (row_of(id) < 0) return -1;
    // A copy under the node itself or under one of its descendants would be found
    // again as a child while copying and copied without end.
    if (par == id || chain_meets(par, id)) return -1;

    struct Frame {
        std::vector<double> children;
        size_t next;
        double copy;
    };
    std::vector<double> copied;
    auto copy_node = [&](double src, double parent) {
        double s = row_of(src);
        double c = nd_add(nd_get(s, "kind"), add(nd_get(s, "name"), text(" copy")), parent);
        double new_id = to_num(nd_id(c));
        for (std::string_view col : keys::kColumns) {
            if (col == "id" || col == "par" || col == "name") continue;
            nd_set(c, col, nd_get(s, col));
        }
        double n = key_count();
        for (double k = 0; k < n; k++) {
            if (!is_number(key_get(k, "node"), src)) continue;
            key_add(new_id, string_bytes(key_get(k, "prop")), to_num(key_get(k, "t")), to_num(key_get(k, "v")),
                    key_get(k, "e"));
        }
        copied.push_back(src);
        return new_id;
    };

    double top_copy = copy_node(id, par);
    std::vector<Frame> stack;
    stack.push_back({children_of(id), 0, top_copy});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.children.size()) {
            stack.pop_back();
            continue;
        }
        double child = top.children[top.next++];
        if (contains(copied, child) || row_of(child) < 0) continue;
        double parent_copy = top.copy;
        double child_copy = copy_node(child, parent_copy);
        stack.push_back({children_of(child), 0, child_copy});
    }
    return top_copy;
}

double nd_reorder(double from, double to) {
    double count = nd_count();
    // Only a real move keeps the 28 lists one length and touches no other row.
    if (from == to || !(from >= 0 && from < count) || !(to >= 0 && to <= count)) return 0;
    double dest = to > from ? to - 1 : to;
    for (std::string_view c : keys::kColumns) {
        std::string key = nk(c);
        Value v = list_get(key, from);
        list_del(key, from);
        double n = list_len(key);
        list_push(key, v);
        for (double i = n; i >= dest + 1; i--) list_set(key, i, list_get(key, i - 1));
        list_set(key, dest, v);
    }
    return 0;
}

}  // namespace rt
