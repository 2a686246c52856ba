#include "rt/plat_os.h"

#include <string>
#include <vector>

#include "rt/core_keys.h"
#include "rt/plat_os_keys.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/builtins.h"
#include "runtime/builtins_window.h"
#include "runtime/files.h"
#include "runtime/paths.h"

using namespace runtime;

namespace rt {

namespace {

enum class Answer : uint8_t {
    False, Zero, MinusOne, EmptyText, EmptyList, Name, None,
    // What the runtime's file and window builtins answer, and the image registry.
    List, IsDir, Cwd, Home, Args, CloseWindow, ImageLoad, ImageDraw, Read, Text, CollSphere,
    CollRay, SixZeros,
};

struct Op {
    std::string_view name;
    Answer answer;
};

constexpr Op kOps[] = {
    {"plat_name", Answer::Name},
    {"plat_has_audio", Answer::False}, {"plat_has_models", Answer::False},
    {"plat_can_write", Answer::False}, {"plat_has_dialogs", Answer::False},
    {"plat_has_midi", Answer::False}, {"plat_has_3d", Answer::False},
    {"plat_model_load", Answer::MinusOne},
    {"plat_dlg_open", Answer::EmptyText}, {"plat_dlg_save", Answer::EmptyText},
    {"plat_dlg_folder", Answer::EmptyText}, {"plat_reveal", Answer::Zero},
    {"plat_write", Answer::False}, {"plat_mkdir", Answer::False}, {"plat_copy", Answer::False},
    {"plat_delete", Answer::False}, {"plat_read", Answer::Read},
    {"plat_list", Answer::List}, {"plat_is_dir", Answer::IsDir},
    {"plat_cwd", Answer::Cwd}, {"plat_home", Answer::Home},
    {"plat_args", Answer::Args},
    {"plat_image_load", Answer::ImageLoad}, {"plat_image_draw", Answer::ImageDraw},
    {"plat_3d_begin", Answer::Zero}, {"plat_depth", Answer::Zero},
    {"plat_color", Answer::None}, {"plat_shape", Answer::Zero},
    {"plat_light", Answer::Zero}, {"plat_model_draw", Answer::Zero},
    {"plat_model_anim_count", Answer::Zero}, {"plat_model_tris", Answer::Zero},
    {"plat_mesh_hue", Answer::Zero}, {"plat_sphere_lod", Answer::Zero},
    {"plat_text3d", Answer::Zero}, {"plat_font_load", Answer::MinusOne},
    {"plat_tex_load", Answer::MinusOne}, {"plat_3d_flush", Answer::Zero},
    {"plat_fog", Answer::Zero}, {"plat_shade", Answer::Zero}, {"plat_blend", Answer::Zero},
    {"plat_post", Answer::Zero}, {"plat_post_now", Answer::Zero},
    {"plat_frame_blur", Answer::Zero}, {"plat_outline_threshold", Answer::Zero},
    {"plat_sample_load", Answer::MinusOne}, {"plat_sample_play", Answer::MinusOne},
    {"plat_sample_play_flat", Answer::MinusOne}, {"plat_sample_play_pitch", Answer::Zero},
    {"plat_sample_stop", Answer::Zero}, {"plat_voice", Answer::Zero},
    {"plat_sample_duration", Answer::Zero}, {"plat_listener", Answer::Zero},
    {"plat_volume", Answer::Zero}, {"plat_sfx", Answer::Zero},
    {"plat_music_load", Answer::MinusOne}, {"plat_music_play", Answer::Zero},
    {"plat_music_stop", Answer::Zero}, {"plat_music_pos", Answer::Zero},
    {"plat_music_volume", Answer::Zero}, {"plat_midi_load", Answer::MinusOne},
    {"plat_midi_bars", Answer::EmptyList},
    {"plat_gamepad_connected", Answer::False}, {"plat_gamepad_lx", Answer::Zero},
    {"plat_gamepad_ly", Answer::Zero}, {"plat_gamepad_rx", Answer::Zero},
    {"plat_gamepad_ry", Answer::Zero}, {"plat_gamepad_button", Answer::False},
    {"plat_capture_mouse", Answer::Zero}, {"plat_release_mouse", Answer::Zero},
    {"plat_tm_load", Answer::MinusOne}, {"plat_tm_group", Answer::MinusOne},
    {"plat_tm_bounds", Answer::SixZeros}, {"plat_tm_edges", Answer::EmptyList},
    {"plat_tm_wall_spots", Answer::EmptyList}, {"plat_tm_draw", Answer::Zero},
    {"plat_tm_draw_lit", Answer::Zero}, {"plat_tm_hole", Answer::Zero},
    {"plat_tm_fov", Answer::Zero}, {"plat_tm_sprite", Answer::Zero},
    {"plat_tm_billboard", Answer::Zero}, {"plat_coll_build", Answer::MinusOne},
    {"plat_coll_sphere", Answer::CollSphere}, {"plat_coll_ray", Answer::CollRay},
    {"plat_pfx_emit", Answer::Zero}, {"plat_pfx_burst", Answer::Zero},
    {"plat_pfx_rain", Answer::Zero}, {"plat_pfx_step", Answer::Zero},
    {"plat_pfx_draw", Answer::Zero}, {"plat_pfx_clear", Answer::Zero},
    {"plat_pfx_max", Answer::Zero},
    {"plat_net_send", Answer::Zero}, {"plat_net_recv", Answer::EmptyText},
    {"plat_screenshot", Answer::None},
    {"plat_close_window", Answer::CloseWindow},
    {"plat_text", Answer::Text},
};

Value arg(std::span<const Value> a, size_t i) { return i < a.size() ? a[i] : Value::none(); }

// A path as the file builtins read their first argument: the rows that pass their own
// arguments on read a missing one as "", the others pass none along.
std::string path_arg(std::span<const Value> a) { return arg_string(a.data(), a.size(), 0); }
std::string first_path(std::span<const Value> a) {
    Value path = arg(a, 0);
    return arg_string(&path, 1, 0);
}

bool exists(std::span<const Value> a) { return file_exists(first_path(a)); }

Value image_load(std::span<const Value> a) {
    if (!exists(a)) return Value::number(-1);
    list_push(keys::os_img, arg(a, 0));
    return Value::number(list_len(keys::os_img) - 1);
}

Value image_draw(std::span<const Value> a) {
    double h = to_num(arg(a, 0));
    bool below = h < 0, beyond = h >= list_len(keys::os_img);
    if (below || beyond) return Value::number(0);
    // The path as the picture builtin reads a path argument.
    std::string path = path_text(display(list_get(keys::os_img, h)));
    raster().image(path, to_num(arg(a, 1)), to_num(arg(a, 2)), to_num(arg(a, 3)), to_num(arg(a, 4)));
    return Value::number(0);
}

Platform*& current() {
    static Platform* p = nullptr;
    return p;
}

class FixedPlatform final : public Platform {
public:
    Value call(std::string_view name, std::span<const Value> args) override { return plat_fixed(name, args); }
};

}  // namespace

Value plat_fixed(std::string_view name, std::span<const Value> a) {
    const Op* op = nullptr;
    for (const Op& o : kOps)
        if (o.name == name) {
            op = &o;
            break;
        }
    if (!op) return Value::none();
    switch (op->answer) {
        case Answer::False: return Value::boolean(false);
        case Answer::Zero: return Value::number(0);
        case Answer::MinusOne: return Value::number(-1);
        case Answer::EmptyText: return text("");
        case Answer::EmptyList: return list_new();
        case Answer::Name: return text("veskos");
        case Answer::None: return Value::none();
        case Answer::List: return listing_value(fs_list(path_arg(a)));
        case Answer::IsDir: return Value::number(fs_is_dir(path_arg(a)) ? 1 : 0);
        case Answer::Cwd: return text(fs_cwd());
        case Answer::Home: return text(fs_home());
        case Answer::Args: return get_args();
        case Answer::CloseWindow: window_close(); return Value::none();
        case Answer::ImageLoad: return image_load(a);
        case Answer::ImageDraw: return image_draw(a);
        case Answer::Read: return exists(a) ? read_file_text(first_path(a)) : text("");
        case Answer::Text:
            raster().text(to_num(arg(a, 0)), to_num(arg(a, 1)), to_num(arg(a, 2)), to_num(arg(a, 3)),
                          get(keys::pen), display(arg(a, 4)));
            return Value::none();
        case Answer::CollSphere: {
            Value zero = Value::number(0);
            Value items[8] = {arg(a, 1), arg(a, 2), arg(a, 3), zero, zero, zero, zero, zero};
            return list_value_new(items, 8);
        }
        case Answer::CollRay: {
            Value zero = Value::number(0);
            Value items[4] = {Value::number(-1), zero, zero, zero};
            return list_value_new(items, 4);
        }
        case Answer::SixZeros: {
            Value zero = Value::number(0);
            Value items[6] = {zero, zero, zero, zero, zero, zero};
            return list_value_new(items, 6);
        }
    }
    return Value::none();
}

Platform& platform() {
    static FixedPlatform fixed;
    Platform* p = current();
    return p ? *p : fixed;
}

void set_platform(Platform* p) { current() = p; }

Value plat_call(std::string_view name, std::initializer_list<Arg> args) {
    std::vector<Value> values;
    values.reserve(args.size());
    for (const Arg& a : args) values.push_back(a.v);
    return platform().call(name, values);
}

}  // namespace rt
