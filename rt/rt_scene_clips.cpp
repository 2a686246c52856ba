// Cutscene clips: nine parallel lists in insertion order; a track's time order is
// worked out when it is listed.
#include <algorithm>
#include <vector>

#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

std::string clip_key(std::string_view field) { return scene_store::key(keys::kClip, field); }

}  // namespace

double clip_count() { return list_len(clip_key("track")); }

Value clip_tracks() {
    Value out = list_new();
    for (std::string_view t : keys::kTracks) out = list_append(out, text(t));
    return out;
}

double clip_add(const Value& track, double t, double d, const Value& kind, const Value& a, const Value& b,
                const Value& c, double node, const Value& e) {
    // Paired by position with kClipFields, so the order here and there must change together. Every
    // list gets one item, which keeps a clip's index the same in all nine.
    const Value values[9] = {track, num(t), num(d), kind, a, b, c, num(node), e};
    for (size_t f = 0; f < 9; f++) list_push(clip_key(keys::kClipFields[f]), values[f]);
    return clip_count() - 1;
}

// Later clips move down by one, so indices taken before the call no longer fit.
void clip_del(double i) {
    if (!scene_store::in_range(i, clip_count())) return;
    for (std::string_view f : keys::kClipFields) list_del(clip_key(f), i);
}

Value clip_get(double i, std::string_view field) { return list_get(clip_key(field), i); }

void clip_set(double i, std::string_view field, const Value& v) {
    if (!scene_store::in_range(i, clip_count())) return;
    list_set(clip_key(field), i, v);
}

// Gives clip indices by start time, through an insertion sort. Empty text as the track takes in
// every track. An equal start goes after those already placed, so starts 2, 0, 2 give 1, 0, 2.
Value clip_sorted(const Value& track) {
    bool every = scene_store::is_text(track, "");
    double count = clip_count();
    std::vector<double> order;
    for (double i = 0; i < count; i++) {
        if (!every && !eq(clip_get(i, "track"), track)) continue;
        double s = to_num(clip_get(i, "t"));
        size_t j = 0;
        while (j < order.size() && to_num(clip_get(order[j], "t")) <= s) j++;
        order.insert(order.begin() + static_cast<long>(j), i);
    }
    Value out = list_new();
    for (double i : order) out = list_append(out, num(i));
    return out;
}

// The search starts from 0, so no clips, or only ends below 0, give 0.
double clip_max_end() {
    double best = 0;
    double count = clip_count();
    for (double i = 0; i < count; i++) {
        double e = to_num(clip_get(i, "t")) + to_num(clip_get(i, "d"));
        if (e > best) best = e;
    }
    return best;
}

// A clip covers its start but not its end. Where clips overlap the latest start wins, and on equal
// starts the higher index: with clips 0 to 5 and 3 to 4, time 3.5 gives the second and time 4 the
// first again. Empty text is no wildcard here, unlike in clip_sorted.
double clip_active(const Value& track, double t) {
    double count = clip_count();
    double best = -1, best_start = -1;
    for (double i = 0; i < count; i++) {
        if (!eq(clip_get(i, "track"), track)) continue;
        double s = to_num(clip_get(i, "t"));
        double d = to_num(clip_get(i, "d"));
        // max(0.001, d) as the max builtin takes it: a NaN duration gives the other.
        double end = s + (d != d ? 0.001 : std::max(0.001, d));
        if (s <= t && t < end && s >= best_start) {
            best = i;
            best_start = s;
        }
    }
    return best;
}

}  // namespace rt
