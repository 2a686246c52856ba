/*
 * Checks calls that game scripts rely on: movement axes and held keys, beats in a note list,
 * script hooks, and finding, spawning, destroying and respawning nodes. Each test sets scripted
 * input, store keys or a fresh scene, then compares what the calls answer. Nodes are addressed by
 * row number, and rows shift down when an earlier node is destroyed, whereas parents and note
 * lists are tied to a node's id.
 */
#include <string>

#include "game_fixture.h"

namespace {

using namespace rt;

TEST_F(GameTest, MovementAxes) {
    struct Case {
        std::set<std::string> held;
        bool shooter;
        double x, y;
    };
    // Opposite keys cancel to 0, and up is +1 on y. With fps_on set, the left and right arrows
    // give 0 on x, while "a" still gives -1 and "up" still gives 1 on y.
    const Case cases[] = {
        {{}, false, 0, 0},
        {{"a", "d"}, false, 0, 0},
        {{"left"}, false, -1, 0},
        {{"left"}, true, 0, 0},
        {{"right"}, false, 1, 0},
        {{"right"}, true, 0, 0},
        {{"a"}, true, -1, 0},
        {{"w", "down"}, false, 0, 0},
        {{"up"}, true, 0, 1},
        {{"w"}, false, 0, 1},
        {{"s"}, false, 0, -1},
    };
    for (const Case& c : cases) {
        input_.held = c.held;
        put("fps_on", c.shooter ? 1.0 : 0.0);
        EXPECT_EQ(game_axis_x(), c.x) << *c.held.begin();
        EXPECT_EQ(game_axis_y(), c.y);
    }
    input_.held = {"q"};
    EXPECT_TRUE(game_key("q"));
    EXPECT_FALSE(game_key("e"));
}

TEST_F(GameTest, BeatsOfAMidiNode) {
    nd_use("");
    sc_new(text("M"), text("3d"));
    double row = game_spawn(text("midi"), text("Beat"), 0, 0, 0);
    EXPECT_FALSE(game_on_beat(row, 0));  // no note list
    Value notes = list_new();
    // Notes at 2.0 and 5.0 and one out of order at 3.0; a dangling pair is ignored.
    for (double v : {2.0, 60.0, 0.25, 5.0, 62.0, 0.25, 3.0, 64.0, 0.25, 9.0, 1.0}) notes = list_append(notes, num(v));
    put(node_key(keys::midin_, nd_id(row)), notes);
    struct Case {
        double t;
        bool beat;
    };
    // A note is hit within 0.05 s on either side: 1.95 and 2.05 hit the note at 2.0, while 1.94
    // and 2.1 miss. 3.0 misses because its note is stored after the one at 5.0, so a list has to
    // be in rising time order.
    for (Case c : {Case{1.95, true}, Case{2.05, true}, Case{2.1, false}, Case{1.94, false}, Case{5.03, true},
                   Case{3.0, false}, Case{9.0, false}})
        EXPECT_EQ(game_on_beat(row, c.t), c.beat) << c.t;
}

TEST_F(GameTest, ScriptsCallAndInputKeys) {
    nd_use("");
    sc_new(text("S"), text("3d"));
    double a = game_spawn(text("box"), text("A"), 0, 0, 0);
    double b = game_spawn(text("box"), text("B"), 0, 0, 0);
    double c = game_spawn(text("box"), text("C"), 0, 0, 0);
    game_spawn(text("box"), text("D"), 0, 0, 0);
    nd_set(a, "scr", text("one"));
    nd_set(b, "scr", text("two"));
    // Exactly 0.5 counts as hidden, so B gets no call although it has a script. D is skipped for
    // having none, and the hooks receive rows 0 and 2.
    nd_set(b, "vis", num(0.5));
    nd_set(c, "scr", text("three"));
    game_scripts_call(text("update"), 0.02, text("x"));
    EXPECT_EQ(gamefix::hooks(), (std::vector<std::string>{"one update 0 0.02 x", "three update 2 0.02 x"}));
    // Without a runner in place every hook answers 0.
    set_user_script(nullptr);
    EXPECT_EQ(display(user_script(text("one"), text("ready"), 0, 0, text(""))), "0");

    Value keys1 = game_input_keys();
    EXPECT_EQ(display(keys1), "[space, enter, e, f, q, r, tab, 1, 2, 3, 4, escape, j, k, x, z]");
    // Appending to a returned list must not grow the list that the next call returns.
    keys1 = list_append(keys1, text("extra"));
    EXPECT_EQ(list_items(game_input_keys()).size(), 16u);
    EXPECT_EQ(game_sound(text("a.wav"), 1, 2, 3), 0);
    EXPECT_EQ(game_music(text("a.ogg")), 0);
    EXPECT_TRUE(game_sfx(440, 1).is_none());
}

TEST_F(GameTest, NodeQueriesSpawnDestroyRespawn) {
    nd_use("");
    sc_new(text("Q"), text("3d"));
    EXPECT_EQ(game_player(), -1);
    EXPECT_EQ(game_camera_node(), -1);
    EXPECT_EQ(game_find(text("x")), -1);
    EXPECT_EQ(game_find_tag(text("x")), -1);
    EXPECT_EQ(game_spawn(text("spawn"), text("S"), 4, 5, 6), 0);
    EXPECT_EQ(display(nd_get(0, "tag")), "player");
    EXPECT_EQ(to_num(nd_get(0, "px")), 4);
    EXPECT_EQ(display(nd_get(0, "anc")), "tl");
    EXPECT_EQ(to_num(nd_get(0, "col")), 0x45C870);
    // A hidden camera is passed over: C1 has the lower row, yet game_camera_node answers C2.
    // Finding by name still reaches C1.
    double cam_hidden = game_spawn(text("camera"), text("C1"), 0, 0, 0);
    nd_set(cam_hidden, "vis", num(0));
    double cam = game_spawn(text("camera"), text("C2"), 0, -3, 0);
    EXPECT_EQ(to_num(nd_get(cam, "py")), -3);  // the given position beats the kind's
    EXPECT_EQ(game_camera_node(), cam);
    double group = game_spawn(text("empty"), text("G"), 0, 0, 0);
    double child = game_spawn(text("box"), text("Child"), 0, 0, 0);
    nd_set(child, "par", nd_id(group));
    double hero = game_spawn(text("actor"), text("Hero"), 0, 0, 0);
    // The actor wins over the spawn in row 0, although that spawn carries the tag "player" and is
    // what game_find_tag answers.
    EXPECT_EQ(game_player(), hero);
    EXPECT_EQ(game_find(text("C1")), cam_hidden);
    EXPECT_EQ(game_find_tag(text("player")), 0);
    EXPECT_TRUE(game_destroy(-1).is_none());
    EXPECT_TRUE(game_destroy(nd_count()).is_none());
    game_destroy(group);  // the child goes too
    // Group and child held rows 3 and 4, so Hero drops from row 5 to row 3. Ids are not handed
    // back: six spawns leave nextid at 7.
    EXPECT_EQ(game_player(), hero - 2);
    EXPECT_EQ(to_num(sc_get("nextid", num(0))), 7);

    // Respawn takes the last spawn, tagged or not; ry stays.
    game_spawn(text("spawn"), text("S2"), 7, 8, 9);
    nd_set(game_find(text("S2")), "tag", text(""));
    // The variable still holds the row from before the destroy, so it is looked up again.
    hero = game_player();
    // Half-height 0.5 under a spawn at y 8 gives py 8 - 0.5 = 7.5: y grows downward, so the feet
    // end on the spawn point.
    nd_set(hero, "sy", num(0.5));
    nd_set(hero, "ry", num(1.25));
    put(keys::pl_vy, 4.0);
    put(keys::pl_ground, 0.0);
    game_respawn(hero);
    EXPECT_EQ(to_num(nd_get(hero, "px")), 7);
    EXPECT_EQ(to_num(nd_get(hero, "py")), 7.5);
    EXPECT_EQ(to_num(nd_get(hero, "pz")), 9);
    EXPECT_EQ(to_num(nd_get(hero, "ry")), 1.25);
    EXPECT_EQ(n("pl_vy"), 0);
    EXPECT_EQ(n("pl_ground"), 0);

    put(keys::game_t, 10.0);
    // The end time is game_t plus the duration: 10 + 2 = 12.
    game_say(text("Ann"), text("Hi"), 2);
    EXPECT_EQ(str("game_say_speaker"), "Ann");
    EXPECT_EQ(str("game_say_text"), "Hi");
    EXPECT_EQ(n("game_say_until"), 12);
}

}  // namespace
