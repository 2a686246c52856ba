// The scene text format: a header line, one scene line, then one line per node row,
// keyframe and clip, each a line record. Scene files, autosaves, undo snapshots, the
// play-mode backup and the clipboard all use it, so it is written byte for byte the
// same on every target.
#include <cmath>
#include <limits>
#include <vector>

#include "base/utf8.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/files.h"
#include "runtime/number_text.h"
#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace rt {

namespace {

constexpr std::string_view kHeader = "veskdev-scene|v=1\n";

Value text_or_num(bool is_text, std::string_view t, double n) { return is_text ? text(t) : num(n); }

// A field of a key or clip line: its record key, the list field, text or number, and
// the reader's default.
struct ListField {
    std::string_view key;
    std::string_view field;
    bool is_text;
    double read_num;
    std::string_view read_text;
};
constexpr ListField kKeyLine[5] = {
    {"n", "node", false, 0, ""}, {"p", "prop", true, 0, "px"}, {"t", "t", false, 0, ""},
    {"v", "v", false, 0, ""},    {"e", "e", true, 0, "linear"},
};
constexpr ListField kClipLine[9] = {
    {"tr", "track", true, 0, "event"}, {"t", "t", false, 0, ""}, {"d", "d", false, 1, ""},
    {"k", "kind", true, 0, ""},        {"a", "a", true, 0, ""},  {"b", "b", true, 0, ""},
    {"c", "c", true, 0, ""},           {"n", "node", false, 0, ""}, {"e", "e", true, 0, "linear"},
};

void write_item(std::string& out, std::string_view key, bool is_text, const Value& v) {
    if (is_text) fld(out, key, v);
    else fldn(out, key, v);
}

// Writes `count` lines of `type` from lists read once each.
template <size_t N>
void write_lines(std::string& out, std::string_view type, std::string_view section, const ListField (&fields)[N],
                 std::string_view count_field) {
    Value lists[N];
    for (size_t f = 0; f < N; f++) lists[f] = scene_store::list_at(scene_store::key(section, fields[f].field));
    size_t count = list_items(scene_store::list_at(scene_store::key(section, count_field))).size();
    for (size_t r = 0; r < count; r++) {
        out += type;
        for (size_t f = 0; f < N; f++) write_item(out, fields[f].key, fields[f].is_text, scene_store::item_or_zero(list_items(lists[f]), r));
        out += '\n';
    }
}

}  // namespace

std::string sc_serialize() {
    std::string out(kHeader);
    out += "scene";
    for (const keys::SceneField& f : keys::kSceneFields)
        write_item(out, f.key, f.is_text, sc_get(f.key, text_or_num(f.is_text, f.write_text, f.write_num)));
    out += '\n';

    Value columns[keys::kColumnCount];
    for (size_t c = 0; c < keys::kColumnCount; c++) columns[c] = scene_store::list_at(nk(keys::kColumns[c]));
    size_t rows = list_items(columns[0]).size();
    for (size_t r = 0; r < rows; r++) {
        out += "node";
        for (size_t c = 0; c < keys::kColumnCount; c++) {
            const keys::NodeColumn& col = keys::kNodeColumns[c];
            write_item(out, col.name, col.is_text, scene_store::item_or_zero(list_items(columns[c]), r));
        }
        out += '\n';
    }
    write_lines(out, "key", keys::kKey, kKeyLine, "node");
    write_lines(out, "clip", keys::kClip, kClipLine, "track");
    return out;
}

