// The context menus: their rows per kind and the frame that draws and runs them. The
// press that opens a menu is eaten so it does not close the menu it opened.
#include "editor/context_menu.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/popup.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

// One context menu lives entirely in store keys: ctx_open writes its kind, argument and position,
// and ctx_overlay rebuilds and draws the rows on each frame while it is open. Because rows are
// rebuilt, labels such as Hide or Show follow the scene. A row is one string,
// "label|command|shortcut|icon", with "-" as a separator and "sub:" commands naming a submenu. A
// chosen command goes to ctx_action, which reads the same kind and argument keys.
constexpr double kAccent = rt::theme::accent;

// The argument is a node id and not a row, so the row is searched for on each call. If the node no
// longer exists the row stays -1, both flags are false, and the menu reads "Show" and "Lock".
MenuRows node_rows() {
    double id = rt::to_number(rt::get_value(keys::ctx_arg, rt::text("0")));
    double row = -1;
    for (double r = 0; r < rt::nd_count(); r++) {
        if (rt::to_number(rt::nd_get(r, "id")) == id) {
            row = r;
            break;
        }
    }
    // Flags are stored as numbers: vis 1 gives "Hide" and lock 0 gives "Lock". The row test comes
    // first so that -1 is not used for a lookup.
    bool shown = row >= 0 && rt::to_number(rt::nd_get(row, "vis")) > 0.5;
    bool locked = row >= 0 && rt::to_number(rt::nd_get(row, "lock")) > 0.5;
    return {"Rename...|node.rename|F2|edit",
            "Duplicate|edit.dup|Ctrl+D|copy",
            "Focus|view.focus|F|eye",
            "Colour >|sub:nodecolor||layers",
            "-",
            std::string(shown ? "Hide" : "Show") + "|node.togglevis|H|eye",
            std::string(locked ? "Unlock" : "Lock") + "|node.togglelock||lock",
            "Insert Key|tl.key|K|key",
            "-",
            "Add Child >|sub:add3d||cube",
            "Group|node.group|Ctrl+G|layers",
            "Unparent|node.unparent||arrow_up",
            "Move Up|node.up||arrow_up",
            "Move Down|node.down||arrow_down",
            "-",
            "Delete|edit.delete|Del|trash"};
}

// The extension, compared without its dot, picks the rows: scenes and cutscenes, then scripts, and
// a general list for everything else.
MenuRows asset_rows() {
    std::string ext = rt::p_ext(get_text(keys::ctx_arg));
    if (ext == "vscene" || ext == "vcut")
        return {"Open Scene|asset.openscene||scene", "Set as Start Scene|asset.setstart||play",
                "Show in Explorer|asset.reveal||folder", "-", "Delete...|asset.delete||trash"};
    if (ext == "vesk")
        return {"Open in Script Panel|asset.openscript||script", "Attach to Selected Node|asset.attach||script",
                "Show in Explorer|asset.reveal||folder"};
    return {"Add to Scene|asset.add||plus", "Open / Edit|asset.open||edit", "Show in Explorer|asset.reveal||folder",
            "Copy Path|asset.copypath||copy", "Convert with vesk convert (info)|asset.convertinfo||info"};
}

// Each command carries both the track and the clip kind, so "clip.new:camera:cut" asks for a cut
// on the camera track without the menu's argument.
MenuRows track_rows() {
    std::string track = get_text(keys::ctx_arg);
    if (track == "camera")
        return {"Add Camera Move (key)|clip.new:camera:move||camera", "Add Camera Cut|clip.new:camera:cut||camera",
                "Add Orbit|clip.new:camera:orbit||orbit", "Add Follow Node|clip.new:camera:follow||actor"};
    if (track == "dialog")
        return {"Add Line (subtitle + VO)|clip.new:dialog:say||text", "Add Title Card|clip.new:dialog:title||text"};
    if (track == "anim")
        return {"Play Model Clip|clip.new:anim:clip||layers", "Move Node To|clip.new:anim:moveto||move",
                "Show / Hide Node|clip.new:anim:vis||eye"};
    if (track == "audio")
        return {"Play Sound|clip.new:audio:play||audio", "Play Music|clip.new:audio:music||audio",
                "Stop Music|clip.new:audio:stop||stop"};
    if (track == "fx")
        return {"Fade In|clip.new:fx:fade_in||eye", "Fade Out|clip.new:fx:fade_out||eye_off",
                "Letterbox|clip.new:fx:letterbox||film", "Flash|clip.new:fx:flash||light",
                "Shake|clip.new:fx:shake||move"};
    // Reached by "event" and by any name not matched above; the commands name the event track in
    // either case.
    return {"Go To Scene|clip.new:event:scene||scene", "Call Script Hook|clip.new:event:call||script",
            "Wait for Input|clip.new:event:wait||select", "End Cutscene|clip.new:event:end||stop"};
}

