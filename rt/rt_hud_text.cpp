// What HUD drawing is built from: bindings to game variables and strings, wrapped
// text, the image and font caches and the list of navigable buttons.
#include <string>
#include <vector>

#include "gfx/font.h"
#include "rt/core_keys.h"
#include "rt/plat_os_keys.h"
#include "rt/raster.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_data.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/files.h"

using namespace gfx;
using namespace runtime;

namespace rt {

namespace {

// Chains of values that hold fields themselves end after this many replacements.
constexpr int max_fields = 8;

std::string keyed(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}

}  // namespace

Value hud_bound_value(double i, const Value& dflt) {
    std::string tag = display(nd_get(i, "tag"));
    if (tag.empty()) return dflt;
    std::string key = keyed(keys::game_var_prefix, tag);
    if (!has(key)) return dflt;
    return get_value(key, dflt);
}

Value hud_text_vars(const Value& value) {
    std::string text = display(value);
    size_t p = text.find("{$");
    for (int count = 0; p != std::string::npos && count < max_fields; count++) {
        std::string_view rest = std::string_view(text).substr(p + 2);
        size_t c = rest.find('}');
        if (c == std::string_view::npos) break;  // an unclosed field stays, and all after it
        std::string replaced = text.substr(0, p);
        display(replaced, get_value(keyed(keys::game_str_prefix, rest.substr(0, c)), empty_text()));
        replaced += rest.substr(c + 1);
        text = std::move(replaced);
        p = text.find("{$");  // a replacement holding "{$" is searched again
    }
    return make_string(text);
}

double hud_text_wrap(double font, double x, double y, double w, double size, double colour,
                     std::string_view text, double fx) {
    Raster& r = raster();
    double tw = r.font_width(font, size, text);
    if (tw <= w + 1) {
        r.text(font, x + (w - tw) * fx, y, size, colour, text);
        return 0;
    }
    std::vector<std::string_view> words;
    split_bytes(text, ' ', words);
    double lh = size * 1.35, cy = y;
    std::string line;
    auto draw = [&] { r.text(font, x + (w - r.font_width(font, size, line)) * fx, cy, size, colour, line); };
    for (std::string_view word : words) {
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && r.font_width(font, size, candidate) > w) {
            draw();
            cy += lh;
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) draw();
    return 0;
}

// A missing file is remembered as -1 too: nothing is looked up twice.
double image_handle(const Value& path_value) {
    std::string path = display(path_value);
    if (path.empty()) return -1;
    std::string key = keyed(keys::hud_img_prefix, path);
    if (has(key)) return get(key, -1);
    std::string root = display(get_value(keys::proj_root));
    std::string full = p_is_abs(path) || root.empty() ? path : p_join(root, path);
    double handle = -1;
    if (file_exists(full)) {
        list_push(keys::os_img, make_string(full));
        handle = list_len(keys::os_img) - 1;
    }
    put(key, handle);
    return handle;
}

// The fallback to the UI font is remembered too, so a later change of the UI font does
// not reach names that fell back.
double hud_font(const Value& name_value) {
    std::string name = display(name_value);
    if (name.empty()) return get(keys::font);
    std::string key = keyed(keys::hud_font_prefix, name);
    if (has(key)) return get(key, 0);
    auto load_from = [&](const std::string& root) {
        double f = font_load(p_join(root, "assets/fonts/" + name + ".otf"));
        if (f < 0) f = font_load(p_join(root, "assets/fonts/" + name + ".ttf"));
        return f;
    };
    double result = -1;
    std::string proj = display(get_value(keys::proj_root));
    if (!proj.empty()) result = load_from(proj);
    if (result < 0) result = load_from(display(get_value(keys::app_root, text("."))));
    if (result < 0) result = get(keys::font);
    put(key, result);
    return result;
}

Value hud_button_find() {
    Value ids = list_new();
    double n = nd_count();
    for (double i = 0; i < n; i++) {
        if (!scene_store::is_text(nd_get(i, "kind"), "button")) continue;
        if (!(to_num(nd_get(i, "vis")) > 0.5) || !hud_parent_visible(i)) continue;
        ids = list_append(ids, nd_id(i));
    }
    return ids;
}

}  // namespace rt
