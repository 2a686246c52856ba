// Importing a file into the project: copied into the folder of its asset kind.
#include <string>

#include "editor/assets.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/value.h"

namespace editor {

namespace {

std::string_view import_folder(std::string_view kind) {
    if (kind == "model") return "assets/models";
    if (kind == "image") return "assets/images";
    if (kind == "audio") return "assets/audio";
    if (kind == "midi") return "assets/midi";
    if (kind == "font") return "assets/fonts";
    if (kind == "script") return "scripts";
    if (kind == "scene") return "scenes";
    return "assets/other";
}

}  // namespace

void asset_import(std::string_view path) {
    std::string root = proj_root();
    if (root.empty()) {
        status("Open a project first");
        return;
    }
    std::string name = rt::p_base(path), ext = rt::p_ext(path);
    std::string_view folder = import_folder(assets_kind(ext));
    std::string dir = rt::p_join(root, folder);
    rt::plat_mkdir(dir);
    std::string dest = rt::p_join(dir, rt::p_base(path));
    // A file of the same name already in the project is never overwritten.
    bool copied = !file_exists_at(dest) && rt::truth(rt::plat_copy(path, dest));
    if (copied) {
        std::string msg = "Imported " + name + " into " + std::string(folder);
        if (ext == "blend") msg += "  (run `vesk convert` or export glb from a 3-D modelling program to draw it)";
        status(msg);
    } else {
        status("Could not copy " + std::string(path));
    }
    assets_mark_stale();
}

}  // namespace editor
