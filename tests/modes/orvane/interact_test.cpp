// Name tags, dialogs, portal questions and warps, letter pickups and the warp target.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class OrvaInteract : public OrvaTest {
protected:
    void ball(double x, double y, double z) {
        rt::put(k::ov_bx, x);
        rt::put(k::ov_by, y);
        rt::put(k::ov_bz, z);
    }
    void character(double x, double z) {
        push(k::sn_x, {x});
        push(k::sn_y, {0});
        push(k::sn_z, {z});
        push(k::sn_dlg, {len(k::sn_dlg)});
        rt::list_push(k::sn_name, rt::text("n"));
    }
    // A voice of -1 means that the portal has no hum playing.
    void portal(double x, double z) {
        push(k::sp_x, {x});
        push(k::sp_y, {0});
        push(k::sp_z, {z});
        push(k::sp_v, {-1});
    }
    // The lists of a letter must stay equally long, because a pickup removes the same index from
    // each of them.
    void letter(double x, double y, double z) {
        for (std::string_view l : {k::sl_f, k::sl_ph}) push(l, {0});
        push(k::sl_x, {x});
        push(k::sl_y, {y});
        push(k::sl_z, {z});
        rt::list_push(k::sl_ch, rt::text("q"));
    }
    // One frame with Space pressed (and held) or only held, or released.
    void frame(bool press, bool hold) {
        input.pressed.clear();
        input.held.clear();
        if (press) input.pressed.insert("space");
        if (hold || press) input.held.insert("space");
        ov_interact(0.016);
    }
    void dialogs(std::initializer_list<std::string_view> lines) {
        rt::Value l = rt::list_new();
        for (std::string_view s : lines) l = rt::list_append(l, rt::text(s));
        rt::put(k::ov_dialogs, l);
    }
};

// Character 1 wins at distance 4 although character 0 is nearer at 3, so list order decides and
// not distance. A "|" in the dialog becomes a line break. Holding Space keeps the talk open, and
// releasing it ends the talk and empties the text.
TEST_F(OrvaInteract, TheLaterCharacterInRangeWins) {
    dialogs({"first", "second|line"});
    character(3, 0);
    character(0, 4);
    frame(true, true);
    EXPECT_EQ(n(k::ov_tag_i), 1);
    EXPECT_EQ(s(k::ov_dlg), "second\nline");
    EXPECT_EQ(n(k::ov_talking), 1);
    frame(false, true);
    EXPECT_EQ(n(k::ov_talking), 1);
    frame(false, false);
    EXPECT_EQ(n(k::ov_talking), 0);
    EXPECT_EQ(s(k::ov_dlg), "");
}

// The sound follows a change of tag, not the frame: three frames at one character play it once.
// Moving within reach of the second character plays it again, and leaving both resets the tag to
// -1.
TEST_F(OrvaInteract, TheTagSoundPlaysOnceAndAgainForAnother) {
    plat.audio = true;
    rt::put("ov_sfx_hover", 3.0);
    character(3, 0);
    character(20, 0);
    for (int i = 0; i < 3; i++) frame(false, false);
    EXPECT_EQ(plat.count("plat_sample_play_pitch"), 1u);
    ball(20, 0, 1);
    frame(false, false);
    EXPECT_EQ(n(k::ov_tag_i), 1);
    EXPECT_EQ(plat.of("plat_sample_play_pitch"), (std::vector<std::string>{"3 0.7 1", "3 0.7 1"}));
    ball(100, 0, 0);
    frame(false, false);
    EXPECT_EQ(n(k::ov_tag_i), -1);
}

// The question is asked at distance 4, but the answer depends on where the ball is when Space is
// released. At 7 the warp starts with its timer at 0; at 9 the question just closes. The value
// -12345 is what an unset number reads as.
TEST_F(OrvaInteract, APortalQuestionIsAnsweredByReleasingSpace) {
    options("warps=scenes/a.vscene");
    struct Case {
        double release_at;
        bool warps;
    };
    for (Case c : {Case{7, true}, Case{9, false}}) {
        runtime::state_store().clear();
        options("warps=scenes/a.vscene");
        portal(0, 0);
        ball(0, 0, 4);
        frame(true, true);
        EXPECT_EQ(s(k::ov_dlg), "出发吧！");
        EXPECT_EQ(n(k::ov_portal_ask), 1);
        ball(0, 0, c.release_at);
        frame(false, false);
        EXPECT_EQ(n(k::ov_portal_ask), 0);
        EXPECT_EQ(n(k::ov_warp_t), c.warps ? 0 : -12345) << c.release_at;
        EXPECT_EQ(s(k::ov_warp_to), c.warps ? "scenes/a.vscene" : "<unset>");
    }
}

