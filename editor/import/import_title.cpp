// The imported project's 2-D title scene: a menu panel over a 3-D backdrop.
#include <algorithm>
#include <string>

#include "editor/camera.h"
#include "editor/editor_keys.h"
#include "editor/import/import.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/theme.h"

using rt::num;
using rt::text;

namespace editor {

void import_title_menu(std::string_view title, std::string_view logo, const std::vector<std::string>& rows,
                       std::string_view backdrop) {
    rt::sc_new(text("Title"), text("2d"));
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
    rt::list_clear(rt::scene_keys::kSelection);
    rt::put(keys::tl_t.name, 0.0);
    view_reset_camera();
    rt::sc_set("bg", num(0x08090B));
    if (!backdrop.empty()) rt::sc_set("ex", text("bg3d=" + std::string(backdrop)));
    double menu = rt::nd_add(text("panel"), text("Menu"), 0);
    rt::nd_set(menu, "px", num(60));
    rt::nd_set(menu, "py", num(120));
    rt::nd_set(menu, "w", num(420));
    rt::nd_set(menu, "h", num(480));
    rt::nd_set(menu, "a", num(0.82));
    rt::nd_set(menu, "col", num(0x16171A));
    double menu_id = rt::to_num(rt::list_get(rt::nk("id"), menu));
    if (!logo.empty()) {
        double r = rt::nd_add(text("image"), text("Logo"), menu_id);
        rt::nd_set(r, "src", text(logo));
        rt::nd_set(r, "px", num(30));
        rt::nd_set(r, "py", num(24));
        rt::nd_set(r, "w", num(360));
        rt::nd_set(r, "h", num(150));
    } else {
        double r = rt::nd_add(text("label"), text("Title"), menu_id);
        rt::nd_set(r, "txt", text(title));
        rt::nd_set(r, "px", num(30));
        rt::nd_set(r, "py", num(30));
        rt::nd_set(r, "w", num(360));
        rt::nd_set(r, "a", num(32));
    }
    double y = 200;
    for (size_t i = 0; i < rows.size(); i++) {
        std::string_view row = rows[i];
        size_t bar = row.find('|');
        std::string label(row.substr(0, bar));
        rt::Value action = rt::Value::none();
        if (bar != std::string_view::npos) {
            std::string_view rest = row.substr(bar + 1);
            action = text(rest.substr(0, rest.find('|')));
        }
        double b = rt::nd_add(text("button"), text(label), menu_id);
        rt::nd_set(b, "txt", text(label));
        rt::nd_set(b, "scr", action);
        rt::nd_set(b, "px", num(60));
        rt::nd_set(b, "py", num(y));
        rt::nd_set(b, "w", num(300));
        rt::nd_set(b, "h", num(34));
        rt::nd_set(b, "col", num(rt::c_pal(static_cast<double>(i))));
        y += 42;
    }
    rt::nd_set(menu, "h", num(std::max(200.0, y + 20)));
    double hint = rt::nd_add(text("label"), text("Hint"), 0);
    rt::nd_set(hint, "txt", text("Made with VeskDev  -  WASD move, Space jump, Esc back"));
    rt::nd_set(hint, "px", num(0));
    rt::nd_set(hint, "py", num(-36));
    rt::nd_set(hint, "w", num(1280));
    rt::nd_set(hint, "a", num(14));
    rt::nd_set(hint, "anc", text("bc"));
    rt::nd_set(hint, "col", rt::Value::none());
    save_scene(rt::p_join(proj_root(), "scenes/title.vscene"));
}

}  // namespace editor
