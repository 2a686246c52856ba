// Option strings: "key=value" entries separated by ";" in a node's ex column and in
// the scene field ex. Values are read with the line-record escapes undone and
// written unescaped.
#include <vector>

#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace rt {

namespace {

// The first entry with the key wins and its value comes back as text, even when empty or numeric;
// dflt is returned only when no entry has the key.
Value option_value(const Value& options, std::string_view key, const Value& dflt) {
    std::string text_in = display(options);
    // The entries are views into text_in, so it must outlive them.
    std::vector<std::string_view> entries;
    split_bytes(text_in, ';', entries);
    for (std::string_view entry : entries) {
        if (kv_key(entry) != key) continue;
        return text(kv_val(entry));
    }
    return dflt;
}

// With "a=1;;b=2", setting b to 3 gives "a=1;b=3", setting c to 4 gives "a=1;b=2;c=4", and setting
// a to empty text gives "b=2".
std::string options_with(const Value& options, std::string_view key, const Value& v) {
    std::string text_in = display(options);
    std::string value = display(v);
    // An empty value deletes the key, so later reads fall back to their default.
    bool removal = value.empty();
    std::vector<std::string_view> entries;
    split_bytes(text_in, ';', entries);
    std::string out;
    auto append = [&out](std::string_view piece) {
        if (!out.empty()) out += ';';
        out += piece;
    };
    bool found = false;
    for (std::string_view entry : entries) {
        if (uni_trim(entry).empty()) continue;
        if (kv_key(entry) == key) {
            found = true;
            // Duplicates of the key are all rewritten or dropped, so no old value can resurface.
            if (!removal) append(std::string(key) + "=" + value);
            continue;
        }
        append(entry);
    }
    if (!found && !removal) append(std::string(key) + "=" + value);
    return out;
}

}  // namespace

Value nd_ex(double row, std::string_view key, const Value& dflt) { return option_value(nd_get(row, "ex"), key, dflt); }

Value sc_ex(std::string_view key, const Value& dflt) { return option_value(sc_get("ex", empty_text()), key, dflt); }

void nd_ex_set(double row, std::string_view key, const Value& v) {
    // A NaN row fails this test too, and nothing is written.
    if (!scene_store::in_range(row, nd_count())) return;
    nd_set(row, "ex", text(options_with(nd_get(row, "ex"), key, v)));
}

void sc_ex_set(std::string_view key, const Value& v) { sc_set("ex", text(options_with(sc_get("ex", empty_text()), key, v))); }

}  // namespace rt
