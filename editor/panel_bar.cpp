// The panel bar below the menu bar: the panel switches, the dock tabs, the scene
// picker and the badge naming the edited scene's kind.
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/raster.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

namespace editor {

using namespace runtime;

namespace {

namespace theme = rt::theme;

// The scene's name as the picker lists it: the file name without its extension.
std::string scene_name(const std::string& path) {
    std::string base = rt::p_base(path), ext = rt::p_ext(path);
    // The extension comes without its dot, hence the extra 1: "level.vscene" has 12 characters,
    // less 6 for "vscene" and 1 for the dot leaves "level". The size test keeps the subtraction
    // from going below zero.
    if (!ext.empty() && base.size() > ext.size()) base.resize(base.size() - ext.size() - 1);
    return base;
}

// The project's scenes by name; `current` is the index of the edited scene, -1 when
// it is not among them (the last match wins).
Value scene_names(double& current) {
    Value names = list_new();
    std::string here = rt::display(rt::sc_get("path", rt::text("")));
    current = -1;
    for (double i = 0; i < rt::list_len(keys::proj_scenes); i++) {
        std::string p = rt::display(rt::list_get(keys::proj_scenes, i));
        // One name is added for every stored path, in the same order, so an index into names is
        // also an index into proj_scenes.
        names = list_append(names, rt::text(scene_name(p)));
        // Stored paths may be relative to the project, so they are made absolute before the
        // comparison with the edited scene's path.
        if (proj_abs(p) == here) current = i;
    }
    return names;
}

// The combo ends at W - badge_w - 24, which is 12 px left of the badge.
void scene_picker(double W, double y0, double badge_w) {
    if (rt::list_len(keys::proj_scenes) < 1) return;
    double current;
    Value names = scene_names(current);
    // When the edited scene is not in the list the combo shows entry 0, but the next test compares
    // with the real current of -1, so choosing entry 0 still opens that scene.
    double chosen = rt::u_combo("scene_pick", W - badge_w - 200, y0 + 3, 176, 22, names, rt::max(0, current));
    if (chosen < 0 || chosen == current || chosen >= rt::list_len(keys::proj_scenes)) return;
    std::string p = rt::display(rt::list_get(keys::proj_scenes, chosen));
    if (p.empty()) return;
    open_scene(rt::p_is_abs(p) ? rt::p_norm(p) : rt::p_join(proj_root(), p));
}

}  // namespace

// Lays the bar out from the left with a running x: four panel switches, then five dock tabs. The
// badge and the scene picker are placed from the right edge. The widgets act as they are drawn, so
// a press changes its key right here.
void view_tabs() {
    const double W = rt::raster().surface_w(), y0 = layout::kMenuBarH;
    rt::g_rect(0, y0, W, layout::kPanelBarH, theme::bar);
    rt::g_hsep(0, y0 + layout::kPanelBarH - 1, W);
    rt::g_text(10, y0 + 8, 12, theme::bar_label, "Panels");

    static constexpr const char* kToggles[4] = {"Hierarchy", "Assets", "Inspector", "Dock"};
    // Runs parallel to kToggles. A key with no stored value counts as 1, so panels are shown by
    // default and the first press on such a switch stores 0.
    static constexpr rt::NumKey kToggleKeys[4] = {keys::show_hier, keys::show_assets, keys::show_insp,
                                                 keys::show_dock};
    double x = 56;
    for (int i = 0; i < 4; i++) {
        double w = rt::g_text_w(12, kToggles[i]) + 18;
        bool on = rt::get(kToggleKeys[i].name, 1) > 0.5;
        if (rt::u_tab(std::string("v_") + kToggles[i], x, y0 + 3, w, 22, kToggles[i], on, rt::ds_col("call")))
            rt::put(kToggleKeys[i].name, 1 - rt::get(kToggleKeys[i].name, 1));
        x += w + 4;
    }

    rt::g_vsep(x + 4, y0 + 6, 16);
    rt::g_text(x + 16, y0 + 8, 12, theme::bar_label, "Dock");
    x += 56;
    static constexpr const char* kTabs[5] = {"Timeline", "Cutscene", "Script", "Build", "Console"};
    static constexpr const char* kTabKeys[5] = {"F7", "F8", "F9", "F10", "F11"};
    // Read once before the loop, so a newly pressed tab is highlighted from the next frame on. The
    // value is the index into kTabs, and kTabKeys and dock_tab_accent have to follow the same
    // order.
    double tab = rt::get(keys::dock_tab);
    for (int i = 0; i < 5; i++) {
        double w = rt::g_text_w(12, kTabs[i]) + 22;
        if (rt::u_hot(x, y0 + 3, w, 22))
            rt::u_tip(rt::text(std::string(kTabs[i]) + " (" + kTabKeys[i] + ")"));
        if (rt::u_tab("dtab" + std::to_string(i), x, y0 + 3, w, 22, kTabs[i], tab == i, theme::dock_tab_accent[i])) {
            rt::put(keys::dock_tab, i);
            // Choosing a tab also brings back a hidden dock; otherwise the press would have no
            // visible effect.
            rt::put(keys::show_dock, 1);
        }
        x += w + 3;
    }

    std::string kind = rt::display(rt::sc_get("kind", rt::text("3d")));
    const char* badge = kind == "2d" ? "2D MENU / HUD" : kind == "cutscene" ? "CUTSCENE" : "3D SCENE";
    double badge_col = rt::ds_col(kind == "2d" ? "asm" : kind == "cutscene" ? "bind" : "call");
    // The badge is measured first because both its own position and that of the scene picker
    // depend on its width.
    double bw = rt::ds_word_w(11, badge);
    rt::ds_word(W - bw - 12, y0 + 8, 11, badge, badge_col, false);
    scene_picker(W, y0, bw);
}

}  // namespace editor