// Leaves ctx_kind and ctx_arg alone, because ctx_action still needs them after the menu has
// closed.
void close_menu() {
    rt::put(keys::ctx_open.name, 0.0);
    put_text(keys::menu_sub, "");
}

}  // namespace

void ctx_open(std::string_view kind, std::string_view arg, double x, double y) {
    put_text(keys::ctx_kind, kind);
    put_text(keys::ctx_arg, arg);
    rt::put(keys::ctx_x, x);
    rt::put(keys::ctx_y, y);
    rt::put(keys::ctx_open.name, 1.0);
    // The press that opened the menu may still count as pressed when ctx_overlay runs in the same
    // frame. This flag holds off the outside-click test for that one pass.
    rt::put(keys::ctx_eat, 1.0);
    // Replacing a menu that had a submenu open would otherwise carry that submenu over to the new
    // one.
    put_text(keys::menu_sub, "");
}

// An unknown kind gives an empty list.
MenuRows ctx_items(std::string_view kind) {
    if (kind == "node") return node_rows();
    if (kind == "viewport")
        return {"Add 3D Object >|sub:add3d||cube",
                "Add Camera here|node.add_here:camera||camera",
                "Add Light here|node.add_here:light||light",
                "Add Spawn here|node.add_here:spawn||spawn",
                "Add Trigger here|node.add_here:trigger||trigger",
                "-",
                "Paste|edit.paste|Ctrl+V|layers",
                "Deselect|edit.deselect||x",
                "-",
                "Reset Camera|view.reset_cam||orbit"};
    if (kind == "canvas")
        return {"Add 2D Control >|sub:add2d||panel", "-", "Paste|edit.paste|Ctrl+V|layers",
                "Deselect|edit.deselect||x"};
    if (kind == "asset") return asset_rows();
    // The text after "key.ease:" is what key_row stores on the keyframe, so choosing "Ease:
    // Smooth" writes "cubic_in_out".
    if (kind == "key")
        return {"Ease: Linear|key.ease:linear||",
                "Ease: Smooth (cubic in/out)|key.ease:cubic_in_out||",
                "Ease: Ease In|key.ease:quad_in||",
                "Ease: Ease Out|key.ease:quad_out||",
                "Ease: Bounce|key.ease:bounce_out||",
                "Ease: Elastic|key.ease:elastic_out||",
                "Ease: Back (overshoot)|key.ease:back_out||",
                "Ease: Step|key.ease:step||",
                "-",
                "Delete Key|key.delete|Del|trash"};
    if (kind == "clip")
        return {"Edit...|clip.edit||edit", "Duplicate|clip.dup||copy", "Split at Playhead|clip.split||x", "-",
                "Delete|clip.delete|Del|trash"};
    if (kind == "track") return track_rows();
    return {};
}

std::string ctx_overlay() {
    if (rt::get(keys::ctx_open.name, 0) < 0.5) return "";
    rt::put(keys::blk.name, 0.0);
    // Cleared before the popups are drawn, so the test further down sees only hits from this
    // frame.
    rt::put(keys::popup_hit, 0.0);
    std::string chosen = menu_popup(ctx_items(get_text(keys::ctx_kind)), rt::get(keys::ctx_x), rt::get(keys::ctx_y),
                                    kAccent, 0);
    // Read after the main popup has run, so a submenu opened during that call can be drawn in this
    // same frame.
    std::string sub = get_text(keys::menu_sub);
    if (!sub.empty()) {
        std::string r = menu_popup(submenu_items(sub), rt::get(keys::menu_sub_x), rt::get(keys::menu_sub_y), kAccent, 1);
        // A choice in the submenu takes precedence over one from the main list.
        if (!r.empty()) chosen = r;
    }
    if (!chosen.empty()) {
        // Closed before the command runs: the other way round, a menu opened by the command would
        // be closed again at once.
        close_menu();
        ctx_action(chosen);
        return chosen;
    }
    // Either mouse button closes the menu, provided that the press is not the opening one and did
    // not land on a popup.
    if ((rt::u_pressed() || rt::u_rpressed()) && rt::get(keys::ctx_eat) < 0.5 && rt::get(keys::popup_hit) < 0.5)
        close_menu();
    // Only the open flag is cleared here; ctx_open resets the submenu the next time.
    if (rt::input_source().key_pressed("escape")) rt::put(keys::ctx_open.name, 0.0);
    // The opening frame is over, so from the next frame a press outside counts.
    rt::put(keys::ctx_eat, 0.0);
    return "";
}

}  // namespace editor
