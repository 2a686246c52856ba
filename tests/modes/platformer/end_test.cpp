// The page camera (follow, lead, fly-in, shake) and the page end (results, next page,
// the switch to the cleared scene with the back-stack rule).
#include <cmath>

#include "rt/rt_cam_keys.h"
#include "rt/rt_game_keys.h"
#include "runtime/embedded_files.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Steps the page camera and ends pages by hand, with the state that would normally build up during
// play written straight into the runtime keys. SetUp registers a small cleared scene and points
// the project root at it, so sy_page_done has a scene to switch to, then starts a page with
// play(). sy_camera reads the hero and follow point and writes the cam_ keys. sy_page_done writes
// the gs_ results, turns the mode off and updates the back-stack.
void add_file(std::string_view path, std::string_view content) {
    // The bytes are copied into a vector, so content need not outlive the call.
    runtime::embedded_add_owned(path, std::vector<uint8_t>(content.begin(), content.end()));
}

class StoryEndTest : public StoryTest {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the flag is static, so the scene is registered once per
        // process.
        static bool added = false;
        if (!added) {
            add_file("storyend/scenes/cleared.vscene", "veskdev-scene|v=1\nscene|name=Cleared|kind=2d|nextid=1\n");
            added = true;
        }
        // The root is the first part of the registered path, so "scenes/cleared.vscene" can be
        // found under it.
        rt::put(rt::keys::proj_root, rt::text("storyend"));
        play();
    }
    std::vector<std::string> stack() const { return list_texts(rt::keys::game_stack); }
};

TEST_F(StoryEndTest, CameraEasesTowardALeadAboveTheHero) {
    // The target is px + 2.4 * face and py - 1.4. A step covers 3.5 * dt of the way in x and 2.5 *
    // dt in y, so the second row reaches 10 - 2.4 = 7.6 but gets just 2.5 / 3.5 of the way to
    // -1.4, which is -1.
    struct Case {
        double px, py, face, cam_x, cam_y, dt, want_x, want_y;
    } cases[] = {
        {10, 0, 1, 0, 0, 0, 0, 0},             // dt 0: nothing moves
        {10, 0, -1, 0, 0, 1 / 3.5, 7.6, -1},   // x snaps, facing left leads left
        {10, 5, 1, 12.4, 0, 0.4, 12.4, 2},     // y snaps; never below 2
        {10, 0, 1, 12.4, 0, 0.1, 12.4, -0.35},  // a quarter of the way up to -1.4
    };
    for (const Case& c : cases) {
        rt::put(k::sy_px, c.px);
        rt::put(k::sy_py, c.py);
        rt::put(k::sy_face, c.face);
        rt::put(k::sy_cam_x, c.cam_x);
        rt::put(k::sy_cam_y, c.cam_y);
        sy_camera(c.dt);
        EXPECT_NEAR(num(k::sy_cam_x), c.want_x, 1e-12) << c.dt;
        EXPECT_NEAR(num(k::sy_cam_y), c.want_y, 1e-12) << c.dt;
    }
}

TEST_F(StoryEndTest, IntroFliesInAndShakeDrawsTwiceEveryFrame) {
    struct Case {
        std::string_view state;
        double t, pitch, distance;
    } cases[] = {{"intro", 0, 0.22, 15.5}, {"intro", 1.1, 0.17, 13.5}, {"intro", 2.2, 0.12, 11.5}, {"play", 0, 0.12, 11.5}};
    for (const Case& c : cases) {
        rt::put(k::sy_state, rt::text(c.state));
        rt::put(k::sy_state_t, c.t);
        // The follow point starts on its target (0.6 + 2.4 = 3 and 0.4 - 1.4 = -1), so the step
        // moves nothing but the fly-in.
        rt::put(k::sy_cam_x, 3);
        rt::put(k::sy_cam_y, -1);
        rt::put(k::sy_px, 3 - 2.4);
        rt::put(k::sy_py, 0.4);
        reseed();
        sy_camera(0.02);
        EXPECT_NEAR(num(rt::keys::cam_pitch), c.pitch, 1e-12) << c.t;
        EXPECT_NEAR(num(rt::keys::cam_z), -c.distance * std::cos(c.pitch), 1e-9) << c.t;
        EXPECT_NEAR(num(rt::keys::cam_x), 3, 1e-12) << c.t;  // no shake: the follow point itself
        EXPECT_EQ(num(rt::keys::cam_zd), 1);
        double next = rt::rand01();
        reseed();
        rt::rand01();
        rt::rand01();
        EXPECT_EQ(rt::rand01(), next);  // two draws, also without shake
    }
    rt::put(k::sy_shake, 0.3);
    reseed();
    // These are the two draws sy_camera will make after the same reseed; each shifts the view by
    // at most half the shake, 0.15 here.
    double a = rt::rand01(), b = rt::rand01();
    reseed();
    rt::put(k::sy_state, rt::text("play"));
    double x = num(k::sy_cam_x), y = num(k::sy_cam_y);
    sy_camera(0);
    EXPECT_NEAR(num(rt::keys::cam_x), x + (a - 0.5) * 0.3, 1e-12);
    EXPECT_NEAR(num(rt::keys::cam_y), y + (b - 0.5) * 0.3 - 11.5 * std::sin(0.12), 1e-9);
}

