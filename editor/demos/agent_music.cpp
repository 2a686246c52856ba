/*
 * Installs the demo's music in the open project and maps tracks and menu titles to paths. The
 * names in ag_music_files have to match the .wav files on disk as well as the names used by
 * ag_menu_music and the stage builder. A scene holds only the path, so the file must have been
 * installed for it to resolve.
 */
#include "editor/demos/agent_music.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"

using rt::text;

namespace editor {

std::vector<std::string_view> ag_music_files() {
    return {"spy_running_theme",  "the_quiet_spy",  "covert_action",       "sneaking_into_the_robot_factory",
            "infiltration",       "dodging_lights", "hacking_the_computer"};
}

void ag_music_install() {
    std::string src = rt::p_join(get_text(keys::app_root, "."), "assets/music/agent");
    std::string dst = rt::p_join(proj_root(), "assets/music");
    // The parent folder is made first, since the music folder goes inside it.
    rt::plat_mkdir(text(rt::p_join(proj_root(), "assets")));
    rt::plat_mkdir(text(dst));
    for (std::string_view name : ag_music_files()) {
        std::string f = std::string(name) + ".wav";
        bool have = file_exists_at(rt::p_join(src, f)), had = file_exists_at(rt::p_join(dst, f));
        // A track already in the project is left alone, even if its content differs, and one the
        // editor lacks is skipped without an error.
        if (have && !had) rt::plat_copy(text(rt::p_join(src, f)), text(rt::p_join(dst, f)));
    }
    // The credits travel with whatever tracks the project holds, so they are always renewed.
    std::string credits = rt::p_join(src, "CREDITS.txt");
    if (file_exists_at(credits)) rt::plat_copy(text(credits), text(rt::p_join(dst, "CREDITS.txt")));
}

std::string ag_music(std::string_view track) { return "assets/music/" + std::string(track) + ".wav"; }

std::string ag_menu_music(std::string_view title) {
    if (title == "Title") return ag_music("spy_running_theme");
    if (title == "Mission complete") return ag_music("dodging_lights");
    if (title == "Mission failed") return ag_music("hacking_the_computer");
    return ag_music("the_quiet_spy");
}

}  // namespace editor
