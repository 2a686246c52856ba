// Until the menus and dialogs are built: the menu bar is a band with the window title,
// the drop-downs give nothing, and an open dialog shows its name; Esc closes it, and
// Enter answers a confirmation with Yes.
#include "editor/menus.h"

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/project.h"
#include "rt/core.h"
#include "rt/raster.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/window.h"

namespace editor {

void menu_bar() {
    double w = rt::raster().surface_w();
    rt::g_rect(0, 0, w, layout::kMenuBarH, layout::kBarColour);
    std::string title = "VeskDev";
    std::string name = get_text(keys::proj_name), scene = rt::display(rt::sc_get("name", rt::text("")));
    if (!name.empty()) title += "  -  " + name;
    if (!scene.empty()) title += "  /  " + scene;
    if (get_flag(keys::dirty.name, 0)) title += " *";
    rt::g_text(10, 5, 12, layout::kStatusText, title);
}

std::string menu_overlay() { return ""; }

void ctx_overlay() {}

void modal_overlay() {
    std::string name = get_text(keys::modal);
    if (name.empty()) return;
    double w = rt::raster().surface_w(), h = rt::raster().surface_h();
    rt::g_rect(w / 2 - 200, h / 2 - 50, 400, 100, layout::kPanelColour);
    rt::g_text(w / 2 - 188, h / 2 - 38, 12, layout::kStatusText, name + ": not available yet");
    if (name == "confirm") {
        rt::g_text(w / 2 - 188, h / 2 - 16, 12, layout::kStatusText, get_text("confirm_msg"));
        if (key_pressed("enter")) {
            std::string act = get_text("confirm_act");
            modal_close();
            do_action(act);
            return;
        }
    }
    if (key_pressed("escape")) modal_close();
}

void modal_open(std::string_view name) {
    put_text(keys::modal, name);
    rt::put("modal_t0", rt::get(keys::now));
    put_text(keys::focus, "");
}

void modal_close() {
    put_text(keys::modal, "");
    put_text(keys::focus, "");
}

void modal_text(std::string_view title, std::string_view kind, std::string_view initial) {
    put_text("text_title", title);
    put_text("text_kind", kind);
    modal_open("text");
    put_text("text_val", initial);
    put_text(keys::focus, "text_modal");
}

void picker_open(std::string_view mode, std::string_view title, std::string_view exts, std::string_view action,
                 std::string_view start, std::string_view name) {
    put_text("pick_mode", mode);
    put_text("pick_title", title);
    put_text("pick_exts", exts);
    put_text("pick_act", action);
    put_text("pick_name", name);
    rt::put("pick_sel", -1.0);
    rt::put("pick_scroll", 0.0);
    std::string dir(start);
    if (dir.empty() || !is_dir(dir)) dir = proj_root();
    if (dir.empty() || !is_dir(dir)) dir = cwd();
    put_text("pick_dir", rt::p_norm(dir));
    modal_open("picker");
    if (mode == "save") put_text(keys::focus, "pick_name");
}

}  // namespace editor
