// Sound effects and music of the breakout and picture-book demos, copied from the
// editor's own asset folders into the open project.
#include <string>

#include "editor/demos/breaker.h"
#include "editor/demos/story.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/value.h"
#include "runtime/builtins_window.h"

using rt::text;

namespace editor {

namespace {

rt::Value ext_list(std::initializer_list<std::string_view> exts) {
    rt::Value out = rt::list_new();
    for (std::string_view e : exts) out = rt::list_append(out, text(e));
    return out;
}

// Sound effects into "assets/sfx" and music (tracks, beat files, their notes) into
// "assets/music", from the editor's "assets/sfx/<set>" and "assets/music/<set>".
void install_audio(std::string_view set) {
    std::string app = get_text(keys::app_root, "."), root = get_text(keys::proj_root, "");
    rt::plat_mkdir(rt::p_join(root, "assets"));
    // The project's sound folder is made here: proj_create does not make it and a copy
    // does not make its destination folder.
    std::string sfx = rt::p_join(root, "assets/sfx");
    rt::plat_mkdir(sfx);
    bkd_copy_dir(rt::p_join(app, "assets/sfx/" + std::string(set)), sfx, ext_list({"wav"}));
    bkd_copy_dir(rt::p_join(app, "assets/music/" + std::string(set)), rt::p_join(root, "assets/music"),
                 ext_list({"wav", "beats", "txt"}));
}

}  // namespace

void bkd_copy_dir(std::string_view src, std::string_view dst, const rt::Value& exts) {
    for (const runtime::ListingEntry& e : runtime::fs_list(src)) {
        const std::string& name = e.name;
        std::string ext = rt::p_ext(name);
        if (e.is_folder || !rt::l_has(exts, text(ext))) continue;
        std::string target = rt::p_join(dst, name);
        // A track the project holds stays; beat files and their notes follow the editor's.
        if (!file_exists_at(target) || ext == "beats" || ext == "txt") rt::plat_copy(rt::p_join(src, name), target);
    }
}

void bkd_install_audio() { install_audio("breaker"); }

void sbd_install_audio() { install_audio("story"); }

}  // namespace editor
