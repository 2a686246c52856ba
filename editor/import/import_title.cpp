// The imported project's 2-D title scene: a menu panel over a 3-D backdrop.
#include <algorithm>
#include <string>

#include "editor/camera.h"
#include "editor/editor_keys.h"
#include "editor/import/import.h"
#include "editor/import/import_nodes.h"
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

// Builds the scene in dependency order: the panel is added first because its children need its id,
// and saving comes last. Buttons stack downward from y 200 in steps of 42, so y grows towards the
// bottom of the screen.
void import_title_menu(std::string_view title, std::string_view logo, const std::vector<std::string>& rows,
                       std::string_view backdrop) {
    rt::sc_new(text("Title"), text("2d"));
    // Undo, redo and the selection belong to the scene that was open before, so they are emptied
    // rather than carried into the title scene.
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
    rt::list_clear(keys::sel_ids);
    rt::put(keys::tl_t.name, 0.0);
    view_reset_camera();
    rt::sc_set("bg", num(0x08090B));
    if (!backdrop.empty()) rt::sc_set("ex", text("bg3d=" + std::string(backdrop)));
    double menu = rt::nd_add(text("panel"), text("Menu"), 0);
    nd_set_each(menu, {{"px", num(60)}, {"py", num(120)}, {"w", num(420)}, {"h", num(480)}, {"a", num(0.82)},
                       {"col", num(0x16171A)}});
    // nd_add takes the parent's id, not its row, so the id is read back from the id column. A
    // parent of 0 puts a node at the top level, as for the panel itself.
    double menu_id = rt::to_num(rt::list_get(rt::nk("id"), menu));
    if (!logo.empty()) {
        double r = rt::nd_add(text("image"), text("Logo"), menu_id);
        nd_set_each(r, {{"src", text(logo)}, {"px", num(30)}, {"py", num(24)}, {"w", num(360)}, {"h", num(150)}});
    } else {
        double r = rt::nd_add(text("label"), text("Title"), menu_id);
        nd_set_each(r, {{"txt", text(title)}, {"px", num(30)}, {"py", num(30)}, {"w", num(360)}, {"a", num(32)}});
    }
    double y = 200;
    for (size_t i = 0; i < rows.size(); i++) {
        std::string_view row = rows[i];
        // "Quit|quit" gives the label "Quit" and the action "quit". A row without a bar becomes
        // the label whole, and its action stays none.
        size_t bar = row.find('|');
        std::string label(row.substr(0, bar));
        rt::Value action = rt::Value::none();
        if (bar != std::string_view::npos) {
            std::string_view rest = row.substr(bar + 1);
            // A second bar ends the action, so "A|b|c" gives "b" and the rest is dropped.
            action = text(rest.substr(0, rest.find('|')));
        }
        double b = rt::nd_add(text("button"), text(label), menu_id);
        nd_set_each(b, {{"txt", text(label)}, {"scr", action}, {"px", num(60)}, {"py", num(y)}, {"w", num(300)},
                        {"h", num(34)}, {"col", num(rt::c_pal(static_cast<double>(i)))}});
        y += 42;
    }
    // The 480 set above is provisional. Two rows leave y at 284, which makes the panel 304 high.
    rt::nd_set(menu, "h", num(std::max(200.0, y + 20)));
    double hint = rt::nd_add(text("label"), text("Hint"), 0);
    nd_set_each(hint, {{"txt", text("Made with VeskDev  -  WASD move, Space jump, Esc back")}, {"px", num(0)},
                       {"py", num(-36)}, {"w", num(1280)}, {"a", num(14)}, {"anc", text("bc")},
                       {"col", rt::Value::none()}});
    save_scene(rt::p_join(proj_root(), "scenes/title.vscene"));
}

}  // namespace editor
