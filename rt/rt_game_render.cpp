#include "rt/rt_game_render.h"

#include <string>

#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cut.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_script.h"
#include "rt/rt_game_update.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_hud.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace rt {

// The scene drawing's own header names keys of the game state a second time, so the
// one call is declared here.
void draw_scene_game(double t);

namespace {

using scene_store::is_text;

// The subtitle: font size against the view height, box padding and corner, the box's
// top as a share of the height.
constexpr double kSubtitleMinSize = 11, kSubtitleSizeShare = 0.026;
constexpr double kSubtitlePadX = 20, kSubtitlePadY = 9, kSubtitleTop = 0.82;
constexpr double kSubtitleRadius = 6, kSubtitleAlpha = 0.8;
// The message line: size, left inset, offset from the bottom.
constexpr double kMessageSize = 12, kMessageInset = 12, kMessageUp = 24;

// The row of the button that hud_draw fired, -1 when no row has its id.
double fired_row() {
    Value id = get_value(keys::hud_action_node.name, num(keys::hud_action_node.dflt));
    double n = nd_count();
    for (double i = 0; i < n; i++)
        if (eq(nd_id(i), id)) return i;
    return -1;
}

void scene_2d(double x, double y, double w, double h, double t) {
    g_rect(x, y, w, h, to_num(sc_get("bg", num(0))));
    if (!is_text(get_value(keys::game_bg), "")) {
        nd_use("b");
        draw_scene_game(get(keys::game_t));
        nd_use("");
    }
    HudFit fit = hud_fit(x, y, w, h);
    Value action = hud_draw(t, fit.ox, fit.oy, fit.s, boolean(true));
    if (!is_text(action, "")) game_action(display(action), fired_row());
}

void draw_hooks() {
    Value draw = text("draw");
    double n = nd_count();
    for (double i = 0; i < n; i++) {
        Value script = nd_get(i, "scr");
        if (!is_text(script, "") && to_num(nd_get(i, "vis")) > 0.5) user_script(script, draw, i, 0, empty_text());
    }
}

// A button of the overlay scene runs its action without a source row.
void overlay_scene(double x, double y, double w, double h) {
    if (is_text(get_value(keys::game_hud), "")) return;
    nd_use("h");
    HudFit fit = hud_fit(x, y, w, h);
    Value action = hud_draw(get(keys::game_t), fit.ox, fit.oy, fit.s, boolean(true));
    nd_use("");
    if (!is_text(action, "")) game_action(display(action), -1);
}

void mode_huds(double x, double y, double w, double h) {
    for (Mode m : kModes)
        if (mode_on(m)) mode_hud(m, x, y, w, h);
}

void scene_3d(double x, double y, double w, double h, double t) {
    g_rect(x, y, w, h, to_num(sc_get("bg", num(0))));
    draw_scene_game(t);
    if (mode_on(Mode::fps) && !flag(keys::fp_dead)) {
        mode_view_model(Mode::fps);
        plat_3d_flush();
    }
    draw_hooks();
    overlay_scene(x, y, w, h);
    cut_overlay(x, y, w, h);
    mode_huds(x, y, w, h);
}

void subtitle(double x, double y, double w, double h) {
    std::string line = display(get_value(keys::game_say_text));
    if (!(get(keys::game_say_until) > get(keys::game_t)) || line.empty()) return;
    double fs = max(kSubtitleMinSize, kSubtitleSizeShare * h);
    std::string speaker = display(get_value(keys::game_say_speaker));
    std::string prefix = speaker.empty() ? "" : speaker + ": ";
    double tw = g_text_w(fs, line);
    double pw = prefix.empty() ? 0 : g_text_w(fs, prefix);
    double bw = tw + 2 * kSubtitlePadX + pw;
    double bx = x + (w - bw) * 0.5, by = y + kSubtitleTop * h;
    g_rrect_a(bx, by, bw, fs + 2 * kSubtitlePadY, kSubtitleRadius, theme::subtitle_box, kSubtitleAlpha);
    if (!prefix.empty()) g_text(bx + kSubtitlePadX, by + kSubtitlePadY, fs, theme::subtitle_text, prefix);
    g_text(bx + kSubtitlePadX + pw, by + kSubtitlePadY, fs, theme::subtitle_text, line);
}

void message_line(double x, double y, double h) {
    std::string msg = display(get_value(keys::game_msg));
    if (!msg.empty()) g_text(x + kMessageInset, y + h - kMessageUp, kMessageSize, theme::game_message, msg);
}

}  // namespace

double game_render(double x, double y, double w, double h) {
    nd_use("");
    std::string kind = display(sc_get("kind", text("3d")));
    double t = kind == "cutscene" ? get(keys::game_scene_t) : get(keys::game_tl_t);
    cam_viewport(x, y, w, h);  // every frame projects through the play view
    if (kind == "2d")
        scene_2d(x, y, w, h, t);
    else
        scene_3d(x, y, w, h, t);
    subtitle(x, y, w, h);
    message_line(x, y, h);
    return 0;
}

}  // namespace rt
