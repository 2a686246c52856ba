// The node clipboard: node and key line records under "clipboard", pasted back as
// new top-level nodes with their keys.
#include <string>
#include <vector>

#include "editor/edit.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Writes one line: the tag "node", then a field for each entry of kColumns. paste_nodes walks the
// same column list, and both ask nd_is_text how a column is stored, so the two stay in step.
void append_node(std::string& out, double row) {
    out += "node";
    for (std::string_view c : keys::kColumns) {
        if (rt::nd_is_text(c)) rt::fld(out, c, rt::nd_get(row, c));
        else rt::fldn(out, c, rt::nd_get(row, c));
    }
    out += '\n';
}

// Goes through the whole key list and keeps the node's keys in their order. Each line carries the
// node's old id in "n", the only link paste_nodes has between a key and its node.
void append_keys(std::string& out, const Value& id) {
    for (double i = 0; i < rt::key_count(); i++) {
        if (!rt::eq_exact(rt::key_get(i, "node"), id)) continue;
        out += "key";
        rt::fldn(out, "n", rt::key_get(i, "node"));
        rt::fld(out, "p", rt::key_get(i, "prop"));
        rt::fldn(out, "t", rt::key_get(i, "t"));
        rt::fldn(out, "v", rt::key_get(i, "v"));
        rt::fld(out, "e", rt::key_get(i, "e"));
        out += '\n';
    }
}

// The value of the first field whose key is `key`, or nullptr when there is none.
const std::string_view* field(rt::RecordParts parts, std::string_view key) {
    // Part 0 is the record's tag, "node" or "key", so the search starts at 1. The pointer leads
    // into `parts` and must not be used after the next split.
    for (size_t i = 1; i < parts.size(); i++)
        if (rt::kv_key(parts[i]) == key) return &parts[i];
    return nullptr;
}

double field_num(rt::RecordParts parts, std::string_view key) {
    const std::string_view* f = field(parts, key);
    // A missing field counts as 0.
    return f ? rt::to_number(text(rt::kv_val(*f))) : 0;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

void copy_selected() {
    Value ids = sel_ids();
    double n = rt::length(ids);
    // With nothing selected the earlier clipboard stays as it was.
    if (n == 0) return;
    std::string out;
    for (const Value& id : list_items(ids)) {
        double row = rt::nd_find(id);
        if (row < 0) continue;
        append_node(out, row);
        // The keys must follow their node's line: paste_nodes matches a key only against nodes it
        // has already read.
        append_keys(out, rt::nd_id(row));
    }
    put_text(keys::clipboard, out);
    status("Copied " + rt::display(num(n)) + " node(s)");
}

void paste_nodes() {
    std::string clip = get_text(keys::clipboard);
    if (clip.empty()) return;
    // The checkpoint comes before the first new node, so the whole paste is one undo step.
    undo_push();
    sel_clear();
    // Parallel lists: old_ids[k] is the copied id and new_ids[k] the id of its pasted node.
    std::vector<double> old_ids, new_ids;
    std::vector<std::string_view> lines, parts;
    rt::split_bytes(clip, '\n', lines);
    double pasted = 0;
    for (std::string_view raw : lines) {
        std::string_view line = trim(raw);
        if (line.empty()) continue;
        rt::split_bytes(line, '|', parts);
        if (parts[0] == "node") {
            const std::string_view* kind = field(parts, "kind");
            Value kind_v = text(kind ? rt::kv_val(*kind) : std::string("box"));
            double row = rt::nd_add(kind_v, rt::rec_get(parts, "name", text("node")), 0);
            for (std::string_view c : keys::kColumns) {
                // The new row keeps the id it got from nd_add, and the copied parent is not taken
                // over, which leaves the node at top level.
                if (c == "id" || c == "par") continue;
                const std::string_view* f = field(parts, c);
                // A column missing from the line is set to an empty text or 0, not left at what
                // nd_add gave it.
                if (rt::nd_is_text(c)) rt::nd_set(row, c, text(f ? rt::kv_val(*f) : std::string()));
                else rt::nd_set(row, c, num(field_num(parts, c)));
            }
            // Must come after the column loop, which would otherwise write the copied position
            // over the shift.
            offset_copy(row, 24);
            old_ids.push_back(field_num(parts, "id"));
            Value id = rt::nd_id(row);
            new_ids.push_back(rt::to_num(id));
            sel_add(id);
            pasted++;
        } else if (parts[0] == "key") {
            double n = field_num(parts, "n");
            for (size_t k = 0; k < old_ids.size(); k++) {
                // If node 7 was pasted as 12, a key with n=7 is added to 12. A key whose node has
                // no line above it is dropped.
                if (old_ids[k] != n) continue;
                const std::string_view* p = field(parts, "p");
                const std::string_view* e = field(parts, "e");
                rt::key_add(new_ids[k], p ? rt::kv_val(*p) : std::string("px"), rt::rec_num(parts, "t", 0),
                            rt::rec_num(parts, "v", 0), text(e ? rt::kv_val(*e) : std::string("linear")));
                break;
            }
        }
    }
    status("Pasted " + rt::display(num(pasted)) + " node(s)");
}

}  // namespace editor
