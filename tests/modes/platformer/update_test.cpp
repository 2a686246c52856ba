// The page's frame: the step cap, pause and quit, the intro, clear and oops states,
// the tempo beat, the timers and the popups.
#include <cmath>

#include "rt/rt_game_keys.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Drives story_update one frame at a time on a small page with one floor and the hero just above
// it. Tests pick the page state directly and read timers, lists and recorded platform calls
// afterwards.
class StoryFrameTest : public StoryTest {
protected:
    // One frame: the game clock advances by dt first, as the shell's update does.
    void frame(double dt, std::set<std::string> pressed = {}) {
        rt::put(rt::keys::game_t, rt::get(rt::keys::game_t) + dt);
        input.pressed = std::move(pressed);
        story_update(dt);
        // A press lasts one frame; left in place, it would count again on the next frame and, for
        // example, undo a pause.
        input.pressed.clear();
    }
    void page(std::string_view state, std::string_view options = "") {
        node("ground", 0, 1, 20, 0.5);
        node("player", 0, -0.1);
        start(options);
        // Written after start(), because entering a page sets the state to "intro".
        rt::put(k::sy_state, rt::text(state));
    }
    int bursts() const {
        int n = 0;
        // Counts only bursts whose fourth argument is 24, so bursts with other values there do not
        // disturb the total.
        for (const auto& c : calls_of("plat_pfx_burst"))
            if (c[3] == 24) n++;
        return n;
    }
};

// A frame of 0.1 s is cut to 0.033 s, and that shorter step reaches the state clock, the play
// time, the countdowns and the particle step alike.
TEST_F(StoryFrameTest, ALongFrameAdvancesThePageBy33Milliseconds) {
    page("play");
    for (rt::NumKey key : {k::sy_inv, k::sy_full, k::sy_tongue_cd, k::sy_combo_t, k::sy_shake, k::sy_squash_t})
        rt::put(key, 1);
    rt::put(k::sy_combo_note, 4);
    frame(0.1);
    EXPECT_DOUBLE_EQ(num(k::sy_state_t), 0.033);
    EXPECT_DOUBLE_EQ(num(k::sy_time), 0.033);
    for (rt::NumKey key : {k::sy_inv, k::sy_full, k::sy_tongue_cd, k::sy_combo_t, k::sy_shake, k::sy_squash_t})
        EXPECT_DOUBLE_EQ(num(key), 1 - 0.033) << key.name;
    EXPECT_EQ(num(k::sy_combo_note), 4);
    EXPECT_EQ(calls_of("plat_pfx_step"), (std::vector<std::vector<double>>{{0.033, 9, 1.2, 1000, 0.3}}));
    // The combo note survives while its timer runs, as the 4 above shows. Here 0.02 - 0.02 reaches
    // zero, and the note goes back to 0 in the same frame.
    rt::put(k::sy_combo_t, 0.02);
    frame(0.02);
    EXPECT_EQ(num(k::sy_combo_note), 0);
}

TEST_F(StoryFrameTest, PauseFreezesThePageAndQLeavesForTheMenu) {
    page("play", "menu=scenes/book.vscene");
    with_audio();
    sy_popup(0, 0, "Hi", 0);
    frame(0.02);
    // Taken before the pausing frame, since that frame must already leave the clock and camera
    // untouched.
    double cam = num(k::sy_cam_x), t = num(k::sy_state_t);
    frame(0.02, {"p"});
    EXPECT_EQ(num(k::sy_paused), 1);
    EXPECT_EQ(num(k::sy_state_t), t);
    frame(0.02);
    frame(0.02);
    EXPECT_EQ(num(k::sy_state_t), t);
    EXPECT_DOUBLE_EQ(at(k::pp_t, 0), 0.02);
    EXPECT_EQ(num(k::sy_cam_x), cam);
    frame(0.02, {"p"});  // the frame that resumes runs in full
    EXPECT_EQ(num(k::sy_paused), 0);
    EXPECT_DOUBLE_EQ(num(k::sy_state_t), t + 0.02);
    EXPECT_EQ(sound_names(), (std::vector<std::string>{"blip", "blip"}));
    // Inside an embedding host escape does not pause the page; once the flag is cleared the same
    // key does.
    rt::put(rt::keys::game_embedded, 1);
    frame(0.02, {"escape"});
    EXPECT_EQ(num(k::sy_paused), 0);
    rt::put(rt::keys::game_embedded, 0);
    frame(0.02, {"escape"});
    EXPECT_EQ(num(k::sy_paused), 1);
    // Leaving works from the paused state. The menu scene does not exist here, so the message
    // names the path that was asked for and proves that the menu option was used.
    frame(0.02, {"q"});
    EXPECT_FALSE(story_on());
    EXPECT_EQ(text_of("game_msg"), "Scene not found: scenes/book.vscene");
}

