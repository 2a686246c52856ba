/*
 * Checks trigger boxes and the camera rules by placing nodes, running a single step by hand and
 * comparing the state after it. For triggers, game_triggers compares the player's position with
 * each box, and a per-id key remembers whether the player was inside at the last pass; entering is
 * the change from outside to inside. For the camera, game_camera_update picks a rule from the
 * first visible camera node or, without one, follows the player. No clock runs here, so times are
 * written into the state before the step that reads them.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "rt/rt_cam.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_trigger.h"
#include "runtime/embedded_files.h"
#include "tests/rt/play_fixture.h"

using namespace runtime;

namespace {

using namespace rt;

const double pi = std::numbers::pi;

// Rows are held as doubles, while the hook log writes them as whole numbers; without the cast to
// int the text would read "1.000000".
std::string row_text(double r) { return std::to_string(int(r)); }

class Triggers : public PlayTest {
protected:
    // Created as a member, so the player exists before the test body runs and takes the first row.
    // A test that calls sc_new loses this node and has to make its own.
    double hero = node("actor", 0, -1, 0, 0.45, 1, 0.45);
    // A trigger box of half-extents 1 around (x, -1, 0), running `action`.
    double zone(double x, std::string_view action, std::string_view script = "", bool once = false) {
        double r = node("trigger", x, -1, 0, 1, 1, 1);
        set(r, "txt", action);
        set(r, "scr", script);
        set(r, "a", once ? 1 : 0);
        return r;
    }
    // Moves the player in one jump and runs one pass, so a box lying between the two positions is
    // not noticed.
    void walk_to(double x) {
        set(hero, "px", x);
        game_triggers();
    }
    double fired() { return to_num(game_var("n")); }
};

TEST_F(Triggers, FireOnEntryOnlyAndOnceTriggersOncePerSceneStart) {
    // Adding 1 and 100 keeps the two counts apart in one number: 102 means two entries into the
    // first box and one into the second.
    double again = zone(0, "add:n=1");
    double once = zone(10, "add:n=100", "", true);
    struct Step {
        double x;
        double n;  // gv_n after the step
    };
    const Step walk[] = {{0, 1},    {0.5, 1},  {5, 1},    {0, 2},    // leave and enter again
                         {10, 102}, {5, 102},  {10, 102},            // a once trigger stays done
                         {0, 103}};
    for (const Step& s : walk) {
        walk_to(s.x);
        EXPECT_EQ(fired(), s.n) << "at x " << s.x;
    }
    // The default -1 would mean that the key was never written. The walk ends at x 0, so the first
    // box has 1 and the other, left behind, 0.
    EXPECT_EQ(get(node_key(keys::trig_in_, nd_id(again)), -1), 1);
    EXPECT_EQ(get(node_key(keys::trig_in_, nd_id(once)), -1), 0);
    // Only the done list needs clearing: the once trigger's key is already 0, so the next step to
    // x 10 is an entry and 103 becomes 203.
    list_clear(keys::trig_done);  // what a scene start does
    walk_to(10);
    EXPECT_EQ(fired(), 203);
}

TEST_F(Triggers, InsideTestIsStrictWithVerticalSlack) {
    double t = zone(0, "add:n=1");
    set(t, "sy", 0);
    struct Case {
        double x, y;
        bool inside;
    };
    // The trigger is at y -1 with sy 0, yet a distance of 0.49 is inside and 0.5 is not, so 0.5 is
    // added to its half-height. Sideways there is no slack: 0.99 is inside the half-extent of 1,
    // and 1 is out. The player's own size does not count.
    const Case cases[] = {{0, -1.49, true}, {0, -0.5, false}, {0.99, -1, true}, {1, -1, false}, {0, -1.5, false}};
    for (const Case& c : cases) {
        // Each case must begin as outside; otherwise an inside case that follows another one would
        // be no entry and would not fire.
        put(node_key(keys::trig_in_, nd_id(t)), 0);
        set(hero, "px", c.x);
        set(hero, "py", c.y);
        double before = fired();
        game_triggers();
        EXPECT_EQ(fired() - before, c.inside ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(Triggers, OverlapsFireInRowOrderAndAHiddenTriggerKeepsItsKey) {
    // Both actions write `last`, so its value tells which ran later: 2 means the higher row came
    // second.
    double a = zone(0, "add:a=1;set:last=1");
    zone(0.5, "add:b=1;set:last=2");
    auto counts = [] { return std::vector<double>{to_num(game_var("a")), to_num(game_var("b")), to_num(game_var("last"))}; };
    walk_to(0);
    EXPECT_EQ(counts(), (std::vector<double>{1, 1, 2}));
    set(a, "vis", 0);
    // The walk out and back is not seen by the hidden trigger. Its key keeps the 1 from the first
    // entry, and only b goes up.
    walk_to(5);
    walk_to(0);
    EXPECT_EQ(counts(), (std::vector<double>{1, 2, 2}));
    set(a, "vis", 1);  // shown again with the player inside and its key still 1: no entry
    walk_to(0.2);
    EXPECT_EQ(counts(), (std::vector<double>{1, 2, 2}));
    // Now that the trigger is visible, stepping out sets its key to 0, and the return counts as an
    // entry for both.
    walk_to(5);
    walk_to(0);
    EXPECT_EQ(counts(), (std::vector<double>{2, 3, 2}));
}

TEST_F(Triggers, OrderOnEntryIsDoneListActionTriggerHookPlayerHook) {
    set(hero, "scr", "hero");
    // The action "call:go" runs the trigger hook of each scripted row with "go". Both scripts
    // therefore appear twice in the log: first through the action, then through the entry itself,
    // where each gets the other's row as its argument.
    double t = zone(0, "call:go", "gate", true);
    std::string p = row_text(hero), j = row_text(t);
    walk_to(0);
    EXPECT_EQ(log(), (std::vector<std::string>{
                         "hook trigger hero " + p + " 0 go",  // the action "call", row order
                         "hook trigger gate " + j + " 0 go",
                         "hook trigger gate " + j + " 0 " + p,  // the trigger's hook
                         "hook trigger hero " + p + " 0 " + j,  // the player's
                     }));
    EXPECT_EQ(list_len(keys::trig_done), 1);
    // Without a script of its own the player still gets its (empty) hook call.
    sc_new(text("Test"), text("3d"));
    hero = node("actor", 0, -1, 0, 0.45, 1, 0.45);
    log().clear();
    double bare = zone(0, "", "");
    put(node_key(keys::trig_in_, nd_id(bare)), 0);  // the id's key outlives the scene above
    walk_to(0);
    EXPECT_EQ(log(), (std::vector<std::string>{"hook trigger  0 0 1"}));
}

TEST_F(Triggers, NothingWithoutAPlayer) {
    // A new scene drops the node that the fixture made, so no player is left.
    sc_new(text("Test"), text("3d"));
    double t = zone(0, "add:n=1");
    game_triggers();
    EXPECT_EQ(fired(), 0);
    // Still the default: without a player the pass stops before it writes a key, so a player who
    // appears inside the box later would count as entering.
    EXPECT_EQ(get(node_key(keys::trig_in_, nd_id(t)), -1), -1);
}

// A trigger whose action switches scenes ends the walk: the new scene's rows are not
// tested against the old player, and the trigger's hooks do not run on them.
TEST_F(Triggers, SceneSwitchEndsTheWalk) {
    // Trap is in row 2 and lies where the old player stands, while the new player is far away at x
    // 50. Going on with the old position would set `trapped`.
    const std::string next =
        "veskdev-scene|v=1\n"
        "scene|name=Next|kind=3d\n"
        "node|id=1|kind=actor|name=Hero|tag=player|px=50|py=-1|sx=0.45|sz=0.45\n"
        "node|id=2|kind=empty|name=Filler\n"
        "node|id=3|kind=trigger|name=Trap|px=0|py=-1|sx=1|sy=1|sz=1|txt=set:trapped=1\n";
    embedded_add_owned("scenes/trigger_next.vscene", std::vector<uint8_t>(next.begin(), next.end()));
    double gate = zone(0, "goto:scenes/trigger_next.vscene", "gate");
    // Must be read before the switch; afterwards the gate's row belongs to a node of the new
    // scene.
    Value gate_id = nd_id(gate);
    // The two extra nodes give the old scene four rows. With the gate in row 1 there are still
    // rows to visit when the switch happens, so a walk that did not stop would reach Trap.
    node("empty", 0, 0, 0);
    node("empty", 0, 0, 0);
    walk_to(0);
    EXPECT_EQ(display(get_value(keys::game_scene)), "scenes/trigger_next.vscene");
    EXPECT_EQ(to_num(game_var("trapped")), 0);
    EXPECT_EQ(get(node_key(keys::trig_in_, num(3)), -1), -1);
    // The gate's own key is set although its action replaced the scene under it.
    EXPECT_EQ(get(node_key(keys::trig_in_, gate_id), -1), 1);
    for (const std::string& l : log()) EXPECT_EQ(l.find("hook trigger gate"), std::string::npos) << l;
}

class Camera : public PlayTest {
protected:
    void expect_cam(double x, double y, double z, double yaw, double pitch, double zd, const char* what) {
        EXPECT_NEAR(cam_x(), x, 1e-9) << what;
        EXPECT_NEAR(cam_y(), y, 1e-9) << what;
        EXPECT_NEAR(cam_z(), z, 1e-9) << what;
        EXPECT_NEAR(cam_yaw(), yaw, 1e-9) << what;
        EXPECT_NEAR(cam_pitch(), pitch, 1e-9) << what;
        EXPECT_NEAR(cam_zd(), zd, 1e-9) << what;
    }
};

TEST_F(Camera, DefaultCameraFollowsThePlayerFromBehind) {
    // A known pose to start from, so that "kept" can be told from a camera that was reset.
    cam_set(1, 2, 3, 0, 0, 5);
    game_camera_update(0.1);
    expect_cam(1, 2, 3, 0, 0, 5, "no player: camera kept");

    double hero = node("actor", 4, -1, 2);
    set(hero, "ry", 0.5);
    game_camera_update(0.1);
    // The default camera stands 9 from a point 0.8 above the player, hence -1.8 for a player at y
    // -1, with a pitch of 0.32. Here c is the level part of that distance and s the upright part.
    double c = std::cos(0.32) * 9, s = std::sin(0.32) * 9;
    expect_cam(4 - std::sin(0.5) * c, -1.8 - s, 2 - std::cos(0.5) * c, 0.5, 0.32, 2, "behind the player");
    EXPECT_EQ(get(keys::cam_follow_yaw), 0.5);

    set(hero, "ry", 2);  // the default camera turns only by dragging
    game_camera_update(0.1);
    EXPECT_EQ(cam_yaw(), 0.5);

    // The first u_begin only records the pointer at 100. The second sees it at 150 with the button
    // held, a drag of 50, which turns the camera by 0.3 in the same frame.
    input.x = 100;
    u_begin();
    input.x = 150;
    input.buttons[1] = true;
    u_begin();
    game_camera_update(0.1);
    EXPECT_NEAR(cam_yaw(), 0.5 + 50 * 0.006, 1e-12);
}

TEST_F(Camera, RigsOfTheFirstVisibleCameraNode) {
    double hero = node("actor", 4, -1, 2);
    set(hero, "ry", 1);
    // Comes before the real camera in row order, so it would be chosen if visibility were not
    // checked.
    double hidden = node("camera", 0, 0, 0);
    set(hidden, "vis", 0);
    double cam = node("camera", 1, -3, -8);
    set(cam, "rx", 0.25);
    set(cam, "ry", 0.1);
    set(cam, "a", 0);  // eye distance raised to 0.5
    set(cam, "d", 6);
    set(cam, "c", 0.5);
    put(keys::game_t, 2);

    set(cam, "b", 0);
    game_camera_update(0.1);
    expect_cam(1, -3, -8, 0.1, 0.25, 0.5, "fixed pose");

    set(cam, "b", 3);  // the pose on the timeline
    key_add(num_at(cam, "id"), "px", 0, 1, text("linear"));
    key_add(num_at(cam, "id"), "px", 2, 5, text("linear"));
    // Halfway between the keys at 0 and 2, px is 3. With game_t, which is 2, it would be 5, so the
    // pose follows the timeline's own time. Fields without keys keep the node's values.
    put(keys::game_tl_t, 1);
    game_camera_update(0.1);
    expect_cam(3, -3, -8, 0.1, 0.25, 0.5, "timeline pose");

    set(cam, "b", 1);  // orbit around the player, turning 0.5 rad per second of game_t
    game_camera_update(0.1);
    // At game_t 2 the yaw is 0.1 + 2 * 0.5 = 1.1. The orbit aims at the player's own position,
    // without the 0.8 that the default camera adds.
    double yaw = 0.1 + 2 * 0.5;
    expect_cam(4 - std::sin(yaw) * std::cos(0.25) * 6, -1 - std::sin(0.25) * 6, 2 - std::cos(yaw) * std::cos(0.25) * 6,
               yaw, 0.25, 0.5, "orbit");

    set(cam, "txt", "Nobody");  // no such node: the player; without a player the origin
    set(hero, "tag", "");
    game_camera_update(0.1);
    expect_cam(-std::sin(yaw) * std::cos(0.25) * 6, -std::sin(0.25) * 6, -std::cos(yaw) * std::cos(0.25) * 6, yaw,
               0.25, 0.5, "orbit of the origin");

    set(cam, "b", 2);  // follow: nothing without a target
    game_camera_update(0.1);
    expect_cam(-std::sin(yaw) * std::cos(0.25) * 6, -std::sin(0.25) * 6, -std::cos(yaw) * std::cos(0.25) * 6, yaw,
               0.25, 0.5, "follow without a target");

    set(cam, "txt", "actor");  // by name; covers a fifth of the turn at dt 0.1
    // From 0 towards the player's facing of 1, a step of 0.1 ends at 0.2. Follow also aims 0.8
    // above its target, as the -1.8 below shows.
    put(keys::cam_follow_yaw, 0);
    game_camera_update(0.1);
    EXPECT_NEAR(get(keys::cam_follow_yaw), 0.2, 1e-12);
    expect_cam(4 - std::sin(0.2) * std::cos(0.25) * 6, -1.8 - std::sin(0.25) * 6,
               2 - std::cos(0.2) * std::cos(0.25) * 6, 0.2, 0.25, 0.5, "follow");
    game_camera_update(0.5);  // at dt 0.5 it takes the facing at once
    EXPECT_NEAR(get(keys::cam_follow_yaw), 1, 1e-12);
}

TEST_F(Camera, OrbitDragTurnsTheNodeFromTheNextFrame) {
    node("actor", 0, -1, 0);
    double cam = node("camera", 0, 0, 0);
    set(cam, "b", 1);
    set(cam, "ry", 0.3);
    input.x = 10;
    u_begin();
    input.x = 20;
    input.buttons[1] = true;
    u_begin();
    game_camera_update(0.1);
    EXPECT_NEAR(cam_yaw(), 0.3, 1e-12);
    // The drag of 10 is written into the node's ry after the pose was taken: the node is at 0.36
    // while the camera still shows 0.3.
    EXPECT_NEAR(num_at(cam, "ry"), 0.3 + 10 * 0.006, 1e-12);
}

}  // namespace
