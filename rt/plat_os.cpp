/*
 * Carries each platform operation from a call to its answer. plat_call gathers the arguments into
 * one run of values and passes them to the platform in place; without one set, a fixed platform
 * hands them to plat_fixed. That looks up the operation's row in kOps and switches on the row's
 * kind of answer, which is either a ready result or a call into the runtime's file, window and
 * drawing functions. Image handles are the one thing remembered between operations here: they
 * index a list of paths in the store.
 */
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

// The kinds of answer a table row can name. Operations with the same result share a kind, so a new
// operation needs a new kind, and a case in plat_fixed, only when no present one fits.
enum class Answer : uint8_t {
    False, Zero, MinusOne, EmptyText, EmptyList, Name, None,
    // What the runtime's file and window builtins answer, and the image registry.
    List, IsDir, Cwd, Home, Args, CloseWindow, ImageLoad, ImageDraw, Read, Text, CollSphere,
    CollRay, SixZeros,
};

// The enumerator is written into the row, although its place already implies it, so that
// rows_in_order can compare the two.
struct Op {
    PlatOp op;
    std::string_view name;
    Answer answer;
};

// A new operation needs a row here at the same place as its enumerator. Loads with no service
// behind them answer -1, the same value image_load gives for a file that does not exist, so one
// test for failure serves both.
constexpr Op kOps[] = {
    {PlatOp::name, "plat_name", Answer::Name},
    {PlatOp::has_audio, "plat_has_audio", Answer::False}, {PlatOp::has_models, "plat_has_models", Answer::False},
    {PlatOp::can_write, "plat_can_write", Answer::False}, {PlatOp::has_dialogs, "plat_has_dialogs", Answer::False},
    {PlatOp::has_midi, "plat_has_midi", Answer::False}, {PlatOp::has_3d, "plat_has_3d", Answer::False},
    {PlatOp::model_load, "plat_model_load", Answer::MinusOne},
    {PlatOp::dlg_open, "plat_dlg_open", Answer::EmptyText}, {PlatOp::dlg_save, "plat_dlg_save", Answer::EmptyText},
    {PlatOp::dlg_folder, "plat_dlg_folder", Answer::EmptyText}, {PlatOp::reveal, "plat_reveal", Answer::Zero},
    {PlatOp::write, "plat_write", Answer::False}, {PlatOp::mkdir, "plat_mkdir", Answer::False}, {PlatOp::copy, "plat_copy", Answer::False},
    {PlatOp::delete_file, "plat_delete", Answer::False}, {PlatOp::read, "plat_read", Answer::Read},
    {PlatOp::list, "plat_list", Answer::List}, {PlatOp::is_dir, "plat_is_dir", Answer::IsDir},
    {PlatOp::cwd, "plat_cwd", Answer::Cwd}, {PlatOp::home, "plat_home", Answer::Home},
    {PlatOp::args, "plat_args", Answer::Args},
    {PlatOp::image_load, "plat_image_load", Answer::ImageLoad}, {PlatOp::image_draw, "plat_image_draw", Answer::ImageDraw},
    {PlatOp::begin_3d, "plat_3d_begin", Answer::Zero}, {PlatOp::depth, "plat_depth", Answer::Zero},
    {PlatOp::color, "plat_color", Answer::None}, {PlatOp::shape, "plat_shape", Answer::Zero},
    {PlatOp::light, "plat_light", Answer::Zero}, {PlatOp::model_draw, "plat_model_draw", Answer::Zero},
    {PlatOp::model_anim_count, "plat_model_anim_count", Answer::Zero}, {PlatOp::model_tris, "plat_model_tris", Answer::Zero},
    {PlatOp::mesh_hue, "plat_mesh_hue", Answer::Zero}, {PlatOp::sphere_lod, "plat_sphere_lod", Answer::Zero},
    {PlatOp::text3d, "plat_text3d", Answer::Zero}, {PlatOp::font_load, "plat_font_load", Answer::MinusOne},
    {PlatOp::tex_load, "plat_tex_load", Answer::MinusOne}, {PlatOp::flush_3d, "plat_3d_flush", Answer::Zero},
    {PlatOp::fog, "plat_fog", Answer::Zero}, {PlatOp::shade, "plat_shade", Answer::Zero}, {PlatOp::blend, "plat_blend", Answer::Zero},
    {PlatOp::post, "plat_post", Answer::Zero}, {PlatOp::post_now, "plat_post_now", Answer::Zero},
    {PlatOp::frame_blur, "plat_frame_blur", Answer::Zero}, {PlatOp::outline_threshold, "plat_outline_threshold", Answer::Zero},
    {PlatOp::sample_load, "plat_sample_load", Answer::MinusOne}, {PlatOp::sample_play, "plat_sample_play", Answer::MinusOne},
    {PlatOp::sample_play_flat, "plat_sample_play_flat", Answer::MinusOne}, {PlatOp::sample_play_pitch, "plat_sample_play_pitch", Answer::Zero},
    {PlatOp::sample_stop, "plat_sample_stop", Answer::Zero}, {PlatOp::voice, "plat_voice", Answer::Zero},
    {PlatOp::sample_duration, "plat_sample_duration", Answer::Zero}, {PlatOp::listener, "plat_listener", Answer::Zero},
    {PlatOp::volume, "plat_volume", Answer::Zero}, {PlatOp::sfx, "plat_sfx", Answer::Zero},
    {PlatOp::music_load, "plat_music_load", Answer::MinusOne}, {PlatOp::music_play, "plat_music_play", Answer::Zero},
    {PlatOp::music_stop, "plat_music_stop", Answer::Zero}, {PlatOp::music_pos, "plat_music_pos", Answer::Zero},
    {PlatOp::music_volume, "plat_music_volume", Answer::Zero}, {PlatOp::midi_load, "plat_midi_load", Answer::MinusOne},
    {PlatOp::midi_bars, "plat_midi_bars", Answer::EmptyList},
    {PlatOp::gamepad_connected, "plat_gamepad_connected", Answer::False}, {PlatOp::gamepad_lx, "plat_gamepad_lx", Answer::Zero},
    {PlatOp::gamepad_ly, "plat_gamepad_ly", Answer::Zero}, {PlatOp::gamepad_rx, "plat_gamepad_rx", Answer::Zero},
    {PlatOp::gamepad_ry, "plat_gamepad_ry", Answer::Zero}, {PlatOp::gamepad_button, "plat_gamepad_button", Answer::False},
    {PlatOp::capture_mouse, "plat_capture_mouse", Answer::Zero}, {PlatOp::release_mouse, "plat_release_mouse", Answer::Zero},
    {PlatOp::tm_load, "plat_tm_load", Answer::MinusOne}, {PlatOp::tm_group, "plat_tm_group", Answer::MinusOne},
    {PlatOp::tm_bounds, "plat_tm_bounds", Answer::SixZeros}, {PlatOp::tm_edges, "plat_tm_edges", Answer::EmptyList},
    {PlatOp::tm_wall_spots, "plat_tm_wall_spots", Answer::EmptyList}, {PlatOp::tm_draw, "plat_tm_draw", Answer::Zero},
    {PlatOp::tm_draw_lit, "plat_tm_draw_lit", Answer::Zero}, {PlatOp::tm_hole, "plat_tm_hole", Answer::Zero},
    {PlatOp::tm_fov, "plat_tm_fov", Answer::Zero}, {PlatOp::tm_sprite, "plat_tm_sprite", Answer::Zero},
    {PlatOp::tm_billboard, "plat_tm_billboard", Answer::Zero}, {PlatOp::coll_build, "plat_coll_build", Answer::MinusOne},
    {PlatOp::coll_sphere, "plat_coll_sphere", Answer::CollSphere}, {PlatOp::coll_ray, "plat_coll_ray", Answer::CollRay},
    {PlatOp::pfx_emit, "plat_pfx_emit", Answer::Zero}, {PlatOp::pfx_burst, "plat_pfx_burst", Answer::Zero},
    {PlatOp::pfx_rain, "plat_pfx_rain", Answer::Zero}, {PlatOp::pfx_step, "plat_pfx_step", Answer::Zero},
    {PlatOp::pfx_draw, "plat_pfx_draw", Answer::Zero}, {PlatOp::pfx_clear, "plat_pfx_clear", Answer::Zero},
    {PlatOp::pfx_max, "plat_pfx_max", Answer::Zero},
    {PlatOp::net_send, "plat_net_send", Answer::Zero}, {PlatOp::net_recv, "plat_net_recv", Answer::EmptyText},
    {PlatOp::screenshot, "plat_screenshot", Answer::None},
    {PlatOp::close_window, "plat_close_window", Answer::CloseWindow},
    {PlatOp::text, "plat_text", Answer::Text},
};

