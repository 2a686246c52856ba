// The clip editor dialog's section of each track: camera poses and parameter fields,
// dialog texts and voice file, anim target, visibility and clip index, audio file and
// volume, fx strength, event scene, hook argument and notes. Every write marks the
// scene changed without a checkpoint.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "editor/clip_dialog.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/plat_os.h"
#include "rt/rt_cut.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Both colours come from the theme: the first draws hint lines, the second fills the level
// sliders.
constexpr double kHint = rt::theme::muted_text, kSlider = rt::theme::accent;
constexpr std::string_view kSounds = "wav,ogg,mp3,flac";

// A drag field on one number of the clip's `c` list.
struct NumField {
    std::string_view id;
    // `dx` is measured from the content origin X. `dflt` stands in when the clip's list has no
    // number at this position.
    double dx, w, dflt, lo, hi, step;
    std::string_view prefix;
    // 1 shows one decimal, any other value shows two. Only the label is rounded; the drag works on
    // the full number.
    int decimals;
};

// A row's place in the table is its place in the `c` list, here and in the two tables below.
// Moving or inserting a row would change what stored clips mean: "dist" is the fourth row and
// reads the fourth number.
constexpr NumField kOrbit[] = {
    {"co_tx", 16, 80, 0, -1000, 1000, 0.02, "x ", 1},       {"co_ty", 100, 80, -1, -1000, 1000, 0.02, "y ", 1},
    {"co_tz", 184, 80, 0, -1000, 1000, 0.02, "z ", 1},      {"co_d", 268, 90, 8, 0.5, 500, 0.05, "dist ", 1},
    {"co_p", 362, 90, 0.25, -1.5, 1.5, 0.005, "pitch ", 2}, {"co_r", 456, 90, 0.35, -5, 5, 0.005, "turns ", 2},
};
constexpr NumField kFollow[] = {
    {"cf_x", 16, 90, 0, -50, 50, 0.02, "side ", 1},
    {"cf_y", 110, 90, -1.5, -50, 50, 0.02, "height ", 1},
    {"cf_z", 204, 90, 5, 0.1, 100, 0.02, "back ", 1},
    {"cf_p", 298, 90, 0.2, -1.5, 1.5, 0.005, "pitch ", 2},
};
// The order x, y, z has to match the px, py, pz list that the "From node position" button writes
// to the same `c`.
constexpr NumField kMoveTo[] = {
    {"cm_x", 110, 90, 0, -10000, 10000, 0.02, "x ", 1},
    {"cm_y", 204, 90, 0, -10000, 10000, 0.02, "y ", 1},
    {"cm_z", 298, 90, 0, -10000, 10000, 0.02, "z ", 1},
};

// The fields on one row; when any gives a value, `c` becomes all of them as numbers.
void num_fields(const ClipRows& at, double top, std::span<const NumField> fields) {
    Value parsed = rt::nums_parse(clip_field_text(at.i, "c"));
    Value out = list_new();
    bool changed = false;
    for (size_t k = 0; k < fields.size(); k++) {
        const NumField& f = fields[k];
        // With an empty `c` an orbit starts from 0, -1, 0, 8, 0.25, 0.35. Dragging dist to 12 then
        // stores 0, -1, 0, 12, 0.25, 0.35, so the defaults become part of the clip.
        double v = rt::to_num(rt::nums_get(parsed, static_cast<double>(k), num(f.dflt)));
        Value shown = f.decimals == 1 ? rt::fmt1(v) : rt::fmt2(v);
        double got = rt::u_dragval(f.id, at.X + f.dx, top, f.w, 26, v, f.lo, f.hi, f.step,
                                   text(std::string(f.prefix) + rt::display(shown)));
        if (rt::u_has(got)) {
            v = got;
            changed = true;
        }
        // Untouched fields are appended too, which keeps each number at its position. Numbers
        // beyond the last field are dropped when `c` is written.
        out = list_append(out, num(v));
    }
    // One write after the loop, and only on a change: clip_write marks the scene changed, so just
    // drawing the fields must not call it.
    if (changed) clip_write(at.i, "c", text(rt::nums_text(out)));
}

// A text field bound to one clip field, stored whenever the typed text differs.
std::string text_field(const ClipRows& at, std::string_view id, double top, double w, std::string_view field) {
    std::string stored = clip_field_text(at.i, field);
    std::string typed = rt::u_textfield(id, at.X + 110, top, w, 26, stored);
    if (typed != stored) clip_write(at.i, field, text(typed));
    // The caller gets this frame's text without reading the clip again; the Edit button and the
    // hook hint use it.
    return typed;
}

// The stored source folder is used when there is one, otherwise the project's "assets" folder.
std::string sound_folder() {
    return rt::display(rt::get_value(keys::proj_source, text(rt::p_join(proj_root(), "assets"))));
}

