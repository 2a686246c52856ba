/*
 * Turns values into "|key=value" record text and back, and supplies the path, list and
 * configuration helpers around it. The field writers escape separators inside texts, so a record
 * has to be split at "|" first and its values unescaped afterwards; the lookups work on the split
 * parts and decode just the part they return. Number lists share the record number form, so both
 * round alike. List value functions build a new list, while the state list functions change the
 * store under the given key.
 */
#include "rt/rt_data.h"

#include <cmath>

#include "base/utf8.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/number_text.h"
#include "runtime/rt_table.h"
#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace rt {

// ---- Line records ---------------------------------------------------------------

namespace {

// The four escapes are three bytes that begin with "%" and never overlap, so one
// left-to-right pass gives what the replacements one after another give.
void append_escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '%': out += "%25"; break;
        case '|': out += "%7C"; break;
        case '=': out += "%3D"; break;
        case '\n': out += "%0A"; break;
        case '\r': break;
        default: out += c;
        }
    }
}

}  // namespace

std::string esc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string esc(const Value& v) { return esc(display(v)); }

// Undoes the escapes in one pass and never rereads what it wrote: "%250A" becomes the text "%0A",
// not a line feed. The codes match in upper case only, and a "%" that starts none of them is kept
// as it stands.
std::string unesc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size()) {
            std::string_view code = text.substr(i + 1, 2);
            char c = code == "0A" ? '\n' : code == "3D" ? '=' : code == "7C" ? '|' : code == "25" ? '%' : 0;
            if (c) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void append_num4(std::string& out, double v) {
    // The largest magnitudes have no decimals to round, and scaled they would be written
    // as infinity.
    double scaled = v * 10000;
    // Rounds by way of ten-thousandths: 1.23456 scales to 12345.6, rounds to 12346 and is written
    // as 1.2346. NaN and infinity also skip the rounding.
    double r = std::isfinite(scaled) ? rt_round(scaled) / 10000 : v;
    value_to_text(out, Value::number(r));
}

// The key is written unescaped, so it must not contain "|" or "=".
void fld(std::string& out, std::string_view key, const Value& v) {
    out += '|';
    out += key;
    out += '=';
    if (v.is_string()) {
        append_escaped(out, string_bytes(v));
    } else {
        append_escaped(out, display(v));
    }
}

void fldn(std::string& out, std::string_view key, double v) {
    out += '|';
    out += key;
    out += '=';
    append_num4(out, v);
}

void fldn(std::string& out, std::string_view key, const Value& v) { fldn(out, key, to_num(v)); }

// A token without "=" is all key, which lets the bare type word of a record match as a key with an
// empty value.
std::string_view kv_key(std::string_view token) {
    size_t eq = token.find('=');
    return uni_trim(eq == std::string_view::npos ? token : token.substr(0, eq));
}

std::string kv_val(std::string_view token) {
    size_t eq = token.find('=');
    if (eq == std::string_view::npos) return {};
    return unesc(token.substr(eq + 1));
}

namespace {

// The first match wins, so a repeated key later in the record has no effect. The pointer leads
// into the caller's parts and lasts as long as they do.
const std::string_view* find_part(RecordParts parts, std::string_view key) {
    for (const std::string_view& p : parts)
        if (kv_key(p) == key) return &p;
    return nullptr;
}

}  // namespace

Value rec_get(RecordParts parts, std::string_view key, const Value& dflt) {
    const std::string_view* p = find_part(parts, key);
    return p ? make_string(kv_val(*p)) : dflt;
}

double rec_num(RecordParts parts, std::string_view key, double dflt) {
    const std::string_view* p = find_part(parts, key);
    if (!p) return dflt;
    std::string v = kv_val(*p);
    return v.empty() ? dflt : text_to_f64(v);
}

bool rec_has(RecordParts parts, std::string_view key) { return find_part(parts, key) != nullptr; }

// There is one more piece than there are separators, so even an empty text gives one empty piece
// and out[0] exists after the call. "a,,b" gives "a", "" and "b".
void split_bytes(std::string_view text, char sep, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Blank pieces are dropped, not read as 0, so the numbers after one move down: "1,,3" gives [1,
// 3], with 3 at index 1.
Value nums_parse(std::string_view text) {
    std::vector<std::string_view> pieces;
    split_bytes(text, ',', pieces);
    Value list = list_new();
    for (std::string_view p : pieces) {
        std::string_view t = uni_trim(p);
        if (!t.empty()) list = list_append(list, Value::number(text_to_f64(t)));
    }
    return list;
}

std::string nums_text(const Value& list) {
    std::string out;
    bool first = true;
    for (const Value& item : list_items(list)) {
        if (!first) out += ',';
        first = false;
        append_num4(out, to_num(item));
    }
    return out;
}

// Lets a list leave off its last numbers: index 3 of a list of two gives the default.
Value nums_get(const Value& list, double index, const Value& dflt) {
    if (index < length(list)) return list_index_get(list, index);
    return dflt;
}

// ---- Paths ----------------------------------------------------------------------

std::string p_norm(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Takes the last piece that is not empty, so "a/b/" gives "b". A path of slashes alone gives "".
std::string p_base(std::string_view path) {
    std::string n = p_norm(path);
    std::vector<std::string_view> parts;
    split_bytes(n, '/', parts);
    for (size_t i = parts.size(); i-- > 0;)
        if (!parts[i].empty()) return std::string(parts[i]);
    return {};
}

// Cuts at the last slash even when nothing follows it: "a/b/" gives "a/b", where p_base gives "b".
// A bare name gives "".
std::string p_dir(std::string_view path) {
    std::string n = p_norm(path);
    size_t slash = n.rfind('/');
    return slash == std::string::npos ? std::string() : n.substr(0, slash);
}

std::string p_ext(std::string_view path) {
    std::string base = p_base(path);
    size_t dot = base.rfind('.');
    if (dot == std::string::npos) return {};
    return uni_to_lower(std::string_view(base).substr(dot + 1));
}

// The extension comes back in lower case, which may take a different number of bytes, so the cut
// is counted in characters: "Scene.TXT" keeps 9 - 3 - 1 = 5. A name ending in a dot has an empty
// extension and keeps the dot.
std::string p_stem(std::string_view path) {
    std::string base = p_base(path);
    std::string ext = p_ext(path);
    if (ext.empty()) return base;
    size_t keep = utf8_length(base) - utf8_length(ext) - 1;
    return base.substr(0, utf8_offset(base, keep));
}

// Does not test whether b is absolute; a caller that may hold such a path checks p_is_abs first,
// as model_handle does.
std::string p_join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string x = p_norm(a);
    if (x.ends_with('/')) return x + std::string(b);
    return x + "/" + p_norm(b);
}

// Absolute means a leading slash or a colon as the second character, so "C:x" counts as well as
// "C:/x".
bool p_is_abs(std::string_view path) {
    std::string n = p_norm(path);
    if (n.starts_with('/')) return true;
    if (utf8_length(n) < 2) return false;
    size_t second = utf8_offset(n, 1);
    return second < n.size() && n[second] == ':';
}

std::string p_rel(std::string_view root, std::string_view path) {
    std::string r = p_norm(root);
    // Without the closing slash, root "a/b" would also match "a/bc/d".
    if (!r.ends_with('/')) r += '/';
    std::string q = p_norm(path);
    // Case is ignored in the comparison but kept in the result: root "Proj" and "proj/Maps/x.txt"
    // give "Maps/x.txt". A path outside the root comes back whole, with its slashes normalised.
    if (uni_to_lower(q).starts_with(uni_to_lower(r))) return q.substr(utf8_offset(q, utf8_length(r)));
    return q;
}

// ---- List values ----------------------------------------------------------------

double l_index(const Value& list, const Value& v) {
    std::span<const Value> items = list_items(list);
    for (size_t i = 0; i < items.size(); i++)
        if (eq_exact(items[i], v)) return static_cast<double>(i);
    return -1;
}

bool l_has(const Value& list, const Value& v) { return l_index(list, v) >= 0; }

// An index that equals no position, being out of range or fractional, gives an unchanged copy;
// l_set_at behaves the same and never grows the list.
Value l_remove_at(const Value& list, double i) {
    Value out = list_new();
    std::span<const Value> items = list_items(list);
    for (size_t j = 0; j < items.size(); j++)
        if (static_cast<double>(j) != i) out = list_append(out, items[j]);
    return out;
}

Value l_set_at(const Value& list, double i, const Value& v) {
    Value out = list_new();
    std::span<const Value> items = list_items(list);
    for (size_t j = 0; j < items.size(); j++) out = list_append(out, static_cast<double>(j) == i ? v : items[j]);
    return out;
}

// An index at or past the end appends, so 7 in a list of three puts v at position 3. A negative
// index inserts nothing.
Value l_insert_at(const Value& list, double i, const Value& v) {
    Value out = list_new();
    std::span<const Value> items = list_items(list);
    for (size_t j = 0; j < items.size(); j++) {
        if (static_cast<double>(j) == i) out = list_append(out, v);
        out = list_append(out, items[j]);
    }
    if (i >= static_cast<double>(items.size())) out = list_append(out, v);
    return out;
}

// ---- State lists ----------------------------------------------------------------

void sl_insert(std::string_view key, double i, const Value& v) {
    double n = list_len(key);
    // The push only makes room; the last line puts v in its place. Inserting at 1 in [a, b, c]
    // goes through [a, b, c, v] and [a, b, b, c] to [a, v, b, c].
    list_push(key, v);
    // Runs from the end down so that each item is copied before its slot is overwritten. The index
    // must lie from 0 to the old length.
    for (double j = n; j >= i + 1; j--) list_set(key, j, list_get(key, j - 1));
    list_set(key, i, v);
}

void sl_del(std::string_view key, double i) { list_del(key, i); }

Value sl_to_list(std::string_view key) {
    Value out = list_new();
    for (double i = 0; i < list_len(key); i++) out = list_append(out, list_get(key, i));
    return out;
}

// Replaces what the key held; nothing is merged.
void sl_from_list(std::string_view key, const Value& list) {
    list_clear(key);
    for (const Value& item : list_items(list)) list_push(key, item);
}

// ---- Configuration text ---------------------------------------------------------

namespace {

template <typename Each>
void cfg_scan(std::string_view text, std::string_view key, Each each) {
    std::vector<std::string_view> lines;
    split_bytes(text, '\n', lines);
    for (std::string_view line : lines) {
        std::string_view t = uni_trim(line);
        // The size test comes first so that t[key.size()] exists. The "=" must follow the key
        // directly: "width" matches neither "widths=3" nor "width =3".
        if (t.size() > key.size() && t.starts_with(key) && t[key.size()] == '=') {
            if (!each(t.substr(key.size() + 1))) return;
        }
    }
}

}  // namespace

Value cfg_get(std::string_view text, std::string_view key, const Value& dflt) {
    Value found = dflt;
    cfg_scan(text, key, [&](std::string_view v) {
        found = make_string(v);
        // Stops the scan, so the first matching line wins; cfg_all returns true to collect them
        // all in text order.
        return false;
    });
    return found;
}

Value cfg_all(std::string_view text, std::string_view key) {
    Value out = list_new();
    cfg_scan(text, key, [&](std::string_view v) {
        out = list_append(out, make_string(v));
        return true;
    });
    return out;
}

std::string cfg_unquote(std::string_view text) {
    std::string_view t = uni_trim(text);
    // Needs two characters, so a lone quote is kept instead of serving as both ends. Only the
    // outer pair goes.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return std::string(t);
}

bool is_true(const Value& v) { return v.is_true() || (v.is_number() && v.as_number() == 1); }

Value rt_selection() { return get_value(keys::sel_ids, Value::number(0)); }

bool rt_selected(const Value& selection, double id) { return l_index(selection, Value::number(id)) >= 0; }

// Reads the store on every call; a loop over many nodes, such as frame_nodes, reads the selection
// once and uses the overload above.
bool rt_selected(double id) { return rt_selected(rt_selection(), id); }

}  // namespace rt
