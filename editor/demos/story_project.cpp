// The platformer demo "Pobi's Picture Book" on the demo frame: four pages, title, page
// select and page cleared, with the platformer's sound effects and music.
#include "editor/demos/demo_frame.h"
#include "editor/demos/demos.h"
#include "editor/demos/story.h"

namespace editor {

namespace {

void build_scenes() {
    sbd_page1();
    sbd_page2();
    sbd_page3();
    sbd_page4();
    sbd_menus();
}

constexpr DemoProject kStory = {
    .name = "PobiStory",
    .title = "Pobi's Picture Book",
    .author = "VeskDev demo",
    .install_audio = sbd_install_audio,
    .build_scenes = build_scenes,
    .first_scene = "scenes/page1.vscene",
    .built = "Built Pobi's Picture Book: 4 pages, title, page select. F5 plays from the title.",
};

}  // namespace

bool demo_story_open() { return demo_open_project(kStory); }

bool demo_story_build() { return demo_build_project(kStory); }

}  // namespace editor
