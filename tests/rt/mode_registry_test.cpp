// The mode registry as the shell uses it: a recording row sees its calls in the shell's
// order, and an empty row switches its flag and changes nothing else.
#include <string>
#include <vector>

#include "rt/rt_draw.h"
#include "rt/rt_game.h"
#include "rt/rt_game_render.h"
#include "rt/rt_game_update.h"
#include "rt/rt_mode.h"
#include "runtime/state_store.h"
#include "tests/rt/play_fixture.h"

namespace {

using namespace rt;
using Log = std::vector<std::string>;

// Builds on the running-game fixture, whose log mixes mode calls with script hook calls, so
// expectations on a single mode filter the log first.
class ModeRegistry : public PlayTest {
protected:
    // The lines of one mode, in order.
    static Log of(std::string_view mode) {
        // The underscore is part of the prefix, so "brick" picks "brick_enter" and "brick_hud 0 0
        // 800 600" but not a "hook" line.
        Log out;
        for (const std::string& line : log())
            if (line.starts_with(std::string(mode) + "_")) out.push_back(line);
        return out;
    }
    static void start_scene(std::string_view mode) {
        // The option has to be in the scene before the enter call, which picks the mode from it;
        // an empty name starts none.
        sc_ex_set("mode", text(mode));
        game_scene_enter();
    }
};

TEST_F(ModeRegistry, RecordingRowSeesEnterUpdatesHudAndLeaveInOrder) {
    start_scene("brick");
    // Each of the four rows is told something at a start: the chosen one enters in its turn and
    // the other three leave.
    EXPECT_EQ(log(), (Log{"fps_leave", "brick_enter", "orva_leave", "story_leave"}));
    for (int frame = 0; frame < 3; frame++) {
        game_update(0.25);
        game_render(0, 0, 800, 600);
    }
    start_scene("");
    EXPECT_EQ(of("brick"), (Log{"brick_enter", "brick_update 0.25", "brick_hud 0 0 800 600", "brick_update 0.25",
                                "brick_hud 0 0 800 600", "brick_update 0.25", "brick_hud 0 0 800 600",
                                "brick_leave"}));
    // The other rows heard only their leave at both starts.
    EXPECT_EQ(of("fps"), (Log{"fps_leave", "fps_leave"}));
    EXPECT_EQ(of("story"), (Log{"story_leave", "story_leave"}));
    EXPECT_FALSE(any_mode_on());
}

TEST_F(ModeRegistry, OnlyTheFirstModeOnUpdatesAndEveryModeOnDrawsItsHud) {
    // Setting the flags directly skips mode_enter, which is how several modes can be on at once
    // here.
    for (Mode m : kModes) put(mode_flag(m), 1);
    log().clear();
    game_update(0.5);
    game_render(0, 0, 640, 480);
    Log hooks;
    for (const std::string& line : log())
        if (!line.starts_with("hook")) hooks.push_back(line);
    // Updating and drawing go by different orders: with all flags on, brick alone updates, yet the
    // fps HUD is drawn before the brick one.
    EXPECT_EQ(hooks, (Log{"brick_update 0.5", "fps_view_model", "fps_hud 0 0 640 480", "brick_hud 0 0 640 480",
                          "orva_hud 0 0 640 480", "story_hud 0 0 640 480"}));
}

TEST_F(ModeRegistry, NativePassCallsTheRowsInItsOrder) {
    plat.draw_natively();
    // With this flag at 0 the list below has no fps_world_native, while the other rows are called
    // with their flags unset.
    put(mode_flag(Mode::fps), 0);
    draw_scene_game(0);
    EXPECT_EQ(log(), (Log{"brick_lights", "story_lights", "orva_world_native", "brick_world_native",
                          "story_world_native", "brick_backdrop"}));
    // The shooter's world waits for its flag; the others test their own.
    log().clear();
    put(mode_flag(Mode::fps), 1);
    draw_scene_game(0);
    EXPECT_EQ(log(), (Log{"brick_lights", "story_lights", "orva_world_native", "fps_world_native",
                          "brick_world_native", "story_world_native", "brick_backdrop"}));
}

// Every call of the shell on rows left empty: only the flag key moves.
TEST_F(ModeRegistry, EmptyRowSwitchesItsFlagAndChangesNothingElse) {
    // Indexed by the enumerator's value, so the modes must number from 0 without gaps.
    ModeHooks saved[std::size(kModes)];
    for (Mode m : kModes) {
        saved[static_cast<size_t>(m)] = mode_row(m);
        mode_register(m, {});
    }
    plat.draw_natively();
    for (Mode m : kModes) {
        SCOPED_TRACE(std::string(mode_name(m)));
        mode_enter(m);
        EXPECT_TRUE(mode_on(m));
        // Counted after entering, because the flag's own key may be created by that first call.
        size_t keys = runtime::state_store().size();
        raster.calls.clear();
        plat.calls.clear();
        mode_update(m, 0.1);
        mode_objectives_tick(m);
        EXPECT_FALSE(mode_ready_to_exit(m));
        mode_message(m, text("hello"));
        mode_view_model(m);
        mode_hud(m, 0, 0, 800, 600);
        mode_lights(m);
        mode_world_native(m);
        mode_backdrop(m);
        EXPECT_TRUE(mode_on(m));
        EXPECT_TRUE(raster.calls.empty());
        EXPECT_TRUE(plat.calls.empty());
        EXPECT_EQ(runtime::state_store().size(), keys);
        // Complete, fail and leave each switch the flag off, so each needs an enter of its own
        // before it.
        mode_complete(m);
        EXPECT_FALSE(mode_on(m));
        mode_enter(m);
        mode_fail(m, text("down"));
        EXPECT_FALSE(mode_on(m));
        mode_enter(m);
        mode_leave(m);
        EXPECT_FALSE(mode_on(m));
        // The count is unchanged even with the mode off: the flag key stays in the store and only
        // its value changes.
        EXPECT_EQ(runtime::state_store().size(), keys);
    }
    EXPECT_TRUE(log().empty());
    // Puts the recording rows back, since the loop at the top replaced them in the registry.
    for (Mode m : kModes) mode_register(m, saved[static_cast<size_t>(m)]);
}

}  // namespace
