#include "rt/rt_cut.h"

#include <string>

#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_data.h"
#include "rt/rt_ease.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

using scene_store::is_text;

// One clip row read once per tick.
struct Clip {
    double row;
    double start, d;
    Value kind;

    double length() const { return max(0.001, d); }
    bool active(double t) const { return start <= t && t < start + length(); }
    double progress(double t) const { return (t - start) / length(); }
    Value field(std::string_view f) const { return clip_get(row, f); }
};

Clip read_clip(double i) {
    return {i, to_num(clip_get(i, "t")), to_num(clip_get(i, "d")), clip_get(i, "kind")};
}

// A strength or volume: anything not above 0 (empty, zero, negative, not a number) is 1.
double strength(const Value& c) {
    double s = to_number(c);
    return s <= 0 ? 1 : s;
}

double node_row(const Clip& c) { return nd_find(c.field("node")); }

void mark_fired(double i) { list_push(keys::cut_fired, Value::number(i)); }

std::string cutfrom_key(double i) {
    std::string key(keys::cutfrom);
    display(key, Value::number(i));
    return key;
}

void anim_moveto(const Clip& c, double row, double t, double last) {
    if (t < c.start) return;
    Value target = nums_parse(display(c.field("c")));
    if (length(target) < 3) return;
    std::string key = cutfrom_key(c.row);
    // The first tick after a reset captures too: when the first frame is slow the
    // scene's first tick comes later than 0.05 s, and a start remembered for this row
    // by another scene must not be used.
    if (t - c.start < 0.05 || last < 0 || !has(key)) {
        Value pos[3] = {nd_get(row, "px"), nd_get(row, "py"), nd_get(row, "pz")};
        put(key, list_value_new(pos, 3));
    }
    Value zero = Value::number(0);
    Value dflt[3] = {zero, zero, zero};
    Value from = get_value(key, list_value_new(dflt, 3));
    if (list_items(from).size() < 3) return;
    double u = ease(c.field("e"), clampf(c.progress(t), 0, 1));
    auto item = [](const Value& l, int k) { return to_num(list_index_get(l, k)); };
    double f0 = item(from, 0), f1 = item(from, 1), f2 = item(from, 2);
    nd_set(row, "px", Value::number(f0 + (item(target, 0) - f0) * u));
    nd_set(row, "py", Value::number(lerpf(f1, item(target, 1), u)));
    nd_set(row, "pz", Value::number(lerpf(f2, item(target, 2), u)));
}

void step_anim(double t, double last, double count) {
    for (double i = 0; i < count; i++) {
        if (!is_text(clip_get(i, "track"), "anim")) continue;
        Clip c = read_clip(i);
        double row = node_row(c);
        if (row < 0) continue;
        if (is_text(c.kind, "moveto")) {
            anim_moveto(c, row, t, last);
        } else if (is_text(c.kind, "vis")) {
            if (c.active(t)) nd_set(row, "vis", Value::number(to_number(c.field("c"))));
        } else if (is_text(c.kind, "clip")) {
            if (c.active(t)) {
                nd_set(row, "a", Value::number(to_number(c.field("a"))));
                nd_set(row, "c", Value::number(1));
            }
        }
    }
}

void step_shake(double t, double shake) {
    if (!(shake > 0.001)) return;
    cam_set(cam_x() + rt_sin(61 * t) * shake * 0.25, cam_y() + rt_cos(47 * t) * shake * 0.2, cam_z(), cam_yaw(),
            cam_pitch(), cam_zd());
}

void play_sample(const Value& file, double volume) {
    double h = to_num(plat_sample_load(cut_path(display(file))));
    if (h >= 0) plat_sample_play_flat(h, volume, 0);
}

void step_audio(double t, bool playing, double count) {
    for (double i = 0; i < count; i++) {
        if (!is_text(clip_get(i, "track"), "audio")) continue;
        Clip c = read_clip(i);
        double window = max(0.05, c.d);
        if (!(c.start <= t && t < c.start + window) || cut_fired(i)) continue;
        mark_fired(i);  // marked even when nothing can sound
        if (!playing || !truth(plat_has_audio())) continue;
        double vol = strength(c.field("c"));
        if (is_text(c.kind, "play")) {
            play_sample(c.field("b"), vol);
        } else if (is_text(c.kind, "music")) {
            double m = to_num(plat_music_load(cut_path(display(c.field("b")))));
            if (m >= 0) {
                plat_music_volume(vol);
                plat_music_play(m);
                put(keys::cut_music, m);
                put(keys::game_music_cur, empty_text());
            }
        } else if (is_text(c.kind, "stop")) {
            plat_music_stop();
            put(keys::game_music_cur, empty_text());
        }
    }
}