TEST_F(StoryFrameTest, IntroSkipsAfterHalfASecondAndEndsAfter2Point2) {
    page("intro");
    while (num(k::sy_state_t) < 0.3) frame(1.0 / 60);
    // At about 0.3 s the press is ignored; the one after 0.6 s is past the half second and ends
    // the intro.
    frame(1.0 / 60, {"space"});
    EXPECT_EQ(state(), "intro");
    while (num(k::sy_state_t) < 0.6) frame(1.0 / 60);
    frame(1.0 / 60, {"enter"});
    EXPECT_EQ(state(), "play");
    EXPECT_DOUBLE_EQ(num(k::sy_time), 1.0 / 60);  // the frame that leaves the intro plays
    page("intro");
    int frames = 0;
    while (state() == "intro") {
        frame(0.025);
        frames++;
    }
    // 88 frames of 0.025 s come to 2.2 s, which is not yet past the limit, so the 89th ends the
    // intro.
    EXPECT_EQ(frames, 89);  // the first frame past 2.2 s
}

TEST_F(StoryFrameTest, ClearGivesNineBurstsThenEndsThePage) {
    page("clear", "page=2;next=scenes/p3.vscene");
    rt::put(k::sy_fruits, 12);
    rt::put(k::sy_time, 65.3);
    int frames = 0;
    // The limit of 400 keeps a page that never ends from hanging the test; 360 frames make 3.6 s
    // and the 361st ends it.
    while (story_on() && frames < 400) {
        frame(0.01);
        frames++;
    }
    EXPECT_EQ(bursts(), 9);
    EXPECT_EQ(frames, 361);
    // The play time stands still during the clear state: 65.3 s still reads 1:05, where 3.6 s more
    // would read 1:08.
    EXPECT_EQ(text_of("gs_done2"), "Page cleared  -  12 fruits, 1:05");
    EXPECT_EQ(text_of("gs_next"), "scenes/p3.vscene");
    EXPECT_EQ(text_of("game_msg"), "Scene not found: scenes/cleared.vscene");
}

TEST_F(StoryFrameTest, OopsRestartsAfterTwoSecondsWithoutTheCommonSteps) {
    page("oops");
    sy_popup(0, 0, "Hi", 0);
    size_t frames = 0;
    // Each 0.05 s frame counts as 0.033 s, so the loop stops after 60 frames at 1.98 s. The next
    // frame reaches 2.013 s and ends the page before popups, camera or particles move.
    for (; num(k::sy_state_t) + 0.05 <= 2; frames++) frame(0.05);
    double cam = num(k::sy_cam_x), age = at(k::pp_t, 0);
    frame(0.05);
    EXPECT_FALSE(story_on());
    EXPECT_EQ(at(k::pp_t, 0), age);
    EXPECT_EQ(num(k::sy_cam_x), cam);
    EXPECT_EQ(calls_of("plat_pfx_step").size(), frames);
}

TEST_F(StoryFrameTest, TempoBeatsWithoutABeatFile) {
    // At 120 beats a minute a beat falls every 0.5 s. The frame from 0.49 to 0.523 sets the pulse
    // to 1 and already fades it by 5 * 0.033, leaving 0.835.
    page("intro", "bpm=120");
    rt::put(rt::keys::game_t, 0.49);
    frame(0.033);  // crosses 0.5
    EXPECT_NEAR(num(k::sy_beat), 1 - 5 * 0.033, 1e-12);
    frame(0.033);
    EXPECT_NEAR(num(k::sy_beat), 1 - 10 * 0.033, 1e-12);
    page("intro", "bpm=20");  // slower than 40: 1.5 s a beat
    rt::put(k::sy_beat, 0);
    rt::put(rt::keys::game_t, 1.0);
    frame(0.033);
    EXPECT_EQ(num(k::sy_beat), 0);
    // The tempo is held at 40 or more, so a beat falls at 60 / 40 = 1.5 s; at a true 20 the beat
    // would be 3 s long and this frame would pass without one.
    rt::put(rt::keys::game_t, 1.49);
    frame(0.033);
    EXPECT_GT(num(k::sy_beat), 0.8);
}

TEST_F(StoryFrameTest, PopupsGoOnceOlderThan1Point2) {
    page("intro");
    sy_popup(0, 0, "a", 0);
    sy_popup(0, 0, "b", 0);
    frame(0.03);
    sy_popup(0, 0, "c", 0);
    // After these frames "a" and "b" have aged 40 steps, 1.2 s, and "c" only 39, 1.17 s. Two
    // neighbours expire together, so removing one must not skip the next, and the five lists must
    // shrink in step.
    for (int i = 0; i < 39; i++) frame(0.03);
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"c"}));
    for (std::string_view list : {k::pp_x, k::pp_y, k::pp_t, k::pp_c}) EXPECT_EQ(rt::list_len(list), 1) << list;
}

}  // namespace
