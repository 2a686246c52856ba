// The Vesk Agent demo: three first-person stages, a title over stage 1, mission select,
// difficulty and result screens, and seven tracks of music.
#include "editor/demos/agent_menus.h"
#include "editor/demos/agent_music.h"
#include "editor/demos/agent_stages.h"
#include "editor/demos/demo_frame.h"
#include "editor/demos/demos.h"

namespace editor {

namespace {

void build_scenes() {
    ag_stage1();
    ag_stage2();
    ag_stage3();
    ag_menus();
}

constexpr DemoProject kAgent = {
    .name = "VeskAgent",
    .title = "Vesk Agent",
    .author = "VeskDev demo",
    .install_audio = ag_music_install,
    .build_scenes = build_scenes,
    .first_scene = "scenes/stage1.vscene",
    .built = "Built the Vesk Agent demo: 3 stages, title, mission select. F5 plays from the title.",
};

}  // namespace

bool demo_agent_open() { return demo_open_project(kAgent); }
bool demo_agent_build() { return demo_build_project(kAgent); }

}  // namespace editor