// Both portals are in range, yet the timer and the target stay as they were. Restarting the timer
// would make the fade jump back.
TEST_F(OrvaInteract, NoNewWarpWhileOneRuns) {
    portal(0, 0);
    portal(1, 0);
    rt::put(k::ov_warp_t, 0.2);
    frame(true, true);
    frame(false, false);
    EXPECT_EQ(n(k::ov_warp_t), 0.2);
    EXPECT_EQ(s(k::ov_warp_to), "<unset>");
}

// Talking is still set to 1 although there is no text to show.
TEST_F(OrvaInteract, AnEmptyQuestionListAsksNothing) {
    rt::put(k::ov_portal_lines, rt::list_new());
    portal(0, 0);
    frame(true, true);
    EXPECT_EQ(s(k::ov_dlg), "");
    EXPECT_EQ(n(k::ov_talking), 1);
}

// The letter is 2 away on the ground, inside the limit of 3, so height alone decides here. The
// limit of 12 applies both above and below the ball.
TEST_F(OrvaInteract, LettersArePickedWithinThreeAndTwelve) {
    struct Case {
        double dy;
        bool picked;
    };
    for (Case c : {Case{11, true}, Case{-11.5, true}, Case{13, false}, Case{-13, false}}) {
        runtime::state_store().clear();
        letter(2, c.dy, 0);
        frame(false, false);
        EXPECT_EQ(len(k::sl_x), c.picked ? 0 : 1) << c.dy;
        EXPECT_EQ(n(k::ov_score), c.picked ? 1 : -12345) << c.dy;
    }
}

// The letters in reach are at indexes 2 and 5. Taking 5 first leaves index 2 valid; the other way
// round, the later letter would slide to index 4 and the wrong one could be removed.
TEST_F(OrvaInteract, TwoLettersInOneFrame) {
    for (double x : {50, 60, 1, 70, 80, 2}) letter(x, 0, 0);
    rt::put(k::ov_score, 3);
    frame(false, false);
    EXPECT_EQ(n(k::ov_score), 5);
    EXPECT_EQ(s(k::sl_x), "[50, 60, 70, 80]");
    EXPECT_EQ(len(k::sl_ch), 4);
    EXPECT_EQ(plat.count("plat_pfx_burst"), 2u);  // index 5 first, in its strobe colour
    EXPECT_EQ(plat.of("plat_pfx_burst")[0], "2 -2 0 30 14 0.9 1.4 0 4849794 16777215 0 0.3 0 -4 0");
}

// Without a warps option the hub is the target. The running scene is left out of the choice, which
// 50 draws check because the pick is random.
TEST_F(OrvaInteract, WarpTargetsAvoidTheRunningScene) {
    EXPECT_EQ(rt::display(ov_random_level()), "scenes/hub.vscene");
    options("warps=scenes/own.vscene,scenes/other.vscene");
    rt::sc_set("path", rt::text("ovfix/x/scenes/own.vscene"));
    int other = 0;
    for (int i = 0; i < 50; i++) other += rt::display(ov_random_level()) == "scenes/other.vscene";
    EXPECT_EQ(other, 50);
    // When the running scene is the only entry it is used after all, so a warp still has a target.
    options("warps=scenes/own.vscene");
    EXPECT_EQ(rt::display(ov_random_level()), "scenes/own.vscene");
    options("warps=scenes/own.vscene, b.vscene");
    EXPECT_EQ(rt::display(ov_random_level()), " b.vscene");  // not trimmed
}

// The portal is in range at 4.9 from the origin, and out of range at 5.1 once the ball stands at x
// = 10.
TEST_F(OrvaInteract, TalkableNearCharactersAndPortals) {
    EXPECT_FALSE(ov_near_talkable());
    portal(4.9, 0);
    EXPECT_TRUE(ov_near_talkable());
    ball(5, 0, 0);
    EXPECT_TRUE(ov_near_talkable());
    ball(10, 0, 0);
    EXPECT_FALSE(ov_near_talkable());
}

}  // namespace
