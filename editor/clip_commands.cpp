// The clip commands of the track and clip context menus: a new clip with the defaults
// of its track and kind at the insertion time, edit, duplicate, split and delete.
#include <string>
#include <vector>

#include "editor/clip.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Turns the command string of a menu row into a change of the scene's clips. A new clip takes its
// length and fields from defaults chosen by track and kind, then becomes the selected clip and is
// opened in the dialog. The other commands act on clip_sel and do nothing when it names no clip.
// Branches that alter clips call undo_push first, and split checks its position before that, so a
// refused split leaves no undo state.
constexpr std::string_view kPose = "0,-3,-8,0,0.25,2";

// The length in seconds and the clip's three text fields, whose meaning depends on the track and
// kind.
struct Defaults {
    double d;
    std::string a, b, c;
};

// The target of a new move-to clip: 2 units along x from where node s stands.
std::string moveto_target(const Value& s) {
    // The node is sought by exact id; with no match the target falls back to the origin.
    for (double r = 0, n = rt::list_len(rt::nk("id")); r < n; r++) {
        if (!rt::eq_exact(rt::list_get(rt::nk("id"), r), s)) continue;
        auto f = [&](std::string_view col, double add) {
            return rt::display(rt::fmt2(rt::to_num(rt::nd_get(r, col)) + add));
        };
        return f("px", 2) + "," + f("py", 0) + "," + f("pz", 0);
    }
    return "0,0,0";
}

Defaults defaults(std::string_view track, std::string_view kind, const Value& s) {
    if (track == "camera") {
        std::string p = get_text(keys::ed_cam_pose, kPose);
        // Both ends of the travel start as the same pose, so a fresh move clip stands still until
        // one of them is edited.
        if (kind == "move") return {4, "", "", p + ";" + p};
        if (kind == "cut") return {3, "", "", p};
        if (kind == "orbit") return {6, "", "", "0,-1,0,8,0.25,0.35"};
        // The last return of a track's branch also answers for kinds it does not test, here
        // "follow" and unknown words.
        return {6, "", "", "0,-1.5,5,0.2"};
    }
    if (track == "dialog") return kind == "say" ? Defaults{3.5, "Narrator", "New line", ""} : Defaults{2.5, "", "Title", ""};
    if (track == "anim") {
        if (kind == "moveto") return {2, "", "", moveto_target(s)};
        if (kind == "vis") return {1, "", "", "0"};
        return {2, "0", "", ""};
    }
    if (track == "audio") return {kind == "music" ? 1.0 : 0.5, "", "", "1"};
    if (track == "fx") {
        double d = kind == "letterbox" ? 8 : kind == "flash" ? 0.4 : kind == "shake" ? 0.8 : 1.5;
        return {d, "", "", "1"};
    }
    if (kind == "scene") return {0.2, "", rt::display(rt::sc_get("next", text(""))), ""};
    return {0.2, "", "", ""};
}

void new_clip(std::string_view cmd) {
    std::vector<std::string_view> parts;
    rt::split_bytes(cmd, ':', parts);
    // "clip.new:camera:move" splits into three parts, of which the second and third are used; a
    // missing part becomes empty text.
    std::string track(parts.size() > 1 ? parts[1] : ""), kind(parts.size() > 2 ? parts[2] : "");
    undo_push();
    double tl_t = rt::get(keys::tl_t), t = rt::get(keys::cs_at, tl_t);
    // The insertion time is put back to the playhead once read, so a time chosen for this clip is
    // not reused for the next.
    rt::put(keys::cs_at, tl_t);
    Value s = sel_main();
    Defaults def = defaults(track, kind, s);
    // Camera and anim clips are tied to the selected node; the other tracks store 0, which the
    // dialog shows as "(none)".
    double node = track == "camera" || track == "anim" ? rt::to_num(s) : 0;
    std::string_view ease = track == "camera" && kind == "move" ? "cubic_in_out" : "linear";
    double i = rt::clip_add(text(track), t, def.d, text(kind), text(def.a), text(def.b), text(def.c), node, text(ease));
    rt::put(keys::clip_sel, i);
    // The scene grows to hold the clip but does not shrink: with a length of 10, a 4 s clip at 8
    // makes it 12.
    if (rt::to_num(rt::sc_get("len", num(10))) < t + def.d) rt::sc_set("len", num(t + def.d));
    modal_open("clip");
}

// A copy of clip k's fields but for its start and length.
double clip_copy(double k, double t, double d) {
    return rt::clip_add(rt::clip_get(k, "track"), t, d, rt::clip_get(k, "kind"), rt::clip_get(k, "a"),
                        rt::clip_get(k, "b"), rt::clip_get(k, "c"), rt::to_num(rt::clip_get(k, "node")),
                        rt::clip_get(k, "e"));
}

}  // namespace

double clip_ctx_action(std::string_view cmd, std::string_view) {
    double k = rt::get(keys::clip_sel);
    if (cmd.starts_with("clip.new:")) {
        new_clip(cmd);
        return 0;
    }
    // Checked after "clip.new:", which needs no selected clip.
    if (k < 0 || k >= rt::clip_count()) return 0;
    double t = rt::to_num(rt::clip_get(k, "t")), d = rt::to_num(rt::clip_get(k, "d"));
    if (cmd == "clip.edit") {
        modal_open("clip");
    } else if (cmd == "clip.delete") {
        undo_push();
        rt::clip_del(k);
        rt::put(keys::clip_sel, -1.0);
    } else if (cmd == "clip.dup") {
        undo_push();
        // The copy starts where the original ends and becomes the selection, so repeating the
        // command lays copies end to end.
        rt::put(keys::clip_sel, clip_copy(k, t + d, d));
    } else if (cmd == "clip.split") {
        double P = rt::get(keys::tl_t);
        // The playhead must be more than 0.05 s inside both ends, so neither half becomes shorter
        // than the dialog's minimum length. A clip at 2 lasting 4 splits between 2.05 and 5.95.
        if (!(P > t + 0.05 && P < t + d - 0.05)) return 0;
        undo_push();
        rt::clip_set(k, "d", num(P - t));
        // Cut at 3, a clip from 2 to 6 leaves 1 s in the original and 3 s in the copy. The
        // selection is not changed here.
        clip_copy(k, P, t + d - P);
    }
    return 0;
}

}  // namespace editor
