// The breakout demo "Vesk Breaker" on the demo frame: five stages, title, stage select,
// game over and victory, with the breakout's sound effects, music and beat files.
#include "editor/demos/breaker.h"
#include "editor/demos/demo_frame.h"
#include "editor/demos/demos.h"

namespace editor {

namespace {

void build_scenes() {
    bkd_stage1();
    bkd_stage2();
    bkd_stage3();
    bkd_stage4();
    bkd_stage5();
    bkd_menus();
}

constexpr DemoProject kBreaker = {
    .name = "VeskBreaker",
    .title = "Vesk Breaker",
    .author = "VeskDev demo",
    .install_audio = bkd_install_audio,
    .build_scenes = build_scenes,
    .first_scene = "scenes/stage1.vscene",
    .built = "Built the Vesk Breaker demo: 5 stages, title, stage select. F5 plays from the title.",
};

}  // namespace

bool demo_breaker_open() { return demo_open_project(kBreaker); }

bool demo_breaker_build() { return demo_build_project(kBreaker); }

}  // namespace editor
