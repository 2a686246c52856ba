// The toolbar: timeline transport, the playhead read-out, play mode, the transform
// tools, the view switches, the add menu and the fading status message.
#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

namespace editor {

namespace {

namespace theme = rt::theme;

constexpr double kIcon = theme::tool_icon, kIconLit = theme::tool_icon_lit;
// Where an old status message settles.
constexpr double kFaded = rt::theme::tool_faded;

// x and w must repeat those of the button it belongs to; the height is fixed at 26 like the
// buttons'.
void tip_if_hot(double x, double y, double w, std::string_view tip) {
    if (rt::u_hot(x, y, w, 26)) rt::u_tip(rt::text(tip));
}

// The stop button presses and fires like an icon button but draws its own box.
void stop_button(double by) {
    bool hot = rt::u_hot(46, by, 32, 26);
    // Read before the press is handled, so a press darkens the button and can fire only from the
    // next frame on.
    bool was_active = get_text(keys::active) == "t_stop";
    if (hot && rt::u_pressed()) rt::u_set_active("t_stop");
    double col = theme::icon_button;
    if (hot) col = rt::c_tint(col, 1.15);
    if (hot && was_active) col = rt::c_tint(col, 0.85);
    rt::g_rrect(46, by, 32, 26, 3, col);
    rt::icon_draw("stop", 62, by + 13, 14, kIcon);
    // The pointer must still be over the button on release, so sliding off cancels the stop.
    if (hot && was_active && rt::u_released()) do_action("tl.stop");
}

// The key is the flag that lights the button, and the command is what a click runs; the button
// does not write the flag itself.
struct Switch {
    double x;
    const char *id, *icon;
    rt::NumKey key;
    const char *tip, *command;
};
// Buttons are 30 px wide and 33 apart. The last one, at 678, ends at 708, 10 px before the
// separator at 718, so a further entry means moving what follows.
constexpr Switch kSwitches[] = {
    {546, "t_solid", "cube", keys::view_solid, "Wireframe / solid (Z)", "view.solid"},
    {579, "t_grid", "grid", keys::view_grid, "Grid (G)", "view.grid"},
    {612, "t_snap", "axes", keys::snap_on, "Snap moves to the grid (Ctrl drag = free)", "edit.snap"},
    {645, "t_autokey", "key", keys::autokey,
     "Auto key: edits at the playhead write keyframes (K inserts one by hand)", "tl.autokey"},
    {678, "t_campre", "camera", keys::view_campre, "Look through the scene camera", "view.cam_preview"},
};

// How far the status message has faded: 0 for 5 s after it changed, then to 1 over 6 s.
double status_fade() {
    std::string now_text = get_text(keys::status, "Ready");
    double now = rt::get(keys::now);
    // A change is found by comparing with the text seen last, so setting the same message again
    // does not restart the fade.
    if (now_text != get_text(keys::status_seen)) {
        put_text(keys::status_seen, now_text);
        put_num(keys::status_t, now);
    }
    double since = now - get_num(keys::status_t, 0);
    // Nothing changes during the first 5 s, so a single wake-up at their end is enough. Steady
    // frames are asked for only from 5 to 11 s, while the colour moves, and none after that.
    if (since < 5) rt::u_wake_at(get_num(keys::status_t, 0) + 5);
    else if (since < 11) rt::u_animate();
    // A message 8 s old gives (8 - 5) / 6 = 0.5.
    return rt::clampf((since - 5) / 6, 0, 1);
}

}  // namespace

void toolbar() {
    const double W = rt::raster().surface_w(), y0 = layout::kMenuBarH + layout::kPanelBarH, by = y0 + 7;
    rt::g_rect(0, y0, W, layout::kToolbarH, theme::bar);
    rt::u_hsep(0, y0 + layout::kToolbarH - 1, W);

    // Read before the buttons, so the tooltip, icon and lit state agree within a frame even if a
    // click changes the flags.
    bool tl_playing = rt::flag(keys::tl_playing), loop = rt::flag(keys::tl_loop);
    tip_if_hot(10, by, 32, tl_playing ? "Pause the playhead (Space)" : "Play the timeline from the playhead (Space)");
    tip_if_hot(46, by, 32, "Stop and rewind (Home)");
    tip_if_hot(82, by, 32, "Loop the timeline (L)");
    if (rt::u_icon_button("t_play", 10, by, 32, 26, tl_playing ? "pause" : "play", 15,
                          tl_playing ? kIconLit : kIcon, tl_playing))
        do_action("tl.play");
    stop_button(by);
    if (rt::u_icon_button("t_loop", 82, by, 32, 26, "loop", 15, loop ? kIconLit : kIcon, loop)) do_action("tl.loop");

    double t = rt::get(keys::tl_t);
    double fps = rt::to_num(rt::sc_get("fps", rt::num(30)));
    rt::g_rrect(122, by, 118, 26, 3, theme::time_box);
    rt::g_text_c(181, by + 6, 15, theme::status_text, rt::display(rt::fmt_time(t)));
    // The small addition keeps floor from showing the frame before when t * fps falls just under a
    // whole number, as in the timeline's playhead label.
    rt::g_text(246, by + 7, 12, kIcon, "f " + rt::display(rt::num(std::floor(t * fps + 0.0001))));
    rt::u_vsep(300, by + 3, 20);

    bool playing = rt::flag(keys::playing);
    tip_if_hot(310, by, 70,
               playing ? "Stop playing (Esc)" : "Play the project from its start scene (F5); F6 plays this scene");
    // Label, colour and command all follow the same playing value, so a click does what the button
    // said.
    if (rt::u_button("t_game", 310, by, 70, 26, playing ? "Stop" : "Play", playing ? theme::play_accent_on : theme::play_accent_off))
        do_action(playing ? "play.stop" : "play.project");
    rt::u_vsep(388, by + 3, 20);

    // Each name serves as the stored tool, the icon name and the end of the button id. Tips are
    // matched by position, so both arrays must keep the same order.
    static constexpr const char* kTools[4] = {"select", "move", "rotate", "scale"};
    static constexpr const char* kToolTips[4] = {"Select (Q)", "Move (W)", "Rotate (E)", "Scale (R)"};
    // With no tool stored, the move button is the one lit.
    std::string tool = get_text(keys::tool, "move");
    for (int i = 0; i < 4; i++) {
        double x = 398 + 33 * i;
        bool on = tool == kTools[i];
        tip_if_hot(x, by, 30, kToolTips[i]);
        if (rt::u_icon_button(std::string("tool_") + kTools[i], x, by, 30, 26, kTools[i], 14, on ? kIconLit : kIcon, on))
            put_text(keys::tool, kTools[i]);
    }
    rt::u_vsep(536, by + 3, 20);

    for (const Switch& s : kSwitches) {
        bool on = rt::flag(s.key);
        tip_if_hot(s.x, by, 30, s.tip);
        if (rt::u_icon_button(s.id, s.x, by, 30, 26, s.icon, 14, on ? kIconLit : kIcon, on)) do_action(s.command);
    }
    rt::u_vsep(718, by + 3, 20);

    // The menu opens at the button's left edge, 2 px below its bottom.
    if (rt::u_button("t_add", 728, by, 60, 26, "+ Add", theme::add_accent)) ctx_open("viewport", "", 728, by + 28);

    // Has to run every frame: this call notices a new message and starts its clock.
    double fade = status_fade();
    // At full fade the colour has gone 80% of the way to kFaded, so an old message stays readable;
    // at 8 s it is 40%. The width leaves 12 px at the right: with W 1280 it is 462, and the text
    // ends by 1268. Narrow windows still get 40 px.
    rt::g_text_fit(806, by + 7, rt::max(40, W - 818), 12, rt::c_mix(theme::status_text, kFaded, 0.8 * fade),
                   get_text(keys::status, "Ready"));
}

}  // namespace editor
