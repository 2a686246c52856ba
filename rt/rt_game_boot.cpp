// A game run's start and end: the state reset, the exported game's command line,
// window, UI font and project root, the boot into the first scene, and shutdown.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core_keys.h"
#include "rt/input_source.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/builtins.h"
#include "runtime/builtins_window.h"
#include "runtime/paths.h"
#include "runtime/window.h"

using namespace runtime;

namespace rt {

namespace {

void reset_state(const Value& title) {
    for (const keys::GameResetRow& row : keys::kGameResets) {
        switch (row.value) {
            case keys::GameReset::EmptyText: put(row.key, empty_text()); break;
            case keys::GameReset::Zero: put(row.key, 0.0); break;
            case keys::GameReset::Now: put(row.key, input_source().time_now()); break;
            case keys::GameReset::Title: put(row.key, title); break;
            case keys::GameReset::EmptyList: list_clear(row.key); break;
        }
    }
}

struct WindowSize {
    double w, h;
};

// Every argument is compared with every option, values too: a value that is an
// option's name takes effect as well, and a later occurrence wins.
WindowSize read_command_line(double w, double h) {
    Value args = get_args();
    std::span<const Value> a = list_items(args);
    WindowSize size{w, h};
    for (size_t i = 0; i < a.size(); i++) {
        std::string opt = display(a[i]);
        const Value* v = i + 1 < a.size() ? &a[i + 1] : nullptr;
        if (opt == "--shot" && v) put(keys::game_shot_at, to_number(*v));
        if (opt == "--scene" && v) put(keys::game_start_override, *v);
        if (opt == "--autoplay") put(keys::game_autoplay, 1.0);
        if (opt == "--shots" && v) put(keys::game_shots, *v);
        if (opt == "--size" && v) {
            std::string value = display(*v);
            std::vector<std::string_view> parts;
            split_bytes(value, 'x', parts);
            if (parts.size() >= 2) {
                size.w = to_number(text(parts[0]));
                size.h = to_number(text(parts[1]));
            }
        }
    }
    return size;
}

void load_ui_font() {
    if (!(get(keys::font, -1) < 0)) return;
    double handle = font_load_path(game_path("assets/fonts/ui.ttf"));
    if (handle < 0) handle = font_load_path("assets/font.ttf");
    put(keys::font, handle);
}

// Loads the start scene into "" and starts it with the scene-music step.
bool boot_into(std::string_view start) {
    std::string s(start);
    std::string override_scene = display(get_value(keys::game_start_override));
    if (get(keys::game_embedded) < 0.5 && !override_scene.empty()) s = override_scene;
    return game_goto_with_music(s);
}

}  // namespace

void game_setup_common(const Value& title, double w, double h) {
    reset_state(title);
    if (get(keys::game_embedded) >= 0.5) return;  // the editor keeps its window and root
    WindowSize size = read_command_line(w, h);
    put(keys::game_frames, 0.0);
    open_window(size.w, size.h);
    load_ui_font();
    if (display(get_value(keys::proj_root)).empty()) put(keys::proj_root.name, text(fs_cwd()));
}

bool game_boot(std::string_view start, const Value& title, double w, double h) {
    game_setup_common(title, w, h);
    return boot_into(start);
}

Value game_boot_text(std::string_view scene_text, const Value& title, double w, double h) {
    game_setup_common(title, w, h);
    nd_use("");
    sc_parse(scene_text);
    game_scene_enter_with_music();
    return Value::none();
}

void game_shutdown() {
    put(keys::game_music_cur, empty_text());
    put(keys::game_quit, 1.0);
}

}  // namespace rt
