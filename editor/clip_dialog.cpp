// The clip editor dialog's frame: the selection check, the window, kind, timing, ease
// and node rows, the track's section and the button row; and the text prompt's answer.
#include "editor/clip_dialog.h"

#include <cmath>
#include <span>
#include <vector>

#include "editor/clip.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/modal.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_ease.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Redraws the dialog in each frame from the clip named by clip_sel and writes edits straight back
// to it, so Close just shuts the window. The track picks a section, which decides the list of
// kinds, whether a node row appears and which further rows follow. The rows share a ClipRows with
// the clip's index, the window's origin and the height at which the next row goes. A text prompt's
// answer comes back through clip_text_submit, which stores it and opens the dialog again.
constexpr double kLabel = rt::theme::secondary_label;

// The word is what the clip stores and the label what the combo shows; one index serves both.
struct KindRow {
    std::string_view word, label;
};

// These words must match the ones clip_commands.cpp tests when it chooses defaults. Changing one
// would also leave clips that hold the old word without a matching row.
constexpr KindRow kCamera[] = {{"move", "move (travel between two poses)"},
                               {"cut", "cut (jump to a pose)"},
                               {"orbit", "orbit a target"},
                               {"follow", "follow a node"}};
constexpr KindRow kDialog[] = {{"say", "say (subtitle + voice)"}, {"title", "title card"}};
constexpr KindRow kAnim[] = {{"moveto", "move node to"}, {"vis", "show / hide node"}, {"clip", "play model clip"}};
constexpr KindRow kAudio[] = {{"play", "play a sound"}, {"music", "play music"}, {"stop", "stop music"}};
constexpr KindRow kFx[] = {{"fade_in", "fade in"},
                           {"fade_out", "fade out"},
                           {"letterbox", "letterbox"},
                           {"flash", "flash"},
                           {"shake", "shake"}};
constexpr KindRow kEvent[] = {
    {"scene", "go to scene"}, {"call", "call script hook"}, {"wait", "wait for input"}, {"end", "end cutscene"}};

// A track outside the five named ones is an event track.
std::string section_of(const std::string& track) {
    for (std::string_view t : {"camera", "dialog", "anim", "audio", "fx"})
        if (track == t) return track;
    return "event";
}

// The span refers to one of the constant tables, so it may be kept without copying.
std::span<const KindRow> kinds_of(const std::string& section) {
    if (section == "camera") return kCamera;
    if (section == "dialog") return kDialog;
    if (section == "anim") return kAnim;
    if (section == "audio") return kAudio;
    if (section == "fx") return kFx;
    return kEvent;
}

void kind_row(const ClipRows& at, const std::string& section) {
    std::span<const KindRow> kinds = kinds_of(section);
    std::string kind = clip_field_text(at.i, "kind");
    Value labels = list_new();
    // A kind missing from the list shows the first entry, but the clip keeps its own word until
    // the user picks another.
    double cur = 0;
    for (size_t k = 0; k < kinds.size(); k++) {
        labels = list_append(labels, text(kinds[k].label));
        if (kinds[k].word == kind) cur = static_cast<double>(k);
    }
    clip_label_at(at, at.Y + 6, "Kind");
    double r = rt::u_combo("clip_kind", at.X + 110, at.Y + 6, 300, 26, labels, cur);
    // A result outside the list means nothing was picked in this frame, so the clip is left alone.
    if (r >= 0 && r < static_cast<double>(kinds.size())) {
        undo_push();
        rt::clip_set(at.i, "kind", text(kinds[static_cast<size_t>(r)].word));
    }
}

void timing_row(const ClipRows& at) {
    double top = at.Y + 40, t = rt::to_num(rt::clip_get(at.i, "t")), d = rt::to_num(rt::clip_get(at.i, "d"));
    clip_label_at(at, top, "Start / length");
    auto seconds = [](double v) { return text(rt::display(rt::fmt2(v)) + " s"); };
    // Stores hundredths of a second, the precision the field displays: 1.2345 is kept as 1.23.
    auto round2 = [](double v) { return num(std::round(v * 100) / 100); };
    double v = rt::u_dragval("clip_t", at.X + 110, top, 90, 26, t, 0, 3600, 0.02, seconds(t));
    if (rt::u_has(v)) clip_write(at.i, "t", round2(v));
    // The lower limit of 0.05 s keeps a clip from reaching zero length.
    v = rt::u_dragval("clip_d", at.X + 206, top, 90, 26, d, 0.05, 3600, 0.02, seconds(d));
    if (rt::u_has(v)) clip_write(at.i, "d", round2(v));
    rt::g_text(at.X + 306, top + 6, 12, kLabel, "Ease");
    Value names = rt::ease_names();
    // An ease name that is not in the list shows as the first entry instead of giving the combo a
    // negative index.
    double cur = rt::max(0, rt::l_index(names, rt::clip_get(at.i, "e")));
    double r = rt::u_combo("clip_e", at.X + 346, top, 170, 26, names, cur);
    if (r >= 0 && r < rt::length(names)) clip_write(at.i, "e", list_index_get(names, r));
}