namespace {

// Appends a line's values to lists that are stored once at the end of the read.
struct Columns {
    std::vector<std::vector<Value>> lists;
    explicit Columns(size_t n) : lists(n) {}
};

// A line's fields with their keys worked out once; lookups then compare keys only.
// Gives what rec_get and rec_num give on the same parts.
struct Record {
    struct Field {
        std::string_view key;
        std::string_view token;
    };
    std::vector<Field> fields;
    void read(const std::vector<std::string_view>& parts) {
        fields.clear();
        for (std::string_view p : parts) fields.push_back({kv_key(p), p});
    }
    const std::string_view* find(std::string_view key) const {
        for (const Field& f : fields)
            if (f.key == key) return &f.token;
        return nullptr;
    }
    Value text_or(std::string_view key, const Value& dflt) const {
        const std::string_view* t = find(key);
        return t ? text(kv_val(*t)) : dflt;
    }
    double number_or(std::string_view key, double dflt) const {
        const std::string_view* t = find(key);
        if (!t) return dflt;
        std::string v = kv_val(*t);
        if (v.empty()) return dflt;
        // "-NaN" would read as a number that is written "NaN", and "NaN" reads as no
        // number: every NaN reads as "NaN" does, so a saved scene reads back as it was.
        double d = text_to_f64(v);
        return std::isnan(d) ? std::numeric_limits<double>::quiet_NaN() : d;
    }
};

Value read_field(const Record& rec, std::string_view key, bool is_text, double read_num, std::string_view read_text) {
    if (is_text) return rec.text_or(key, text(read_text));
    return num(rec.number_or(key, read_num));
}

void store_lists(const Columns& cols, std::string_view section, const std::string_view* names, size_t n) {
    for (size_t i = 0; i < n; i++) {
        const std::vector<Value>& items = cols.lists[i];
        put(scene_store::key(section, names[i]), list_value_new(items.data(), items.size()));
    }
}

// The line trimmed for reading, save that white space at the end of a field's value
// stays: the writer does not escape it, so a read and write keeps the bytes. Only
// carriage returns (which the writer never leaves) go from there.
std::string_view kept_line(std::string_view line) {
    std::string_view trimmed = uni_trim(line);
    if (trimmed.find('|') == std::string_view::npos) return trimmed;
    size_t end = line.size();
    while (end > 0 && line[end - 1] == '\r') end--;
    size_t start = size_t(trimmed.data() - line.data());
    return line.substr(start, end - start);
}

// Reads the text into the current scene: everything `sc_parse` does but the count.
void read_scene(std::string_view text_in) {
    sc_new(text("Untitled"), text("3d"));
    Columns nodes(keys::kColumnCount), keyframes(5), clips(9);
    std::vector<std::string_view> lines, parts;
    Record rec;
    split_bytes(text_in, '\n', lines);
    for (std::string_view line : lines) {
        std::string_view trimmed = kept_line(line);
        if (trimmed.empty()) continue;
        split_bytes(trimmed, '|', parts);
        std::string_view type = parts[0];
        rec.read(parts);
        if (type == "scene") {
            for (const keys::SceneField& f : keys::kSceneFields)
                sc_set(f.key, read_field(rec, f.key, f.is_text, f.read_num, f.read_text));
        } else if (type == "node") {
            for (size_t c = 0; c < keys::kColumnCount; c++) {
                const keys::NodeColumn& col = keys::kNodeColumns[c];
                nodes.lists[c].push_back(col.is_text ? rec.text_or(col.name, empty_text())
                                                     : num(rec.number_or(col.name, col.read_num)));
            }
        } else if (type == "key") {
            for (size_t f = 0; f < 5; f++) {
                const ListField& lf = kKeyLine[f];
                keyframes.lists[f].push_back(read_field(rec, lf.key, lf.is_text, lf.read_num, lf.read_text));
            }
        } else if (type == "clip") {
            for (size_t f = 0; f < 9; f++) {
                const ListField& lf = kClipLine[f];
                clips.lists[f].push_back(read_field(rec, lf.key, lf.is_text, lf.read_num, lf.read_text));
            }
        }
    }
    // nextid above every id read. A non-finite nextid ("nan", "inf" in a file) counts
    // as 1: NaN is never raised and infinity would hand every new node one id.
    std::vector<Value>& ids = nodes.lists[0];
    double max = 0;
    for (const Value& id : ids)
        if (id.is_number() && id.as_number() > max) max = id.as_number();
    double next = to_num(sc_get("nextid", num(1)));
    if (!std::isfinite(next)) {
        next = 1;
        sc_set("nextid", num(1));
    }
    if (next <= max) {
        next = max + 1;
        sc_set("nextid", num(next));
    }
    // An id that is no finite number ("nan", "inf", or past the largest number a value
    // holds, such as 1e308) equals no id, not even itself: nothing could find, select
    // or list its node, and it would be written as 0. Such a node takes the next id.
    bool renumbered = false;
    for (Value& id : ids)
        if (!id.is_number() || !std::isfinite(id.as_number())) {
            id = num(next++);
            renumbered = true;
        }
    if (renumbered) sc_set("nextid", num(next));
    store_lists(nodes, keys::kColumn, keys::kColumns.data(), keys::kColumnCount);
    store_lists(keyframes, keys::kKey, keys::kKeyFields, 5);
    store_lists(clips, keys::kClip, keys::kClipFields, 9);
}

}  // namespace

double sc_parse(std::string_view text_in) {
    read_scene(text_in);
    return nd_count();
}

bool sc_load(std::string_view path) {
    if (!file_exists(path)) return false;
    std::optional<std::vector<uint8_t>> bytes = read_file(path);
    if (!bytes || bytes->empty()) return false;
    std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8_valid(content)) return false;
    sc_load_text(path, content);
    return true;
}

void sc_load_text(std::string_view path, std::string_view content) {
    read_scene(content);
    sc_set("path", text(path));
}

}  // namespace rt
