// The scene text format: a header line, one scene line, then one line per node row,
// keyframe and clip, each a line record. Scene files, autosaves, undo snapshots, the
// play-mode backup and the clipboard all use it, so it is written byte for byte the
// same on every target.
#include <cmath>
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

// A scene field of the scene line: text or number, what the writer writes when the
// store lacks it, what the reader stores when the line lacks it.
struct SceneField {
    std::string_view key;
    bool is_text;
    double write_num;
    std::string_view write_text;
    double read_num;
    std::string_view read_text;
};
Value text_or_num(bool is_text, std::string_view t, double n) { return is_text ? text(t) : num(n); }

constexpr SceneField kSceneFields[21] = {
    {"name", true, 0, "", 0, "Untitled"},  {"kind", true, 0, "3d", 0, "3d"},   {"bg", false, 0, "", 526603, ""},
    {"fps", false, 30, "", 30, ""},        {"len", false, 10, "", 10, ""},     {"cw", false, 1280, "", 1280, ""},
    {"ch", false, 720, "", 720, ""},       {"amb", false, 0.25, "", 0.25, ""}, {"camx", false, 0, "", 0, ""},
    {"camy", false, 0, "", -1, ""},        {"camz", false, 0, "", 0, ""},      {"camyaw", false, 0, "", 0.6, ""},
    {"campitch", false, 0, "", 0.42, ""},  {"camzd", false, 2, "", 16, ""},    {"hud", true, 0, "", 0, ""},
    {"next", true, 0, "", 0, ""},          {"music", true, 0, "", 0, ""},      {"grav", false, 9, "", 9, ""},
    {"floor", false, 0, "", 0, ""},        {"ex", true, 0, "", 0, ""},         {"nextid", false, 1, "", 1, ""},
};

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

bool node_column_is_text(std::string_view c) { return nd_is_text(c); }
double node_column_default(std::string_view c) { return c == "vis" || c == "sx" || c == "sy" || c == "sz" ? 1 : 0; }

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
    for (const SceneField& f : kSceneFields)
        write_item(out, f.key, f.is_text, sc_get(f.key, text_or_num(f.is_text, f.write_text, f.write_num)));
    out += '\n';

    Value columns[28];
    for (size_t c = 0; c < 28; c++) columns[c] = scene_store::list_at(nk(keys::kColumns[c]));
    size_t rows = list_items(columns[0]).size();
    for (size_t r = 0; r < rows; r++) {
        out += "node";
        for (size_t c = 0; c < 28; c++) {
            std::string_view col = keys::kColumns[c];
            write_item(out, col, node_column_is_text(col), scene_store::item_or_zero(list_items(columns[c]), r));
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
        return v.empty() ? dflt : text_to_f64(v);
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

// Reads the text into the current scene: everything `sc_parse` does but the count.
void read_scene(std::string_view text_in) {
    sc_new(text("Untitled"), text("3d"));
    Columns nodes(28), keyframes(5), clips(9);
    std::vector<std::string_view> lines, parts;
    Record rec;
    split_bytes(text_in, '\n', lines);
    for (std::string_view line : lines) {
        std::string_view trimmed = uni_trim(line);
        if (trimmed.empty()) continue;
        split_bytes(trimmed, '|', parts);
        std::string_view type = parts[0];
        rec.read(parts);
        if (type == "scene") {
            for (const SceneField& f : kSceneFields)
                sc_set(f.key, read_field(rec, f.key, f.is_text, f.read_num, f.read_text));
        } else if (type == "node") {
            for (size_t c = 0; c < 28; c++) {
                std::string_view col = keys::kColumns[c];
                nodes.lists[c].push_back(node_column_is_text(col) ? rec.text_or(col, empty_text())
                                                                  : num(rec.number_or(col, node_column_default(col))));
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
    store_lists(nodes, keys::kColumn, keys::kColumns, 28);
    store_lists(keyframes, keys::kKey, keys::kKeyFields, 5);
    store_lists(clips, keys::kClip, keys::kClipFields, 9);

    // nextid above every id read. A non-finite nextid ("nan", "inf" in a file) counts
    // as 1: NaN is never raised and infinity would hand every new node one id.
    double max = 0;
    for (const Value& id : nodes.lists[0])
        if (id.is_number() && id.as_number() > max) max = id.as_number();
    double next = to_num(sc_get("nextid", num(1)));
    if (!std::isfinite(next)) {
        next = 1;
        sc_set("nextid", num(1));
    }
    if (next <= max) sc_set("nextid", num(max + 1));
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
    read_scene(content);
    sc_set("path", text(path));
    return true;
}

}  // namespace rt
