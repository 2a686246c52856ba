// Objectives: entries kept by difficulty, their texts and conditions, the announcement
// and the exit question; and the mission end's result strings.
#include "modes/shooter/rt_guard.h"
#include "rt/rt_scene.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;
using Texts = std::vector<std::string>;

// Follows objectives from the scene's obj option to the end of the mission. fps_obj_load turns the
// option into the list fp_obj with a flag for each entry in fp_objdone, fps_objectives_tick sets
// and announces flags whose condition has come true, and fps_try_exit lets the player leave once
// the flags allow it. The result tests call fps_complete and fps_fail directly and read the gs_
// strings they write. Kills, items and guard states are written straight into the store.
TEST_F(FpsTest, ObjectivesKeptByDifficulty) {
    const struct {
        const char* obj;
        double diff;
        Texts kept;
    } cases[] = {
        {"consoles_2,kill_5,exit", 0, {"consoles_2", "exit"}},
        {"consoles_2,kill_5,exit", 1, {"consoles_2", "kill_5", "exit"}},
        {" kill_all , ,item_disk,  exit ", 0, {"kill_all", "exit"}},
        {" kill_all , ,item_disk,  exit ", 2, {"kill_all", "item_disk", "exit"}},
        {",kill_5,exit", 0, {"exit"}},
        {"", 2, {}},
    };
    // Place in the list decides: difficulty 0 keeps the first place, 1 the first two, 2 the first
    // three, and exit stays regardless. Blank entries are dropped but still use up a place, so in
    // ",kill_5,exit" kill_5 is second and goes at difficulty 0.
    for (const auto& c : cases) {
        rt::sc_set("ex", rt::text(std::string("obj=") + c.obj));
        rt::put(keys::gv_difficulty, c.diff);
        fps_obj_load();
        EXPECT_EQ(texts("fp_obj"), c.kept) << c.obj << " at " << c.diff;
        EXPECT_EQ(rt::list_len("fp_objdone"), static_cast<double>(c.kept.size()));
    }
    // With no obj option at all the list falls back to exit alone, unlike an empty one, which
    // gives no entries. The exit does not wait for itself, so the player may leave at once.
    rt::sc_set("ex", rt::text("mode=fps"));
    fps_obj_load();
    EXPECT_EQ(texts("fp_obj"), Texts{"exit"});
    EXPECT_TRUE(fps_ready_to_exit());
}

TEST_F(FpsTest, ObjectiveTextsAndConditions) {
    rt::put("fp_kills", 7);
    rt::put("fp_cons", 1);
    rt::list_push("fp_items", rt::text("disk"));
    const struct {
        const char* entry;
        const char* text;
        bool done;
    } cases[] = {
        {"kill_5", "Eliminate 5 hostiles (5/5)", true},
        {"kill_9", "Eliminate 9 hostiles (7/9)", false},
        {"consoles_2", "Destroy the alarm consoles (1/2)", false},
        {"consoles", "Destroy the alarm consoles (0/)", true},
        {"kill_all", "Eliminate all hostiles (0 left)", true},
        {"item_keycard", "Obtain the security keycard", false},
        {"item_top_disk", "Recover the data disk", true},
        {"item_plans", "Photograph the plans", false},
        {"item_red_key", "Collect the key", false},
        {"exit", "Reach the extraction point", false},
        {"dance", "dance", false},
    };
    // The count shown is capped at the target, so 7 kills read 5/5. "consoles" without a number
    // has a target of 0 and is met straight away. Items go by the part after the last underscore,
    // so item_top_disk is met by "disk". An unknown entry is shown as written and is not met.
    for (const auto& c : cases) {
        EXPECT_EQ(fps_obj_text(rt::text(c.entry)), c.text) << c.entry;
        EXPECT_EQ(fps_obj_done(rt::text(c.entry)), c.done) << c.entry;
    }
}