void pick(std::string_view field, std::string_view title, std::string_view exts, const std::string& folder) {
    // The command given to the picker names no field, so the field the file is meant for is stored
    // here first.
    put_text(keys::clip_field, field);
    picker_open("open", title, exts, "clip.set_file", folder, "");
}

void hint(const ClipRows& at, std::string_view line) { rt::g_text_wrap(at.X + 16, at.R, 560, 11, kHint, line); }

// A strength or volume of 0 or less (or none) shows as 1; c changes only when moved.
void level_slider(const ClipRows& at, std::string_view id, double top, double lo) {
    double v = rt::to_number(rt::clip_get(at.i, "c"));
    // Written as a negation so that a NaN, which fails every comparison, also ends up as 1.
    if (!(v > 0)) v = 1;
    double got = rt::u_hslider(id, at.X + 110, top, 200, 22, v, lo, 1, kSlider);
    if (rt::u_has(got)) clip_write(at.i, "c", rt::fmt2(got));
}

void fit_to_voice(const ClipRows& at) {
    std::string c = clip_field_text(at.i, "c");
    // An empty `c` names no voice file, so it ends here with the same status as a runtime without
    // audio.
    if (!rt::truth(rt::plat_has_audio()) || c.empty()) {
        status("Voice durations need the desktop runtime");
        return;
    }
    Value dur = rt::plat_sample_duration(rt::plat_sample_load(text(rt::cut_path(c))));
    // A duration of 0.05 s or less is treated like an unreadable file, and the clip keeps its
    // length.
    if (dur.is_number() && rt::to_num(dur) > 0.05) {
        double s = rt::to_num(dur);
        // The length is rounded to hundredths and gets 0.3 s on top: a file of 2.347 s gives 2.35
        // + 0.3 = 2.65. The status below names the file's own duration, without the extra time.
        clip_write(at.i, "d", num(std::round(s * 100) / 100 + 0.3));
        status("Length set from the voice file: " + rt::display(rt::fmt2(s)) + " s");
    } else {
        status("Could not read the voice file");
    }
}

void poses(const ClipRows& at, bool move) {
    hint(at, "Poses are x,y,z,yaw,pitch,zdist. A move travels from the first pose to the second with the ease "
             "above.");
    std::string c = clip_field_text(at.i, "c");
    std::vector<std::string_view> parts;
    rt::split_bytes(c, ';', parts);
    // `c` holds the poses separated by ';'. With only one pose stored, the second starts as a copy
    // of the first, so a move "A" is handled as "A;A". Both are copied out of `c` because they are
    // edited below.
    std::string p0(parts.empty() ? "" : parts[0]), p1(parts.size() > 1 ? parts[1] : p0);
    double top = at.R + 30;
    clip_label_at(at, top, "From");
    p0 = rt::u_textfield("clip_p0", at.X + 110, top, 300, 26, p0);
    // The button comes after the text field, so its pose replaces the typed one in the same frame.
    // Without a stored camera pose, p0 stays as it is.
    if (rt::u_button("clip_p0_cam", at.X + 416, top, 160, 26, "Use editor camera", 0))
        p0 = get_text(keys::ed_cam_pose, p0);
    if (move) {
        top = at.R + 64;
        clip_label_at(at, top, "To");
        p1 = rt::u_textfield("clip_p1", at.X + 110, top, 300, 26, p1);
        if (rt::u_button("clip_p1_cam", at.X + 416, top, 160, 26, "Use editor camera", 0))
            p1 = get_text(keys::ed_cam_pose, p1);
    }
    // A cut keeps the first pose only: a `c` of "A;B" becomes "A" when the section is drawn for a
    // cut.
    std::string next = move ? p0 + ";" + p1 : p0;
    if (next != c) clip_write(at.i, "c", text(next));
    // One row of 34 below the last pose field: 30 + 34 = 64 for a cut, 64 + 34 = 98 for a move.
    rt::g_text(at.X + 16, at.R + (move ? 98 : 64), 11, kHint,
               "Tip: switch off Preview Camera, orbit the view, then press Use editor camera.");
}

}  // namespace

void clip_camera_section(const ClipRows& at, const std::string& kind) {
    if (kind == "move" || kind == "cut") {
        poses(at, kind == "move");
    } else if (kind == "orbit") {
        hint(at, "Orbits the node (or the point tx,ty,tz) at a distance; turns = revolutions over the clip.");
        num_fields(at, at.R + 30, kOrbit);
    } else {
        // Any kind other than move, cut and orbit lands here. Orbit and follow share `c` with
        // different meanings per position, so the kind decides how the numbers are read.
        hint(at, "Follows the node from behind: side / height / distance offsets and the pitch.");
        num_fields(at, at.R + 30, kFollow);
    }
}

