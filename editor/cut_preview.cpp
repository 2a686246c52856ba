// The cutscene camera preview: what the game's cutscene player would show at the
// playhead, without moving nodes, sounding or firing events.
#include "editor/cut_preview.h"

#include "rt/rt_cut.h"
#include "rt/rt_scene.h"
#include "rt/value.h"

namespace editor {

void cut_preview_eval(double t) {
    double camera = rt::clip_active(rt::text("camera"), t);
    if (camera >= 0) rt::cut_apply_camera(camera, t);
    rt::cut_effects(t);
    rt::cut_dialog(t, false);
}

void cut_preview_draw(double x, double y, double w, double h) { rt::cut_overlay(x, y, w, h); }

}  // namespace editor
