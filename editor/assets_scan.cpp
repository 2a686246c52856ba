// The asset index: as_path, as_rel and as_ext rebuilt by walking the project root
// (and the source root), bounded in depth, count and folders listed.
#include <string>

#include "base/text.h"
#include "editor/assets.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/builtins_window.h"
#include "runtime/files.h"

using namespace runtime;

namespace editor {

namespace {

using rt::text;

constexpr double kMaxDepth = 5;
constexpr double kMaxRows = 4000;
// Folders listed in one scan: with each folder entered once, a tree this large still
// lists in well under the panel's rescan period.
constexpr int kMaxListings = 1000;

std::string ext_of(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c == '\\') c = '/';
    std::string_view last;
    for (size_t at = 0; at <= n.size();) {
        size_t end = n.find('/', at);
        if (end == std::string::npos) end = n.size();
        if (end > at) last = std::string_view(n).substr(at, end - at);
        at = end + 1;
    }
    size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) return "";
    return base::ascii_lower(last.substr(dot + 1));
}

std::string rel_of(std::string_view base, std::string_view path) {
    std::string root(base);
    for (char& c : root)
        if (c == '\\') c = '/';
    if (root.empty() || root.back() != '/') root += '/';
    std::string p = rt::p_norm(path);
    if (base::ascii_lower(p).starts_with(base::ascii_lower(root))) return p.substr(root.size());
    return p;
}

}  // namespace

std::string_view assets_kind(std::string_view ext) {
    struct Row {
        std::string_view kind;
        std::string_view exts[5];
    };
    static constexpr Row kRows[] = {
        {"scene", {"vscene", "vcut"}},
        {"model", {"glb", "gltf", "vmesh", "blend"}},
        {"image", {"png", "jpg", "jpeg", "bmp", "svg"}},
        {"audio", {"wav", "ogg", "mp3", "flac", "aac"}},
        {"midi", {"mid", "midi"}},
        {"script", {"vesk"}},
        {"font", {"ttf", "otf"}},
        {"text", {"txt", "md", "toml", "cfg", "lrc"}},
    };
    if (ext.empty()) return "";
    for (const Row& r : kRows)
        for (std::string_view e : r.exts)
            if (e == ext) return r.kind;
    return "";
}

bool assets_skip_dirs(std::string_view name) {
    static constexpr std::string_view kSkip[] = {"rt",    "dist",  ".autosave",    ".vesk-build", "target",
                                                 "cache", ".git", "node_modules", "veskos",     "AST"};
    for (std::string_view s : kSkip)
        if (s == name) return true;
    return false;
}

void assets_walk(AssetsWalk& walk, std::string_view base, std::string_view folder, double depth) {
    if (depth > kMaxDepth || rt::list_len(keys::as_path) > kMaxRows || walk.listings >= kMaxListings) return;
    // A link back to a folder already walked (or to one of its parents) is not entered
    // again: k such links would otherwise cost k^depth listings.
    if (!walk.folders.insert(folder_identity(folder)).second) return;
    walk.listings++;
    for (const ListingEntry& e : fs_list(folder)) {
        const std::string& name = e.name;
        bool is_folder = e.is_folder;
        std::string path = folder.empty() ? name : name.empty() ? std::string(folder) : rt::p_join(folder, name);
        if (is_folder) {
            if (!assets_skip_dirs(name)) assets_walk(walk, base, path, depth + 1);
            continue;
        }
        std::string ext = ext_of(name);
        if (assets_kind(ext).empty()) continue;
        rt::list_push(keys::as_path, text(path));
        rt::list_push(keys::as_rel, text(rel_of(base, path)));
        rt::list_push(keys::as_ext, text(ext));
    }
}

std::string assets_root() {
    std::string root = get_text(keys::proj_root);
    if (root.empty()) root = rt::p_join(get_text(keys::app_root, "."), "projects");
    return root;
}

void assets_scan() {
    rt::list_clear(keys::as_path);
    rt::list_clear(keys::as_rel);
    rt::list_clear(keys::as_ext);
    std::string root = assets_root();
    AssetsWalk walk;
    assets_walk(walk, root, root, 0);
    std::string src = get_text(keys::proj_source);
    // The source root lists its own files even where it lies in the project.
    walk.folders.clear();
    if (!src.empty() && is_dir(src)) assets_walk(walk, src, src, 0);
    rt::put(keys::as_stale, 0.0);
    rt::put(keys::as_scan_t, rt::get(keys::now));
}

void assets_mark_stale() { rt::put(keys::as_stale, 1.0); }

}  // namespace editor