// Each row sits at its enumerator's place: an operation is a table index, never a search.
constexpr bool rows_in_order() {
    // The count is compared first, which catches a missing or surplus row at the end of the table,
    // where the rows before it would still match.
    if (std::size(kOps) != kPlatOpCount) return false;
    // With the rows of write (12) and mkdir (13) swapped, place 12 would hold an operation
    // numbered 13 and the build would stop.
    for (size_t i = 0; i < std::size(kOps); i++)
        if (size_t(kOps[i].op) != i) return false;
    return true;
}
static_assert(rows_in_order(), "kOps holds one row per PlatOp, in enumerator order");

// Reads past the end as none, so the operations below need no count check of their own.
Value arg(std::span<const Value> a, size_t i) { return i < a.size() ? a[i] : Value::none(); }

// A path as the file builtins read their first argument: the rows that pass their own
// arguments on read a missing one as "", the others pass none along.
std::string path_arg(std::span<const Value> a) { return arg_string(a.data(), a.size(), 0); }
// The count handed on is 1 even when `a` is empty: a missing path arrives as a none value, not as
// an absent argument.
std::string first_path(std::span<const Value> a) {
    Value path = arg(a, 0);
    return arg_string(&path, 1, 0);
}

bool exists(std::span<const Value> a) { return file_exists(first_path(a)); }