// An event fires once: on the first tick after a reset, when time passed its start
// since the previous tick, or within 0.1 s after its start. The last one of a tick
// is the one the keys hold; every one that fired is marked.
void step_events(double t, double last, double count) {
    put(keys::cut_event, empty_text());
    for (double i = 0; i < count; i++) {
        if (!is_text(clip_get(i, "track"), "event")) continue;
        Clip c = read_clip(i);
        if (!(t >= c.start) || cut_fired(i)) continue;
        if (!(last < 0 || last < c.start || t - c.start < 0.1)) continue;
        mark_fired(i);
        put(keys::cut_event, c.kind);
        put(keys::cut_event_arg, c.field(is_text(c.kind, "call") ? "a" : "b"));
    }
}

}  // namespace

// Overlapping clips of one kind take the larger contribution, never the sum.
double cut_effects(double t) {
    double count = clip_count();
    double fade = 0, box = 0, flash = 0, shake = 0;
    for (double i = 0; i < count; i++) {
        if (!is_text(clip_get(i, "track"), "fx")) continue;
        Clip c = read_clip(i);
        double s = strength(c.field("c"));
        if (c.active(t)) {
            double p = c.progress(t);
            if (is_text(c.kind, "fade_in")) fade = max(fade, (1 - p) * s);
            else if (is_text(c.kind, "fade_out")) fade = max(fade, p * s);
            else if (is_text(c.kind, "letterbox")) box = max(box, min(1, min(4 * p, 4 * (1 - p))) * s);
            else if (is_text(c.kind, "flash")) flash = max(flash, (1 - p) * s);
            else if (is_text(c.kind, "shake")) shake = max(shake, (1 - p) * s);
        } else if (t >= c.start + c.length() && is_text(c.kind, "fade_out")) {
            fade = max(fade, s);  // a finished fade-out holds the screen black
        }
    }
    put(keys::cut_fade, clampf(fade, 0, 1));
    put(keys::cut_box, clampf(box, 0, 1));
    put(keys::cut_flash, clampf(flash, 0, 1));
    return shake;
}

void cut_dialog(double t, bool playing) {
    double i = clip_active(text("dialog"), t);
    if (i < 0) {
        put(keys::cut_speaker, empty_text());
        put(keys::cut_text, empty_text());
        return;
    }
    Clip c = read_clip(i);
    put(keys::cut_speaker, c.field("a"));
    put(keys::cut_text, c.field("b"));
    put(keys::cut_dialog_kind, c.kind);
    put(keys::cut_dialog_u, c.progress(t));
    // Unmarked while not playing, so the voice can still start later in the clip.
    if (!playing || cut_fired(i)) return;
    mark_fired(i);
    Value voice = c.field("c");
    if (!is_text(voice, "") && truth(plat_has_audio())) play_sample(voice, 1);
}

void cut_reset() {
    put(keys::cut_fade, 0);
    put(keys::cut_box, 0);
    put(keys::cut_flash, 0);
    put(keys::cut_shake, 0);
    put(keys::cut_event, empty_text());
    put(keys::cut_event_arg, empty_text());
    put(keys::cut_speaker, empty_text());
    put(keys::cut_text, empty_text());
    put(keys::cut_last_t, -1);
    list_clear(keys::cut_fired);
}

bool cut_fired(double i) {
    double n = list_len(keys::cut_fired);
    Value row = Value::number(i);
    for (double k = 0; k < n; k++)
        if (eq(list_get(keys::cut_fired, k), row)) return true;
    return false;
}

void cut_tick(double t, bool playing) {
    double last = get(keys::cut_last_t);
    if (t < last) list_clear(keys::cut_fired);
    put(keys::cut_last_t, t);

    double camera = clip_active(text("camera"), t);
    if (camera >= 0) cut_apply_camera(camera, t);

    double count = clip_count();
    step_anim(t, last, count);
    double shake = cut_effects(t);
    put(keys::cut_shake, clampf(shake, 0, 1));
    step_shake(t, shake);
    cut_dialog(t, playing);
    step_audio(t, playing, count);
    step_events(t, last, count);
}

std::string cut_path(std::string_view path) {
    std::string q = p_norm(path);
    std::string root = display(get_value(keys::proj_root));
    if (p_is_abs(q) || root.empty()) return std::string(path);
    if (path.empty()) return root;
    std::string r = p_norm(root);
    if (!r.empty() && r.back() == '/') return r + std::string(path);
    return r + "/" + q;
}

}  // namespace rt
