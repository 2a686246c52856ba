#pragma once
// The frame every demo project shares. The open command opens the demo when its
// project file is on disk and builds it otherwise (a folder without the file is built
// over); the rebuild always builds. A build creates the project under the editor's
// "projects" folder, drops the starter scene, copies the demo's audio, builds and saves
// every scene, writes the project file and the generated sources, opens the first
// playable scene and reports. Only the creation of the project folder is tested.
#include <string>
#include <string_view>

namespace editor {

struct DemoProject {
    std::string_view name;           // the folder under "projects" and proj_name
    std::string_view title, author;  // proj_title and proj_author
    // Copies the demo's sound and music into the open project; null for none.
    void (*install_audio)();
    // Builds every scene in the scene store and saves each under proj_root.
    void (*build_scenes)();
    std::string_view first_scene;  // opened after the build, relative to the project
    std::string_view built;        // the status line a build ends with
    // Looked at before anything is created, by the open (after the project file) and
    // the rebuild; false stops there with its own status. Null passes.
    bool (*ready)() = nullptr;
    // Whether the open makes the "projects" folder before it builds.
    bool open_makes_projects = true;
};

// Every demo starts at its title scene.
inline constexpr std::string_view kDemoStart = "scenes/title.vscene";

// app_root (default ".") joined with "projects/" and the demo's name.
std::string demo_dir(const DemoProject& demo);
// The project when its file exists, else a build; false when nothing was opened or built.
bool demo_open_project(const DemoProject& demo);
// A build over whatever the folder holds; false when the project folder cannot be created.
bool demo_build_project(const DemoProject& demo);

}  // namespace editor