TEST_F(FpsTest, TickAnnouncesOnceAndGatesTheExit) {
    rt::sc_set("ex", rt::text("obj=item_keycard,kill_all,exit"));
    rt::put(keys::gv_difficulty, 1);
    // Without a living guard kill_all would already be met, so one is placed and registered before
    // the objectives load.
    guard(0, 0);
    gd_reset();
    fps_obj_load();
    EXPECT_FALSE(fps_ready_to_exit());
    rt::list_push("fp_items", rt::text("keycard"));
    fps_objectives_tick();
    EXPECT_EQ(str("fp_msg"), "Objective complete: Obtain the security keycard");
    EXPECT_EQ(n("fp_msg_t"), 3.5);
    EXPECT_EQ(nums("fp_objdone"), (std::vector<double>{1, 0, 0}));
    // Blanked so that a repeated announcement from the second tick would show up.
    rt::put("fp_msg", rt::text(""));
    fps_objectives_tick();
    EXPECT_EQ(str("fp_msg"), "");
    // State 2 takes the guard out of the count of hostiles left.
    gset(0, "st", 2);
    fps_objectives_tick();
    EXPECT_EQ(str("fp_msg"), "Objective complete: Eliminate all hostiles (0 left)");
    // True although the flag of exit itself is still 0.
    EXPECT_TRUE(fps_ready_to_exit());
}

TEST_F(FpsTest, CompleteWritesTheResults) {
    const struct {
        double t, hits, shots;
        const char* time;
        const char* acc;
    } cases[] = {
        {125.7, 3, 4, "2:05", "75%"}, {59.99, 2, 3, "0:59", "67%"}, {3600, 0, 0, "60:00", "0%"},
        {9.4, 1, 8, "0:09", "13%"},
    };
    for (const auto& c : cases) {
        // Set again for each case because fps_complete switches the mode off.
        rt::put("fps_on", 1);
        rt::put("fp_start", 100);
        rt::put(rt::keys::game_t.name, 100 + c.t);
        rt::put("fp_hits", c.hits);
        rt::put("fp_shots", c.shots);
        fps_complete();
        EXPECT_EQ(str("gs_time"), c.time) << c.t;
        // Accuracy is rounded, with halves going up: 1 of 8 is 12.5 and shows 13%. No shots at all
        // shows 0%.
        EXPECT_EQ(str("gs_acc"), c.acc) << c.t;
        EXPECT_FALSE(fps_on());
    }
    // No stage option: stage "1"; difficulty from the game variable.
    rt::put(keys::gv_difficulty, 2);
    rt::put("fp_kills", 2);
    rt::put("fp_heads", 1);
    rt::sc_set("name", rt::text("Dam"));
    fps_complete();
    // The time still comes from the last case above, 9.4 seconds cut to 0:09.
    EXPECT_EQ(str("gs_done1"), "COMPLETED  Elite Agent  0:09");
    EXPECT_EQ(str("gs_kills"), "2");
    EXPECT_EQ(str("gs_heads"), "1");
    EXPECT_EQ(str("gs_diff"), "Elite Agent");
    EXPECT_EQ(str("gs_stagename"), "Dam");
    // The message shows that the switch to the result scene was attempted; this test loads no
    // project that has one.
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/complete.vscene");

    rt::sc_set("ex", rt::text("stage=2"));
    fps_complete();
    EXPECT_EQ(str("gs_done2"), "COMPLETED  Elite Agent  0:09");

    rt::put("fps_on", 1);
    fps_fail(rt::text("Mission aborted"));
    EXPECT_EQ(str("gs_fail"), "Mission aborted");
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/failed.vscene");
}

TEST_F(FpsTest, ExitAttempt) {
    rt::sc_set("ex", rt::text("obj=kill_5,exit"));
    rt::put(keys::gv_difficulty, 1);
    fps_obj_load();
    rt::put("fps_on", 1);
    fps_try_exit();
    EXPECT_EQ(str("fp_msg"), "Objectives incomplete");
    EXPECT_TRUE(fps_on());
    // Only the flag is set, with no kills made, so the exit goes by fp_objdone and does not count
    // again.
    rt::list_set("fp_objdone", 0, rt::num(1));
    // With the objectives now met, being dead is the one thing left to hold the player back.
    rt::put("fp_dead", 1);
    fps_try_exit();
    EXPECT_TRUE(fps_on());
    rt::put("fp_dead", 0);
    fps_try_exit();
    EXPECT_FALSE(fps_on());
}

}  // namespace