TEST_F(StoryEndTest, PlayTimesAndRatings) {
    struct Time {
        double s;
        // Seconds are cut, not rounded, and minutes run past 60: 3725 s is 62 * 60 + 5.
        std::string_view text;
    } times[] = {{0, "0:00"}, {59.9, "0:59"}, {65.3, "1:05"}, {600, "10:00"}, {3725, "62:05"}};
    for (const Time& t : times) EXPECT_EQ(sy_time_text(t.s), t.text) << t.s;
    struct Rating {
        double petals;
        std::string_view stars;
    } ratings[] = {{-1, "*"}, {0, "*"}, {2, "*"}, {3, "**"}, {5, "**"}, {6, "***"}, {8, "***"}};
    for (const Rating& r : ratings) {
        // Ending a page turns the mode off, so each rating needs a new page.
        play();
        rt::put(k::sy_petals, r.petals);
        sy_page_done();
        EXPECT_EQ(text_of("gs_hearts"), r.stars) << r.petals;
    }
}

TEST_F(StoryEndTest, PageDoneWritesResultsAndSwitchesWithThePushRule) {
    // The key is trimmed and %3D becomes "=", but the value keeps its trailing blank.
    play("page=3;title=Sunny Hill; next =scenes/a%3Db.vscene ");
    rt::put(k::sy_fruits, 12);
    rt::put(k::sy_melons, 2);
    rt::put(k::sy_time, 65);
    rt::put(rt::keys::game_scene, rt::text("scenes/page3.vscene"));
    sy_page_done();
    EXPECT_EQ(text_of("gs_done3"), "Page cleared  -  12 fruits, 1:05");
    EXPECT_EQ(text_of("gs_fruits"), "12");
    EXPECT_EQ(text_of("gs_melons"), "2");
    EXPECT_EQ(text_of("gs_time"), "1:05");
    EXPECT_EQ(text_of("gs_pagename"), "Sunny Hill");
    EXPECT_EQ(text_of("gs_next"), "scenes/a=b.vscene ");
    EXPECT_FALSE(story_on());
    EXPECT_EQ(text_of("game_scene"), "scenes/cleared.vscene");
    EXPECT_EQ(stack(), (std::vector<std::string>{"scenes/page3.vscene"}));
    // Leaving the cleared scene itself pushes nothing; "next" alone gives "".
    rt::sc_set("ex", rt::text("next"));
    sy_page_done();
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_EQ(text_of("gs_next"), "");
    // No play() comes between, so "next" is read when the page ends; an empty ex gives the default
    // page list.
    rt::sc_set("ex", rt::text(""));
    rt::list_clear(rt::keys::game_stack);
    // The stack is full at 16, so the push drops the oldest entry, s0.
    for (int i = 0; i < 16; i++) rt::list_push(rt::keys::game_stack, rt::text("s" + std::to_string(i)));
    rt::put(rt::keys::game_scene, rt::text("scenes/page4.vscene"));
    sy_page_done();
    EXPECT_EQ(text_of("gs_next"), "scenes/pages.vscene");
    ASSERT_EQ(stack().size(), 16u);
    EXPECT_EQ(stack().front(), "s1");
    EXPECT_EQ(stack().back(), "scenes/page4.vscene");
}

}  // namespace
