/*
 * Flattens a tree of items into one list, pulling in other source files on the way. load_modules
 * walks the items and calls itself for a nested module, while load_use finds, reads and parses a
 * file and passes its items back to load_modules. The two share the output list and the set of
 * resolved paths already loaded; an empty result means success, and an error text travels straight
 * up.
 */
#include "lang/loader.h"

#include "lang/parser.h"
#include "runtime/files.h"
#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace lang {

namespace {

// The segments are views into path, so its text must outlive result. A ".." with nothing before it
// is dropped, so a path cannot climb above the top.
void push_segments(std::vector<std::string_view>& result, std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg == "..") {
            if (!result.empty()) result.pop_back();
        } else if (!seg.empty() && seg != ".") {
            result.push_back(seg);
        }
        start = end + 1;
    }
}

// Source endings a module may have, tried in this order after the path as written.
constexpr std::string_view kEndings[] = {".vesk", ".维", ".베", ".維", ".เวส"};

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::optional<std::string> load_use(const Item& use, const std::string& prefix,
                                    const std::string& root, std::set<std::string>& seen,
                                    std::vector<Item>& out) {
    const std::string& p = use.path;
    std::vector<std::string> candidates;
    // With root lib and path a, this tries lib/a with each ending, then lib/a, a.vesk and a; the
    // first readable one wins.
    for (std::string_view ending : kEndings) candidates.push_back(normalize_path(root, p + std::string(ending)));
    candidates.push_back(normalize_path(root, p));
    candidates.push_back(normalize_path("", p + ".vesk"));
    candidates.push_back(normalize_path("", p));
    std::optional<std::string> text;
    std::string resolved;
    for (const std::string& c : candidates) {
        text = read_source(c);
        if (text) {
            resolved = c;
            break;
        }
    }
    if (!text) return "use: cannot find module '" + p + "'";
    // Recorded before the file's own items are walked, so two modules that use each other do not
    // recurse forever.
    if (!seen.insert(resolved).second) return std::nullopt;
    ParseResult parsed = parse_source(*text);
    if (!parsed.ok) return "use: parse error in '" + p + "': " + parsed.error;
    std::string module_prefix;
    // Without an alias the functions join the user's prefix: under m, alias n gives m::n and no
    // alias gives m.
    if (prefix.empty()) {
        module_prefix = use.alias.value_or("");
    } else {
        module_prefix = use.alias ? prefix + "::" + *use.alias : prefix;
    }
    // The file's own folder becomes the root for its uses, and passing false for top_level drops
    // its Bind items.
    return load_modules(std::move(parsed.items), module_prefix, folder_of(resolved), false, seen,
                        out);
}

}  // namespace

// For example, lib/x joined with ../a.vesk gives lib/a.vesk.
std::string normalize_path(std::string_view base, std::string_view relative) {
    std::vector<std::string_view> segments;
    push_segments(segments, base);
    push_segments(segments, relative);
    std::string out;
    for (std::string_view s : segments) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

std::optional<std::string> read_source(std::string_view path) {
    while (path.substr(0, 2) == "./") path.remove_prefix(2);
    auto bytes = read_file(path);
    if (!bytes) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8_valid(text)) return std::nullopt;
    return text;
}

std::optional<std::string> load_modules(std::vector<Item> items, const std::string& prefix,
                                        const std::string& root, bool top_level,
                                        std::set<std::string>& seen, std::vector<Item>& out) {
    for (Item& item : items) {
        switch (item.kind) {
        case ItemKind::Bind:
            if (top_level && prefix.empty()) out.push_back(std::move(item));
            break;
        case ItemKind::Fn:
            if (!prefix.empty()) item.name = prefix + "::" + item.name;
            out.push_back(std::move(item));
            break;
        case ItemKind::Mod: {
            std::string inner = prefix.empty() ? item.name : prefix + "::" + item.name;
            // The name is copied into inner before the items are moved out, and root stays the
            // same because an inline module lives in the same file.
            if (auto err = load_modules(std::move(item.items), inner, root, top_level, seen, out)) {
                return err;
            }
            break;
        }
        case ItemKind::Use:
            if (auto err = load_use(item, prefix, root, seen, out)) return err;
            break;
        default: out.push_back(std::move(item)); break;
        }
    }
    return std::nullopt;
}

}  // namespace lang
