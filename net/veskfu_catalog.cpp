/*
 * Builds the in-memory catalog from either of two sources and answers lookups in it.
 * catalog_from_text and catalog_from_json both empty the catalog and write the same four-field
 * lines, so catalog_field and catalog_find need not know the source. The JSON side is a scanner,
 * not a full parser: it finds object bounds outside strings, then searches each object's text for
 * the keys it wants. Views returned by the lookups point into the catalog text and go stale when
 * it is refilled.
 */
#include "net/veskfu_catalog.h"

namespace net {

namespace {

constexpr size_t kNameMax = 48;
constexpr size_t kDescriptionMax = 96;
constexpr size_t kDownloadsMinObject = 12;

bool blank(char c) { return c == ' ' || c == '\t'; }

// The next byte at or after `from` that is `a` or `b` outside a JSON string, or the end.
// A string runs to the next quotation mark that a backslash does not hide.
size_t next_outside_string(std::string_view t, size_t from, char a, char b) {
    // The scan takes `from` to be outside a string; starting inside one would swap the meaning of
    // every quotation mark after it.
    bool in_string = false;
    for (size_t i = from; i < t.size(); i++) {
        char c = t[i];
        if (in_string) {
            if (c == '\\')
                i++;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == a || c == b) {
            return i;
        }
    }
    return t.size();
}

// The end (one past the matching "}") of the object starting at `open`, or the text's end.
size_t object_end(std::string_view t, size_t open) {
    int depth = 0;
    for (size_t i = open;;) {
        i = next_outside_string(t, i, '{', '}');
        if (i == t.size()) return i;
        // For {"a":{"b":1}} the depth runs 1, 2, 1, 0, so the inner brace does not end the object.
        depth += t[i] == '{' ? 1 : -1;
        if (depth == 0) return i + 1;
        i++;
    }
}

// The decimal digits after the first "downloads" key that a colon follows.
void append_downloads(Catalog& c, std::string_view object) {
    constexpr std::string_view kKey = "\"downloads\"";
    for (size_t at = object.find(kKey); at != std::string_view::npos; at = object.find(kKey, at + 1)) {
        size_t i = at + kKey.size();
        while (i < object.size() && blank(object[i])) i++;
        if (i >= object.size() || object[i] != ':') continue;
        i++;
        while (i < object.size() && blank(object[i])) i++;
        while (i < object.size() && object[i] >= '0' && object[i] <= '9') c.put(object[i++]);
        return;
    }
}

}  // namespace

size_t catalog_json_field(Catalog& c, std::string_view o, std::string_view key, size_t max) {
    if (o.size() <= key.size() + 2) return 0;
    // Leaves room for the key, both its quotation marks and at least one byte more, so the index
    // checks in the loop stay inside the object. The size test above keeps this from wrapping.
    size_t last_open = o.size() - key.size() - 3;
    for (size_t i = 0; i <= last_open; i++) {
        if (o[i] != '"' || o.substr(i + 1, key.size()) != key || o[i + 1 + key.size()] != '"') continue;
        size_t j = i + key.size() + 2;
        while (j < o.size() && blank(o[j])) j++;
        // In {"x":"name","name":"vi"} the first "name" is a value followed by a comma, so the
        // search goes on to the real key.
        if (j >= o.size() || o[j] != ':') continue;
        // Stopping at a comma or brace makes a null or a number count as no string, instead of
        // taking the next key's text as the value.
        size_t v = j + 1;
        while (v < o.size() && o[v] != '"' && o[v] != ',' && o[v] != '}') v++;
        if (v >= o.size() || o[v] != '"') return 0;
        size_t before = c.len, written = 0;
        auto put = [&](char ch) {
            // Control bytes are dropped, so no value can bring in a TAB or LF and break the line
            // layout. Dropped bytes do not count towards max.
            if (written < max && static_cast<uint8_t>(ch) >= 0x20 && static_cast<uint8_t>(ch) <= 0x7E &&
                c.len < kCatalogMax) {
                c.put(ch);
                written++;
            }
        };
        for (size_t k = v + 1; k < o.size() && o[k] != '"'; k++) {
            if (o[k] != '\\') {
                put(o[k]);
            } else if (k + 1 == o.size()) {
                put('\\');
            } else {
                char e = o[++k];
                if (e == 'n' || e == 'r' || e == 't')
                    put(' ');
                else if (e == 'u')
                    k += 4 < o.size() - k ? 4 : o.size() - k - 1;
                else
                    put(e);
            }
        }
        return c.len - before;
    }
    return 0;
}

void catalog_from_text(Catalog& c, std::string_view body) {
    c.len = 0;
    while (!body.empty()) {
        size_t lf = body.find('\n');
        std::string_view line = body.substr(0, lf);
        body.remove_prefix(lf == std::string_view::npos ? body.size() : lf + 1);
        // Without this, an empty line ended by CR LF would hold one word and become an entry
        // without a name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t pos = 0;
        auto word = [&] {
            while (pos < line.size() && line[pos] == ' ') pos++;
            size_t start = pos;
            while (pos < line.size() && line[pos] != ' ') pos++;
            return line.substr(start, pos - start);
        };
        std::string_view first = word();
        if (first.empty()) continue;
        // A braced list is evaluated left to right, so the words keep their order. Missing words
        // become empty fields, and the rest of the line is the description: "vi 12 vi.tar Small
        // editor" gives vi, 12, vi.tar and "Small editor".
        std::string_view words[3] = {first, word(), word()};
        for (std::string_view w : words) {
            for (char ch : w) c.put_field(ch);
            c.put('\t');
        }
        while (pos < line.size() && line[pos] == ' ') pos++;
        for (char ch : line.substr(pos)) c.put_field(ch);
        c.put('\n');
    }
}

void catalog_from_json(Catalog& c, std::string_view t) {
    c.len = 0;
    size_t i = next_outside_string(t, 0, '[', '[');
    if (i == t.size()) return;
    for (i++;;) {
        i = next_outside_string(t, i, '{', ']');
        if (i == t.size() || t[i] == ']') return;
        size_t end = object_end(t, i);
        std::string_view object = t.substr(i, end - i);
        // Going on from the object's end means a "]" inside it cannot end the list.
        i = end;
        size_t line_start = c.len;
        if (catalog_json_field(c, object, "name", kNameMax) == 0) {
            c.len = line_start;
            continue;
        }
        c.put('\t');
        // A shorter object cannot hold the quoted key, 11 bytes, and a colon.
        if (object.size() >= kDownloadsMinObject) append_downloads(c, object);
        c.put('\t');
        // The file field stays empty for registry packages; the TAB is still needed to keep the
        // description in field 3.
        c.put('\t');
        catalog_json_field(c, object, "description", kDescriptionMax);
        c.put('\n');
    }
}

size_t catalog_line_count(const Catalog& c) {
    size_t n = 0;
    for (size_t i = 0; i < c.len; i++) n += c.text[i] == '\n';
    // A full catalog drops the final LF, and that cut line still counts.
    if (c.len > 0 && c.text[c.len - 1] != '\n') n++;
    return n;
}

std::string_view catalog_field(std::string_view line, int i) {
    for (int k = 0; k < i; k++) {
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    // The last field keeps whatever follows, while the others end at the next TAB.
    return i == 3 ? line : line.substr(0, line.find('\t'));
}

std::string_view catalog_find(const Catalog& c, std::string_view name) {
    std::string_view rest = c.view();
    while (!rest.empty()) {
        size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        // With duplicate names the first line wins. The empty name is refused, since it would
        // match lines with an empty first field.
        if (catalog_field(line, 0) == name && !name.empty()) return line;
    }
    return {};
}

std::optional<std::string_view> registry_version(std::string_view record) {
    constexpr std::string_view kKey = "\"version\"";
    for (size_t at = record.find(kKey); at != std::string_view::npos; at = record.find(kKey, at + 1)) {
        size_t i = at + kKey.size();
        while (i < record.size() && (record[i] == ' ' || record[i] == ':')) i++;
        // A "version" key with null or a number is passed over and the next one tried. The text is
        // returned as it stands, with escapes not decoded, as a view into the record.
        if (i >= record.size() || record[i] != '"') continue;
        std::string_view rest = record.substr(i + 1);
        return rest.substr(0, rest.find('"'));
    }
    return std::nullopt;
}

}  // namespace net
