// The inspector's block of the node's kind: the dispatch over kinds and the blocks of
// the game objects (model, actor, light, camera, spawn, trigger).
#include <cmath>
#include <string>

#include "editor/inspector.h"
#include "editor/inspector_rows.h"
#include "editor/prop_fields.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_draw.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using namespace insp;

// A negative handle means no model is loaded. The checks then narrow down the cause: no path set,
// a runtime with model support that has none for this path, or a runtime without model support.
std::string model_status(double h, const Value& src) {
    if (h >= 0)
        return "loaded: " + rt::display(rt::plat_model_tris(h)) + " tris, " + rt::display(rt::plat_model_anim_count(h)) +
               " clips";
    if (rt::display(src).empty()) return "no file";
    if (rt::truth(rt::plat_has_models())) return "could not load";
    return "models load in the desktop runtime";
}

// Model and actor share the first rows; an actor adds the control list and a speed, so its block
// ends at T + 138 instead of T + 78.
double model_block(double x, double T, double w, double row, bool actor) {
    double half = half_of(w);
    file_row("File", x, T, w, row, "src", "glb,gltf,vmesh", "Model file");
    Value src = rt::nd_get(row, "src");
    double h = rt::model_handle(src);
    rt::g_text(x, T + 32, 11, rt::theme::muted_text, model_status(h, src));
    double clips = rt::to_num(rt::plat_model_anim_count(h));
    // The last clip index is clips - 1, so 4 clips allow 0 to 3. The max keeps the upper limit at
    // 0 when there are no clips.
    prop_num("Clip", x, T + 48, half, row, "a", 0, rt::max(0, clips - 1), 0.05, "int");
    prop_num("Spd", x + half, T + 48, half, row, "b", 0, 10, 0.01, "");
    if (!actor) return T + 78;
    // Column c stores the position in this list, so reordering the entries would change what
    // stored nodes mean.
    double k = choice("insp_ctl", x, T + 78, w, "Control",
                      {"none", "player (WASD / pad)", "AI: follow player", "AI: patrol", "AI: guard"},
                      rt::to_num(rt::nd_get(row, "c")), 56);
    // choice gives -1 on frames without a pick. Choosing the player control also overwrites the
    // tag with "player"; choosing another control later leaves that tag in place.
    if (k >= 0) {
        undo_push();
        rt::nd_set(row, "c", num(k));
        if (k == 1) rt::nd_set(row, "tag", rt::text("player"));
    }
    prop_num("Speed", x, T + 108, half, row, "d", 0.1, 60, 0.05, "");
    return T + 138;
}

double light_block(double x, double T, double w, double row) {
    double half = half_of(w);
    prop_num("Int", x, T, half, row, "a", 0, 20, 0.02, "");
    prop_num("Rad", x + half, T, half, row, "b", 0.1, 500, 0.1, "");
    return T + 30;
}

double camera_block(double x, double T, double w, double row) {
    double half = half_of(w);
    // Column b holds the entry's position, from 0 for fixed to 3 for dolly.
    column_choice("insp_rig", x, T, w, "Rig", row, "b",
                  {"fixed (pose)", "orbit target", "follow target", "dolly (timeline)"});
    prop_num("Zd", x, T + 30, half, row, "a", 0.3, 20, 0.01, "");
    prop_num("Dist", x + half, T + 30, half, row, "d", 0.5, 200, 0.05, "");
    prop_text("Target", x, T + 60, w, row, "txt");
    prop_num("Spin", x, T + 90, half, row, "c", -3, 3, 0.005, "");
    if (rt::u_button("insp_cam_here", x + half + 4, T + 90, half - 4, 24, "From view", 0)) {
        // The view's pose, copied as stored values: never keyed, Zd left alone.
        undo_push();
        rt::nd_set(row, "px", num(rt::cam_x()));
        rt::nd_set(row, "py", num(rt::cam_y()));
        rt::nd_set(row, "pz", num(rt::cam_z()));
        // Yaw goes to ry and pitch to rx; rz is not written, so an existing value there stays.
        rt::nd_set(row, "ry", num(rt::cam_yaw()));
        rt::nd_set(row, "rx", num(rt::cam_pitch()));
    }
    return T + 120;
}

double spawn_block(double x, double T, double w) {
    // hint wraps its text but reports no height, so the 34 returned below is a fixed allowance;
    // longer text needs a larger number.
    hint(x, T, w, 11, "The player actor starts here (tag `player`); the Y rotation is the facing direction.");
    return T + 34;
}

double trigger_block(double x, double T, double w, double row) {
    prop_text("Action", x, T, w, row, "txt");
    hint(x, T + 30, w, 10,
         "goto:scenes/x.vscene  cutscene:scenes/c.vscene  say:text  sound:file  music:file  call:hook  set:k=v  "
         "add:k=v  quit");
    column_check("insp_once", x, T + 66, "Fire once", row, "a");
    return T + 92;
}

}  // namespace

// Hands the node to its kind's block and returns the row top that block gives, from which the
// caller goes on drawing. A new kind needs a branch here, because an unmatched name ends in
// plain_block, which is not given the row and so cannot tell which node it is drawn for.
double inspector_kind(double x, double y, double w, double row, std::string_view kind) {
    if (kind == "model" || kind == "actor") return model_block(x, y, w, row, kind == "actor");
    if (kind == "light") return light_block(x, y, w, row);
    if (kind == "camera") return camera_block(x, y, w, row);
    if (kind == "spawn") return spawn_block(x, y, w);
    if (kind == "trigger") return trigger_block(x, y, w, row);
    if (kind == "audio" || kind == "music") return sound_block(x, y, w, row, kind);
    if (kind == "midi") return midi_block(x, y, w, row);
    if (kind == "text3d" || kind == "label" || kind == "button") return text_block(x, y, w, row, kind);
    if (kind == "image") return image_block(x, y, w, row);
    if (kind == "panel") return panel_block(x, y, w, row);
    if (kind == "bar") return bar_block(x, y, w, row);
    if (kind == "swarm") return swarm_block(x, y, w, row);
    if (kind == "knot") return knot_block(x, y, w, row);
    return plain_block(x, y, w, kind);
}

}  // namespace editor
