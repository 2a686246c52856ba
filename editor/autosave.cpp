/*
 * Writes the serialized scene into the project's .autosave folder once per interval of `autosave`
 * minutes, if the scene is dirty and not playing. The timer is kept in the store as autosave_t and
 * restarts before those two tests, so a skipped turn waits a whole interval again. The dirty flag
 * stays set, since the scene's own file is not written.
 */
#include "editor/autosave.h"

#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

double autosave_tick() {
    double m = rt::get(keys::autosave);
    if (m < 0.5) return 0;
    if (!rt::truth(rt::plat_can_write())) return 0;
    double t = rt::get(keys::now);
    // The first tick only starts the clock: with an interval of 5, nothing is saved until more
    // than 300 seconds later.
    if (!rt::get_value(keys::autosave_t, Value::none()).is_number()) rt::put(keys::autosave_t, t);
    rt::u_wake_at(rt::get(keys::autosave_t, 0) + m * 60);
    if (!(t - rt::get(keys::autosave_t, 0) > m * 60)) return 0;
    rt::put(keys::autosave_t, t);
    std::string root = proj_root();
    if (!(rt::get(keys::dirty) > 0.5) || root.empty() || !(rt::get(keys::playing) < 0.5)) return 0;
    std::string folder = rt::p_join(root, ".autosave");
    std::string p = rt::display(rt::sc_get("path", rt::text("")));
    std::string name = "untitled";
    if (!p.empty()) {
        std::string b = rt::p_base(p), e = rt::p_ext(p);
        // Cuts the extension and its dot: "door.vscene" has 11 characters, less 6, less 1, which
        // leaves "door".
        name = e.empty() ? b : b.substr(0, b.size() - e.size() - 1);
    }
    std::string file = ".autosave/" + name + ".vscene";
    rt::plat_mkdir(folder);
    std::string path = rt::p_join(root, file);
    if (rt::truth(rt::plat_write(path, rt::sc_serialize()))) status("Autosaved to " + file);
    else status("Autosave failed: " + path);
    return 0;
}

}  // namespace editor