// "(none)" and every node that is not a 2-D control, in row order.
void node_row(const ClipRows& at) {
    Value names = list_append(list_new(), text("(none)"));
    // Grows in step with the names, so a combo index finds the id directly; the leading 0 belongs
    // to "(none)".
    std::vector<Value> ids{num(0)};
    Value node = rt::clip_get(at.i, "node");
    double cur = 0;
    for (double r = 0, n = rt::nd_count(); r < n; r++) {
        // Skipping 2-D controls means a combo index is not a row: if the second of three nodes is
        // one, the third becomes entry 2.
        if (rt::nd_is_2d(rt::nd_get(r, "kind"))) continue;
        // The list's size before the push is the index this node is about to get.
        if (rt::eq_exact(rt::nd_id(r), node)) cur = static_cast<double>(ids.size());
        names = list_append(names, rt::nd_get(r, "name"));
        ids.push_back(rt::nd_id(r));
    }
    clip_label_at(at, at.R, "Node");
    double r = rt::u_combo("clip_node", at.X + 110, at.R, 300, 26, names, cur);
    if (r >= 0 && r < static_cast<double>(ids.size())) clip_write(at.i, "node", ids[static_cast<size_t>(r)]);
}

// Close, Delete and Playhead to clip; false once the clip is gone.
bool button_row(const ClipRows& at) {
    double top = at.Y + 364;
    if (rt::u_button("clip_ok", at.X + 16, top, 100, 26, "Close", 0)) modal_close();
    if (rt::u_button("clip_del", at.X + 124, top, 100, 26, "Delete", 0)) {
        undo_push();
        rt::clip_del(at.i);
        rt::put(keys::clip_sel, -1.0);
        modal_close();
        // Returns at once because the index no longer stands for this clip, and the button below
        // would read its start time.
        return false;
    }
    if (rt::u_button("clip_go", at.X + 232, top, 150, 26, "Playhead to clip", 0))
        rt::put(keys::tl_t, rt::to_num(rt::clip_get(at.i, "t")));
    return true;
}

// Covers both the -1 left by a deletion and an index past the end once clips have been removed.
bool valid_clip(double i) { return i >= 0 && i < rt::clip_count(); }

}  // namespace

// Marks the project changed but takes no undo state of its own; a caller that wants one calls
// undo_push beforehand.
void clip_write(double i, std::string_view field, const Value& v) {
    rt::clip_set(i, field, v);
    mark_dirty();
}

std::string clip_field_text(double i, std::string_view field) { return rt::display(rt::clip_get(i, field)); }

void clip_label_at(const ClipRows& at, double top, std::string_view label) {
    rt::g_text(at.X + 16, top + 6, 12, kLabel, label);
}

void modal_clip() {
    double i = rt::get(keys::clip_sel);
    // The selected clip can disappear while the dialog is open, so this is tested in each frame
    // before a field is read.
    if (!valid_clip(i)) {
        modal_close();
        return;
    }
    std::string track = clip_field_text(i, "track"), section = section_of(track);
    win_begin("Clip - " + track, 600, 440);
    ClipRows at{i, rt::get(keys::wx), rt::get(keys::wy), 0};
    // Continues the 34 px spacing of the fixed rows, which sit at 6 and 40. With a node row, the
    // section starts at 108 instead of 74.
    at.R = at.Y + 74;
    kind_row(at, section);
    timing_row(at);
    // Read after kind_row, which may just have changed it, so the section drawn fits the new kind
    // in the same frame.
    std::string kind = clip_field_text(i, "kind");
    if (section == "camera" || section == "anim" || section == "dialog") {
        node_row(at);
        at.R += 34;
    }
    if (section == "camera") clip_camera_section(at, kind);
    else if (section == "dialog") clip_dialog_section(at);
    else if (section == "anim") clip_anim_section(at, kind);
    else if (section == "audio") clip_audio_section(at, kind);
    else if (section == "fx") clip_fx_section(at);
    else clip_event_section(at, kind);
    // Comes last because Delete removes the clip that the rows above read.
    button_row(at);
}

void clip_text_submit(std::string_view value) {
    double i = rt::get(keys::clip_sel);
    // Checked again because the selection may have changed while the prompt was open; the answer
    // is then dropped and the dialog is not reopened.
    if (!valid_clip(i)) return;
    undo_push();
    // clip_field tells which field the prompt was opened for, with "b" as the default.
    rt::clip_set(i, get_text(keys::clip_field, "b"), text(value));
    modal_open("clip");
}

}  // namespace editor
