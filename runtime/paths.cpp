/*
 * Turns the paths a program writes into full names. A path is resolved against the current folder
 * of the active run context, or against the home folder when none is set. Home comes from the
 * mounted card's user name, with a fixed fallback. Joining and taking parents are pure text work.
 */
#include "runtime/paths.h"

#include <cstring>
#include <vector>

#include "fs/current_users.h"
#include "fs/storage_mount.h"
#include "runtime/embedded_files.h"
#include "runtime/files_card.h"
#include "runtime/run_context.h"
#include "runtime/unicode.h"

namespace runtime {

using namespace base;
using namespace veskfs;

namespace {

// Fixed roots that are never taken relative to the current folder.
bool names_fixed_root(std::string_view n) {
    return n == "home" || n.starts_with("home/") || n.starts_with("pkg-") || n == "packages" ||
           n.starts_with("packages/");
}

}  // namespace

std::string fs_home() {
    std::string name = fs_user_name(card_volume(), 0);
    if (!utf8_valid(name)) name = "root";
    if (!name.empty() && card_ops().mounted()) return "home/" + name;
    return "home/vesk";
}

void fs_set_current_folder(std::optional<std::string> folder) {
    run_context().folder = std::move(folder);
}

const std::optional<std::string>& fs_current_folder() { return run_context().folder; }

std::string fs_cwd() { return fs_current_folder() ? *fs_current_folder() : fs_home(); }

// Names that already exist, on the card or embedded, win over the current folder; only an unknown
// name is placed beneath it.
std::string resolve_path(std::string_view path) {
    std::string n = split_path(path);
    if (n.empty()) return fs_cwd();
    if (names_fixed_root(n)) return n;
    if (card_ops().mounted() && card_ops().lookup_path(n) != veskfs::PathKind::none) return n;
    if (embedded_lookup(n) || embedded_is_dir(n)) return n;
    std::string base = fs_cwd();
    // The added slash makes the prefix test stop at a whole folder name: with base "apps",
    // "apps/x" stays as it is, but "apps2/x" becomes "apps/apps2/x".
    if (base.empty() || n == base || n.starts_with(base + "/")) return n;
    return base + "/" + n;
}

std::string fs_join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    while (!a.empty() && a.back() == '/') a.remove_suffix(1);
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    std::string out(a);
    out.push_back('/');
    out.append(b);
    return out;
}

// "a/b/" gives "a", and a name without a slash gives the empty string.
std::string fs_parent(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    return std::string(path.substr(0, slash));
}

}  // namespace runtime