void clip_dialog_section(const ClipRows& at) {
    clip_label_at(at, at.R, "Speaker");
    text_field(at, "clip_a", at.R, 300, "a");
    double top = at.R + 34;
    clip_label_at(at, top, "Line");
    std::string line = text_field(at, "clip_b", top, 400, "b");
    if (rt::u_button("clip_b_big", at.X + 516, top, 60, 26, "Edit", 0)) {
        // The modal's command "clip_text" does not say which field is edited, so the field is
        // stored before it opens.
        put_text(keys::clip_field, "b");
        modal_text("Dialog line", "clip_text", line);
        // The voice file row is left out for the frame in which the modal opens.
        return;
    }
    top = at.R + 68;
    clip_label_at(at, top, "Voice file");
    text_field(at, "clip_c", top, 340, "c");
    if (rt::u_button("clip_c_pick", at.X + 456, top, 60, 26, "Pick", 0))
        pick("c", "Voice-over file", kSounds, sound_folder());
    if (rt::u_button("clip_c_dur", at.X + 520, top, 56, 26, "Fit", 0)) fit_to_voice(at);
}

void clip_anim_section(const ClipRows& at, const std::string& kind) {
    if (kind == "moveto") {
        clip_label_at(at, at.R, "Target");
        num_fields(at, at.R, kMoveTo);
        double r = rt::nd_find(rt::clip_get(at.i, "node"));
        // The button call stands first in the condition, so the button is drawn even when the
        // clip's node is not found; a press then does nothing.
        if (rt::u_button("cm_here", at.X + 396, at.R, 150, 26, "From node position", 0) && r >= 0) {
            Value p = list_new();
            for (std::string_view col : {"px", "py", "pz"}) p = list_append(p, num(rt::to_num(rt::nd_get(r, col))));
            // Replaces the whole list after the drag fields have run, so the node's position wins
            // over a drag in the same frame.
            clip_write(at.i, "c", text(rt::nums_text(p)));
        }
    } else if (kind == "vis") {
        double on = rt::ds_switch("cv_on", at.X + 16, at.R, 16, "VISIBLE", rt::to_number(rt::clip_get(at.i, "c")) > 0.5,
                                  rt::ds_col("ctl"), "");
        // A negative answer from the switch means it was not touched. The state is stored as text
        // and read back against 0.5.
        if (on >= 0) clip_write(at.i, "c", text(rt::display(num(on))));
    } else {
        clip_label_at(at, at.R, "Clip index");
        double a = rt::to_number(rt::clip_get(at.i, "a"));
        double got = rt::u_dragval("ca_idx", at.X + 110, at.R, 90, 26, a, 0, 64, 0.05,
                                   text(rt::display(num(std::floor(a)))));
        // The index is cut down to a whole number for both the label and the store: 3.7 becomes 3.
        // This kind uses `a`, not `c`.
        if (rt::u_has(got)) clip_write(at.i, "a", text(rt::display(num(std::floor(got)))));
    }
}

void clip_audio_section(const ClipRows& at, const std::string& kind) {
    if (kind == "stop") return;
    clip_label_at(at, at.R, "File");
    text_field(at, "clip_b", at.R, 340, "b");
    if (rt::u_button("clip_b_pick", at.X + 456, at.R, 60, 26, "Pick", 0)) {
        pick("b", "Sound file", kSounds, sound_folder());
        // The volume row is skipped for the frame in which the picker opens.
        return;
    }
    clip_label_at(at, at.R + 34, "Volume");
    // The slider is 22 high in a row of 26, so it sits 2 lower than its label: 34 + 2 = 36.
    level_slider(at, "clip_vol", at.R + 36, 0);
}

void clip_fx_section(const ClipRows& at) {
    clip_label_at(at, at.R, "Strength");
    // The range starts at 0.05, above the 0 that level_slider would show as full strength.
    level_slider(at, "clip_fx", at.R + 2, 0.05);
}

void clip_event_section(const ClipRows& at, const std::string& kind) {
    if (kind == "scene") {
        clip_label_at(at, at.R, "Scene");
        text_field(at, "clip_b", at.R, 340, "b");
        if (rt::u_button("clip_scene_pick", at.X + 456, at.R, 60, 26, "Pick", 0))
            pick("b", "Scene to go to", "vscene,vcut", rt::p_join(proj_root(), "scenes"));
    } else if (kind == "call") {
        clip_label_at(at, at.R, "Hook arg");
        // The hint below is built from the text just typed, so it follows each keystroke.
        std::string a = text_field(at, "clip_a", at.R, 340, "a");
        rt::g_text(at.X + 16, at.R + 34, 11, kHint, "Every scripted node gets <script>_trigger(i, \"" + a + "\").");
    } else {
        // The remaining kinds have nothing to edit. "end" gets its own line, any other kind the
        // one about the key press.
        rt::g_text(at.X + 16, at.R + 6, 12, kHint,
                   kind == "end" ? "Ends the cutscene: goes to the scene's Next scene (Scene Settings) or back where it "
                                   "came from."
                                 : "Pauses the cutscene until a key is pressed.");
    }
}

}  // namespace editor
