// The game state's accessors and the project path resolution.
#include <string>

#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

std::string var_key(const Value& name) {
    std::string key(keys::game_var_prefix);
    display(key, name);
    return key;
}

// The root covers the path only up to a part boundary: with the root "game",
// "gameplay/x" is not under it.
bool under_root(std::string_view norm, std::string_view root) {
    if (norm.substr(0, root.size()) != root) return false;
    return norm.size() == root.size() || norm[root.size()] == '/' || root.back() == '/';
}

}  // namespace

double game_quit() { return get(keys::game_quit); }
double game_time() { return get(keys::game_t); }
double game_dt() { return get(keys::game_dt); }

Value game_var(const Value& name) { return get_value(var_key(name), Value::number(0)); }
Value game_var(std::string_view name) { return game_var(text(name)); }
void game_set(const Value& name, const Value& v) { put(var_key(name), v); }
void game_set(std::string_view name, const Value& v) { game_set(text(name), v); }

Value game_root() { return get_value(keys::proj_root); }

std::string game_path(std::string_view path) {
    if (path.empty()) return {};
    std::string root = display(game_root());
    if (root.empty() || p_is_abs(path)) return std::string(path);
    std::string norm = p_norm(path);
    if (under_root(norm, root)) return norm;
    return p_join(root, path);
}

std::string node_key(std::string_view prefix, const Value& id) {
    std::string key(prefix);
    display(key, id);
    return key;
}

}  // namespace rt
