// The play fixture's page run in-process through the game shell as a driven autoplay
// does (a step of 1/60 s a frame, the seeded rand): intro, play, clear and the switch
// to the cleared scene with its result strings.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_update.h"
#include "runtime/embedded_files.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class StoryPlayRun : public StoryTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("VESK_SOURCE");
        ASSERT_TRUE(source) << "VESK_SOURCE is unset: run through ctest";
        static bool added = false;
        if (!added) {
            std::filesystem::path from = std::filesystem::path(source) / "tests/modes/platformer/play_fixture";
            for (const auto& e : std::filesystem::recursive_directory_iterator(from)) {
                if (!e.is_regular_file()) continue;
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                std::string text = bytes.str();
                runtime::embedded_add_owned("storyplay/" + std::filesystem::relative(e.path(), from).string(),
                                            std::vector<uint8_t>(text.begin(), text.end()));
            }
            added = true;
        }
        rt::set_platform(nullptr);  // this system's own answers, as the driven run has them
        rt::put(rt::keys::proj_root, rt::text("storyplay"));
        rt::put(rt::keys::game_autoplay, 1);
        reseed();  // a driven run starts rand from its seed
        ASSERT_TRUE(rt::game_goto("scenes/page1.vscene"));
    }
    void frame() {
        rt::put(rt::keys::game_t, rt::get(rt::keys::game_t) + 1.0 / 60);
        rt::game_update(1.0 / 60);
    }
};

TEST_F(StoryPlayRun, AutoplayClearsThePageAndHandsOnItsResults) {
    EXPECT_EQ(state(), "intro");
    int intro = 0, play = 0, clear = 0;
    for (int i = 0; i < 1200 && story_on(); i++) {
        std::string s = state();
        intro += s == "intro";
        play += s == "play";
        clear += s == "clear";
        EXPECT_NE(s, "oops");
        frame();
    }
    EXPECT_FALSE(story_on());
    EXPECT_EQ(intro, 133);  // the first frame past 2.2 s plays already
    EXPECT_EQ(clear, 217);  // the first frame past 3.6 s ends the page
    EXPECT_GT(play, 60);
    EXPECT_EQ(text_of("game_scene"), "scenes/cleared.vscene");
    EXPECT_GE(rt::to_number(rt::get_value("gs_fruits", rt::text(""))), 14);
    EXPECT_EQ(text_of("gs_time"), sy_time_text(num(k::sy_time)));
    EXPECT_EQ(text_of("gs_pagename"), "Meadow Morning");
    EXPECT_EQ(text_of("gs_next"), "scenes/pages.vscene");
    EXPECT_EQ(text_of("gs_done1"), "Page cleared  -  " + text_of("gs_fruits") + " fruits, " + text_of("gs_time"));
    EXPECT_FALSE(text_of("gs_hearts").empty());
    EXPECT_LT(nums(k::en_on)[0], 0.5);  // the walker met the hero on the way
}

}  // namespace
