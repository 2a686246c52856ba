/*
 * Turns ordinary C++ calls into platform operations. Each plat_* function passes its arguments,
 * converted to Arg, with one PlatOp to plat_call, which forwards them to the Platform in place and
 * returns that platform's Value unchanged. The functions hold no state and check nothing, so the
 * meaning of arguments and answers rests with the platform. Parameters are nearly all of the one
 * type Arg, so the compiler cannot notice two that were swapped.
 */
#pragma once
// The platform layer: every host service the compiled half reaches goes through a
// plat_* operation. This system answers most of them with fixed results (no native
// 3-D, sound, MIDI, gamepad, dialogs or file writing); a handful wrap builtins. The
// operations dispatch to one Platform object so tests can log calls or write files.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "rt/value.h"

namespace rt {

// The platform operations, one enumerator each: a misspelt one does not compile. Their
// names ("plat_name", ...) and this system's answers are one compile-time table
// (rt/plat_os.cpp), in this order.
enum class PlatOp : uint8_t {
    // The numeric value is the index into the table, so a new enumerator and its row have to go in
    // at the same place. Some spellings differ from the operation's name because C++ requires it:
    // `delete` is a keyword, hence delete_file for "plat_delete", and an identifier cannot start
    // with a digit, hence begin_3d and flush_3d for "plat_3d_begin" and "plat_3d_flush".
    name, has_audio, has_models, can_write, has_dialogs, has_midi, has_3d, model_load, dlg_open,
    dlg_save, dlg_folder, reveal, write, mkdir, copy, delete_file, read, list, is_dir, cwd, home, args,
    image_load, image_draw, begin_3d, depth, color, shape, light, model_draw, model_anim_count,
    model_tris, mesh_hue, sphere_lod, text3d, font_load, tex_load, flush_3d, fog, shade, blend,
    post, post_now, frame_blur, outline_threshold, sample_load, sample_play, sample_play_flat,
    sample_play_pitch, sample_stop, voice, sample_duration, listener, volume, sfx, music_load,
    music_play, music_stop, music_pos, music_volume, midi_load, midi_bars, gamepad_connected,
    gamepad_lx, gamepad_ly, gamepad_rx, gamepad_ry, gamepad_button, capture_mouse, release_mouse,
    tm_load, tm_group, tm_bounds, tm_edges, tm_wall_spots, tm_draw, tm_draw_lit, tm_hole, tm_fov,
    tm_sprite, tm_billboard, coll_build, coll_sphere, coll_ray, pfx_emit, pfx_burst, pfx_rain,
    pfx_step, pfx_draw, pfx_clear, pfx_max, net_send, net_recv, screenshot, close_window, text,
};
// Counted from the last enumerator, so `text` has to stay last: one added after it would be left
// out of the count.
inline constexpr size_t kPlatOpCount = size_t(PlatOp::text) + 1;
// The operation's name ("plat_shape"), as logs and recordings show it.
std::string_view plat_op_name(PlatOp op);

// The one point to override. An implementation can handle the operations it cares about and pass
// the others to plat_fixed, which keeps their usual answers.
class Platform {
public:
    virtual ~Platform() = default;
    // One operation, arguments in call order.
    virtual Value call(PlatOp op, std::span<const Value> args) = 0;
};

// Ask again for each use instead of keeping the reference, since set_platform may change which
// object answers.
Platform& platform();
// Puts a platform in place; nullptr brings back this system's fixed answers.
void set_platform(Platform* p);
// This system's answer to an operation (what the default platform gives).
Value plat_fixed(PlatOp op, std::span<const Value> args);

// An argument of a platform operation: numbers, texts and values alike.
class Arg {
public:
    // None of these constructors is explicit, so a braced list can mix kinds, as in {path, 2,
    // true}. A long or a size_t fits double, int and bool equally well and is ambiguous; cast it
    // first.
    Arg(double d) : v(Value::number(d)) {}
    // Without this one, an int would convert equally well to double and to bool, and the call
    // would not compile.
    Arg(int i) : v(Value::number(i)) {}
    // Keeps a bool a boolean value; otherwise it would be promoted to int and arrive as a number.
    Arg(bool b) : v(Value::boolean(b)) {}
    // Without this one a string literal would become a boolean: the built-in conversion from
    // pointer to bool is preferred over building a string_view.
    Arg(const char* s) : v(make_string(s)) {}
    Arg(std::string_view s) : v(make_string(s)) {}
    // An implicit conversion may take one user-defined step, so a std::string could not reach Arg
    // by way of string_view in a call.
    Arg(const std::string& s) : v(make_string(s)) {}
    // Lets the answer of one operation, such as a handle, go straight into the next.
    Arg(const Value& value) : v(value) {}
    Value v;
};

// The default empty list serves operations without arguments; the platform then gets a span of
// length 0.
Value plat_call(PlatOp op, std::initializer_list<Arg> args = {});

// Queries.
inline Value plat_name() { return plat_call(PlatOp::name); }
inline Value plat_has_audio() { return plat_call(PlatOp::has_audio); }
inline Value plat_has_models() { return plat_call(PlatOp::has_models); }
// False in plat_fixed, in step with the four operations that change files (write, mkdir, copy and
// delete), which answer false there and touch nothing.
inline Value plat_can_write() { return plat_call(PlatOp::can_write); }
inline Value plat_has_dialogs() { return plat_call(PlatOp::has_dialogs); }
inline Value plat_has_midi() { return plat_call(PlatOp::has_midi); }
inline Value plat_has_3d() { return plat_call(PlatOp::has_3d); }

// Dialogs and folders.
inline Value plat_dlg_open(Arg title, Arg filter, Arg start) { return plat_call(PlatOp::dlg_open, {title, filter, start}); }
// The name comes second here, ahead of the filter, so the order of plat_dlg_open does not carry
// over. In plat_fixed all three dialogs answer "" at once.
inline Value plat_dlg_save(Arg title, Arg name, Arg filter, Arg start) {
    return plat_call(PlatOp::dlg_save, {title, name, filter, start});
}
inline Value plat_dlg_folder(Arg title, Arg start) { return plat_call(PlatOp::dlg_folder, {title, start}); }
inline Value plat_reveal(Arg path) { return plat_call(PlatOp::reveal, {path}); }

// Files.
inline Value plat_write(Arg path, Arg contents) { return plat_call(PlatOp::write, {path, contents}); }
inline Value plat_mkdir(Arg path) { return plat_call(PlatOp::mkdir, {path}); }
inline Value plat_copy(Arg from, Arg to) { return plat_call(PlatOp::copy, {from, to}); }
inline Value plat_delete(Arg path) { return plat_call(PlatOp::delete_file, {path}); }
// Answers the contents as a text; plat_fixed gives "" for a file that does not exist.
inline Value plat_read(Arg path) { return plat_call(PlatOp::read, {path}); }
inline Value plat_list(Arg path) { return plat_call(PlatOp::list, {path}); }
// plat_fixed answers the number 1 or 0 here, not a boolean.
inline Value plat_is_dir(Arg path) { return plat_call(PlatOp::is_dir, {path}); }
inline Value plat_cwd() { return plat_call(PlatOp::cwd); }
inline Value plat_home() { return plat_call(PlatOp::home); }
inline Value plat_args() { return plat_call(PlatOp::args); }

// Images: handles index the registry list of paths.
inline Value plat_image_load(Arg path) { return plat_call(PlatOp::image_load, {path}); }
// Takes a handle from plat_image_load, not a path. In plat_fixed a handle outside the registry, -1
// included, draws nothing.
inline Value plat_image_draw(Arg handle, Arg x, Arg y, Arg w, Arg h) {
    return plat_call(PlatOp::image_draw, {handle, x, y, w, h});
}

// Native 3-D drawing and lights.
inline Value plat_3d_begin(Arg ambient) { return plat_call(PlatOp::begin_3d, {ambient}); }
inline Value plat_depth(Arg on) { return plat_call(PlatOp::depth, {on}); }
// plat_fixed ignores the colour and answers none, not 0. It does not set the pen that plat_text
// draws with.
inline Value plat_color(Arg colour) { return plat_call(PlatOp::color, {colour}); }
// kind, x, y, z, size x, y, z, rotation x, y, z, and a last number.
inline Value plat_shape(std::initializer_list<Arg> args) { return plat_call(PlatOp::shape, args); }
inline Value plat_light(Arg x, Arg y, Arg z, Arg r, Arg g, Arg b, Arg intensity, Arg range) {
    return plat_call(PlatOp::light, {x, y, z, r, g, b, intensity, range});
}
// A handle, or -1 from plat_fixed, which loads no models.
inline Value plat_model_load(Arg path) { return plat_call(PlatOp::model_load, {path}); }
inline Value plat_model_draw(Arg model, Arg x, Arg y, Arg z, Arg scale, Arg yaw) {
    return plat_call(PlatOp::model_draw, {model, x, y, z, scale, yaw});
}
// 0 in plat_fixed, so a loop over a model's animations runs no rounds.
inline Value plat_model_anim_count(Arg model) { return plat_call(PlatOp::model_anim_count, {model}); }
inline Value plat_model_tris(Arg model) { return plat_call(PlatOp::model_tris, {model}); }
inline Value plat_mesh_hue(Arg hue, Arg gain) { return plat_call(PlatOp::mesh_hue, {hue, gain}); }
inline Value plat_sphere_lod(Arg x, Arg y, Arg z, Arg sx, Arg sy, Arg sz, Arg rings, Arg segments) {
    return plat_call(PlatOp::sphere_lod, {x, y, z, sx, sy, sz, rings, segments});
}
// The functions that take a list pass it on as it stands: neither the number of arguments nor
// their order is checked on the way.
inline Value plat_text3d(std::initializer_list<Arg> args) { return plat_call(PlatOp::text3d, args); }
inline Value plat_font_load(Arg path) { return plat_call(PlatOp::font_load, {path}); }
inline Value plat_tex_load(Arg path, Arg size) { return plat_call(PlatOp::tex_load, {path, size}); }
inline Value plat_3d_flush() { return plat_call(PlatOp::flush_3d); }

// Shading and post effects.
inline Value plat_fog(Arg a, Arg b, Arg c, Arg d, Arg e) { return plat_call(PlatOp::fog, {a, b, c, d, e}); }
inline Value plat_shade(Arg shade, Arg rim, Arg rim_colour) { return plat_call(PlatOp::shade, {shade, rim, rim_colour}); }
inline Value plat_blend(Arg mode) { return plat_call(PlatOp::blend, {mode}); }
inline Value plat_post(Arg a, Arg b, Arg c, Arg tint, Arg e) { return plat_call(PlatOp::post, {a, b, c, tint, e}); }
inline Value plat_post_now() { return plat_call(PlatOp::post_now); }
inline Value plat_frame_blur(Arg amount) { return plat_call(PlatOp::frame_blur, {amount}); }
inline Value plat_outline_threshold(Arg t) { return plat_call(PlatOp::outline_threshold, {t}); }

// Sound samples.
inline Value plat_sample_load(Arg path) { return plat_call(PlatOp::sample_load, {path}); }
// plat_fixed answers -1 here and for plat_sample_play_flat, but 0 for plat_sample_play_pitch, so
// one test on the result does not suit all three.
inline Value plat_sample_play(Arg s, Arg x, Arg y, Arg z, Arg spread, Arg volume, Arg loop) {
    return plat_call(PlatOp::sample_play, {s, x, y, z, spread, volume, loop});
}
inline Value plat_sample_play_flat(Arg s, Arg volume, Arg loop) {
    return plat_call(PlatOp::sample_play_flat, {s, volume, loop});
}
inline Value plat_sample_play_pitch(Arg s, Arg volume, Arg pitch) {
    return plat_call(PlatOp::sample_play_pitch, {s, volume, pitch});
}
// Takes a voice, not the sample `s` that the play functions take. plat_fixed ignores it, so a -1
// from a play can be passed on.
inline Value plat_sample_stop(Arg voice) { return plat_call(PlatOp::sample_stop, {voice}); }
inline Value plat_voice(Arg voice, Arg volume, Arg pitch) { return plat_call(PlatOp::voice, {voice, volume, pitch}); }
// 0 in plat_fixed, whatever the sample; guard a division by it.
inline Value plat_sample_duration(Arg s) { return plat_call(PlatOp::sample_duration, {s}); }
inline Value plat_listener(Arg cy, Arg sy, Arg cp, Arg sp) { return plat_call(PlatOp::listener, {cy, sy, cp, sp}); }
inline Value plat_volume(Arg v) { return plat_call(PlatOp::volume, {v}); }
inline Value plat_sfx(Arg x, Arg y, Arg z, Arg reach, Arg hz, Arg seconds, Arg level, Arg wave) {
    return plat_call(PlatOp::sfx, {x, y, z, reach, hz, seconds, level, wave});
}

// Music and MIDI.
inline Value plat_music_load(Arg path) { return plat_call(PlatOp::music_load, {path}); }
inline Value plat_music_play(Arg m) { return plat_call(PlatOp::music_play, {m}); }
inline Value plat_music_stop() { return plat_call(PlatOp::music_stop); }
// Stays at 0 in plat_fixed, so a wait for the music to reach a later position would not end there.
inline Value plat_music_pos() { return plat_call(PlatOp::music_pos); }
inline Value plat_music_volume(Arg v) { return plat_call(PlatOp::music_volume, {v}); }
inline Value plat_midi_load(Arg path) { return plat_call(PlatOp::midi_load, {path}); }
// plat_fixed makes a new empty list for each call, so a caller that adds to its answer does not
// disturb another's.
inline Value plat_midi_bars(Arg m) { return plat_call(PlatOp::midi_bars, {m}); }

// Gamepad and mouse capture.
inline Value plat_gamepad_connected() { return plat_call(PlatOp::gamepad_connected); }
// The four stick readings are 0 in plat_fixed, a stick at rest, so they can be read without asking
// plat_gamepad_connected first.
inline Value plat_gamepad_lx() { return plat_call(PlatOp::gamepad_lx); }
inline Value plat_gamepad_ly() { return plat_call(PlatOp::gamepad_ly); }
inline Value plat_gamepad_rx() { return plat_call(PlatOp::gamepad_rx); }
inline Value plat_gamepad_ry() { return plat_call(PlatOp::gamepad_ry); }
// A boolean, where the sticks give numbers; false in plat_fixed for every button.
inline Value plat_gamepad_button(Arg i) { return plat_call(PlatOp::gamepad_button, {i}); }
inline Value plat_capture_mouse() { return plat_call(PlatOp::capture_mouse); }
inline Value plat_release_mouse() { return plat_call(PlatOp::release_mouse); }

// Level meshes, collision and billboards.
inline Value plat_tm_load(Arg path) { return plat_call(PlatOp::tm_load, {path}); }
// -1 in plat_fixed, as for plat_tm_load. The functions below that take a mesh and a group answer
// there without looking at either.
inline Value plat_tm_group(Arg mesh, Arg name) { return plat_call(PlatOp::tm_group, {mesh, name}); }
// A list of six numbers, all 0 in plat_fixed: a box without size at the origin, not an empty list.
inline Value plat_tm_bounds(Arg mesh, Arg group) { return plat_call(PlatOp::tm_bounds, {mesh, group}); }
// An empty list in plat_fixed, as from plat_tm_wall_spots, so loops over the results do nothing.
inline Value plat_tm_edges(Arg mesh, Arg group, Arg limit) { return plat_call(PlatOp::tm_edges, {mesh, group, limit}); }
inline Value plat_tm_wall_spots(Arg mesh, Arg group, Arg spacing, Arg n) {
    return plat_call(PlatOp::tm_wall_spots, {mesh, group, spacing, n});
}
inline Value plat_tm_draw(std::initializer_list<Arg> args) { return plat_call(PlatOp::tm_draw, args); }
inline Value plat_tm_draw_lit(std::initializer_list<Arg> args) { return plat_call(PlatOp::tm_draw_lit, args); }
inline Value plat_tm_hole(Arg x, Arg y, Arg z, Arg size) { return plat_call(PlatOp::tm_hole, {x, y, z, size}); }
inline Value plat_tm_fov(Arg degrees, Arg width) { return plat_call(PlatOp::tm_fov, {degrees, width}); }
inline Value plat_tm_sprite(std::initializer_list<Arg> args) { return plat_call(PlatOp::tm_sprite, args); }
inline Value plat_tm_billboard(std::initializer_list<Arg> args) { return plat_call(PlatOp::tm_billboard, args); }
// -1 in plat_fixed. The two probes below answer there whatever collision data they are given.
inline Value plat_coll_build(std::initializer_list<Arg> args) { return plat_call(PlatOp::coll_build, args); }
// A probe of collision data: coll, origin x, y, z, direction x, y, z, reach. Element 0
// of the answer is the distance to the hit, above 0 for a hit.
inline Value plat_coll_ray(std::initializer_list<Arg> args) { return plat_call(PlatOp::coll_ray, args); }
// A list of eight, the first three being the position to go on with. plat_fixed returns x, y and z
// as given and ignores the radius.
inline Value plat_coll_sphere(Arg coll, Arg x, Arg y, Arg z, Arg radius) {
    return plat_call(PlatOp::coll_sphere, {coll, x, y, z, radius});
}

// Particles.
inline Value plat_pfx_emit(std::initializer_list<Arg> args) { return plat_call(PlatOp::pfx_emit, args); }
inline Value plat_pfx_burst(std::initializer_list<Arg> args) { return plat_call(PlatOp::pfx_burst, args); }
inline Value plat_pfx_rain(std::initializer_list<Arg> args) { return plat_call(PlatOp::pfx_rain, args); }
// Like the other particle calls it answers 0 in plat_fixed and keeps nothing, so the order of
// emit, step and draw does not matter there.
inline Value plat_pfx_step(Arg dt, Arg gravity, Arg a, Arg b, Arg c) { return plat_call(PlatOp::pfx_step, {dt, gravity, a, b, c}); }
inline Value plat_pfx_draw() { return plat_call(PlatOp::pfx_draw); }
inline Value plat_pfx_clear() { return plat_call(PlatOp::pfx_clear); }
inline Value plat_pfx_max(Arg limit) { return plat_call(PlatOp::pfx_max, {limit}); }

// Networking, screenshot, window and text.
inline Value plat_net_send(Arg message) { return plat_call(PlatOp::net_send, {message}); }
// "" in plat_fixed at each call, so a loop that reads messages until an empty one stops at the
// first.
inline Value plat_net_recv() { return plat_call(PlatOp::net_recv); }
// plat_fixed answers none and writes no picture, so the path need not exist afterwards.
inline Value plat_screenshot(Arg path) { return plat_call(PlatOp::screenshot, {path}); }
// One of the operations with a real effect in plat_fixed: it calls the runtime's window_close and
// answers none.
inline Value plat_close_window() { return plat_call(PlatOp::close_window); }
// Has no colour argument: plat_fixed takes the store's `pen` at the time of the call, so set that
// first. `text` may be a number or another value, which is drawn as display writes it.
inline Value plat_text(Arg font, Arg x, Arg y, Arg size, Arg text) { return plat_call(PlatOp::text, {font, x, y, size, text}); }

}  // namespace rt