// Checks that the file exists and records its path; no picture is read at this point. The handle
// is the index of the new entry, so with two paths listed the next load answers 2. Loading one
// path twice adds two entries with two handles.
Value image_load(std::span<const Value> a) {
    if (!exists(a)) return Value::number(-1);
    list_push(keys::os_img, arg(a, 0));
    return Value::number(list_len(keys::os_img) - 1);
}

Value image_draw(std::span<const Value> a) {
    double h = to_num(arg(a, 0));
    // The range is tested before the list is read. The -1 of a failed load falls under `below`, so
    // a caller may draw with it and get no picture.
    bool below = h < 0, beyond = h >= list_len(keys::os_img);
    if (below || beyond) return Value::number(0);
    // The path as the picture builtin reads a path argument.
    std::string path = path_text(display(list_get(keys::os_img, h)));
    raster().image(path, to_num(arg(a, 1)), to_num(arg(a, 2)), to_num(arg(a, 3)), to_num(arg(a, 4)));
    // The same 0 as for a handle out of range: the caller cannot tell a skipped picture from a
    // drawn one.
    return Value::number(0);
}

// Returns a reference to the pointer itself, so set_platform can assign through it and platform()
// can read it. Null stands for the fixed platform.
Platform*& current() {
    static Platform* p = nullptr;
    return p;
}

class FixedPlatform final : public Platform {
public:
    Value call(PlatOp op, std::span<const Value> args) override { return plat_fixed(op, args); }
};

}  // namespace

// The operation is used as an index without a check, here and in plat_fixed, so it has to be one
// of the named enumerators and not a number cast to PlatOp.
std::string_view plat_op_name(PlatOp op) { return kOps[size_t(op)].name; }

Value plat_fixed(PlatOp op, std::span<const Value> a) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind that has none.
    switch (kOps[size_t(op)].answer) {
        case Answer::False: return Value::boolean(false);
        case Answer::Zero: return Value::number(0);
        case Answer::MinusOne: return Value::number(-1);
        case Answer::EmptyText: return text("");
        case Answer::EmptyList: return list_new();
        case Answer::Name: return text("veskos");
        case Answer::None: return Value::none();
        case Answer::List: return listing_value(fs_list(path_arg(a)));
        // A number, 1 or 0, unlike the booleans that Answer::False gives.
        case Answer::IsDir: return Value::number(fs_is_dir(path_arg(a)) ? 1 : 0);
        case Answer::Cwd: return text(fs_cwd());
        case Answer::Home: return text(fs_home());
        case Answer::Args: return get_args();
        case Answer::CloseWindow: window_close(); return Value::none();
        case Answer::ImageLoad: return image_load(a);
        case Answer::ImageDraw: return image_draw(a);
        // A file that does not exist reads as "", just as an empty one does; callers that must
        // tell them apart need another question.
        case Answer::Read: return exists(a) ? read_file_text(first_path(a)) : text("");
        case Answer::Text:
            // The value ahead of the string comes from the store's `pen` at the moment of the
            // call, not from the arguments. The last argument goes through display, so it need not
            // be a text.
            raster().text(to_num(arg(a, 0)), to_num(arg(a, 1)), to_num(arg(a, 2)), to_num(arg(a, 3)),
                          get(keys::pen), display(arg(a, 4)));
            return Value::none();
        // The caller's x, y and z come back unmoved, followed by five zeros: a probe at (2, 0, 5)
        // answers [2, 0, 5, 0, 0, 0, 0, 0]. Code that takes its new position from the answer
        // therefore stays where it was.
        case Answer::CollSphere: {
            Value zero = Value::number(0);
            Value items[8] = {arg(a, 1), arg(a, 2), arg(a, 3), zero, zero, zero, zero, zero};
            return list_value_new(items, 8);
        }
        // Element 0 is -1, which is not above 0, so callers read the answer as a miss.
        case Answer::CollRay: {
            Value zero = Value::number(0);
            Value items[4] = {Value::number(-1), zero, zero, zero};
            return list_value_new(items, 4);
        }
        // A full list of six, so callers can index the bounds without checking the length.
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
    // The pointer is read at each call, so a change of platform takes effect from the next
    // operation.
    Platform* p = current();
    return p ? *p : fixed;
}

// The platform is not owned: it has to live until another one, or nullptr, is put in its place.
void set_platform(Platform* p) { current() = p; }

Value plat_call(PlatOp op, std::initializer_list<Arg> args) {
    // The arguments on the stack: the most any caller passes is 18 (plat_tm_draw_lit).
    constexpr size_t kOnStack = 20;
    // Exactly 20 arguments still fit the array; from 21 on they go to a vector. Either way the
    // storage ends with this call, so a platform that wants to keep arguments has to copy the
    // values and not the span.
    if (args.size() > kOnStack) {
        std::vector<Value> values;
        for (const Arg& a : args) values.push_back(a.v);
        return platform().call(op, values);
    }
    Value values[kOnStack];
    size_t n = 0;
    for (const Arg& a : args) values[n++] = a.v;
    // The span covers the n values filled in, not the whole array, so the platform sees the
    // caller's true count.
    return platform().call(op, std::span<const Value>(values, n));
}

}  // namespace rt
