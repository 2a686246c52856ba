// The Vesk Agent stages and menus as built in the scene store: node counts, the option
// strings the shooter mode and the game shell read, and the texts of the menus.
#include "editor/demos/agent_menus.h"
#include "editor/demos/agent_stages.h"
#include "editor/editor_keys.h"
#include "demo_fixture.h"
#include "editor/new_project.h"
#include "editor/scene_files.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

std::string col(std::string_view column, double row) { return rt::display(rt::nd_get(row, column)); }
double coln(std::string_view column, double row) { return rt::to_num(rt::nd_get(row, column)); }
std::string field(std::string_view f) { return rt::display(rt::sc_get(f, rt::text(""))); }

// Rows whose column holds the value.
std::vector<double> rows_where(std::string_view column, std::string_view value) {
    // Values are compared as display text. Rows come back in ascending order, and the list is
    // empty when nothing matches.
    std::vector<double> out;
    for (double r = 0; r < rt::nd_count(); r++)
        if (col(column, r) == value) out.push_back(r);
    return out;
}

}  // namespace

TEST_F(EditorTest, AgentStages) {
    struct Case {
        // Builds the stage in the scene store and tells whether it was also saved.
        bool (*build)();
        std::string_view name, ex, music;
        double nodes, tiles, amb, guards, pickups;
    };
    const Case cases[] = {
        {ag_stage1, "Reservoir", "mode=fps;stage=1;obj=consoles_2,kill_5,exit;fog=70,78,110,25,95;shade=0;rim=0",
         "assets/music/covert_action.wav", 179, 63, 0.5, 7, 5},
        {ag_stage2, "Facility", "mode=fps;stage=2;obj=item_keycard,consoles_1,kill_6,exit;fog=20,24,30,18,60;shade=0;rim=0",
         "assets/music/sneaking_into_the_robot_factory.wav", 157, 35, 0.42, 8, 5},
        {ag_stage3, "Bunker", "mode=fps;stage=3;obj=item_disk,kill_all,exit;fog=8,10,8,10,40;shade=0;rim=0",
         "assets/music/infiltration.wav", 138, 36, 0.32, 9, 6},
    };
    for (const Case& c : cases) {
        // A leftover entry, so that the empty undo list checked below proves the build cleared it.
        rt::list_push("undo", rt::text("stale"));
        // The failed save does not matter to the checks that follow, which read the scene left in
        // the store.
        EXPECT_FALSE(c.build());  // nothing can be written here
        EXPECT_EQ(rt::nd_count(), c.nodes) << c.name;
        EXPECT_EQ(field("name"), c.name);
        EXPECT_EQ(field("ex"), c.ex);
        EXPECT_EQ(field("music"), c.music);
        EXPECT_EQ(rt::to_num(rt::sc_get("amb", rt::num(0))), c.amb);
        EXPECT_EQ(rt::to_num(rt::sc_get("grav", rt::num(0))), 12);
        EXPECT_EQ(rt::list_len("undo"), 0);
        EXPECT_EQ(rows_where("name", "Floor").size(), c.tiles);
        // The tiles come first, so their count is also the row of the next node: in stage 1 they
        // fill rows 0 to 62, Spawn is 63 and Agent 64.
        EXPECT_EQ(col("name", c.tiles), "Spawn");
        EXPECT_EQ(col("name", c.tiles + 1), "Agent");
        EXPECT_EQ(coln("d", c.tiles + 1), 6.2);
        EXPECT_EQ(rows_where("tag", "guard").size(), c.guards);
        EXPECT_EQ(rows_where("tag", "pickup").size(), c.pickups);
        // Exactly one way out per stage, matching the exit that closes each objective list.
        EXPECT_EQ(rows_where("txt", "exit").size(), 1u);
        // Pickups without an amount carry only their item.
        for (double r : rows_where("tag", "pickup"))
            for (std::string_view item : {"ammo", "keycard", "disk"}) {
                // Just these three names are held to the bare form; other pickups may carry an
                // amount.
                if (col("name", r) == "Pickup " + std::string(item)) {
                    EXPECT_EQ(col("ex", r), "item=" + std::string(item));
                }
            }
        // Guards without a patrol name none.
        for (double r : rows_where("tag", "guard"))
            EXPECT_EQ(col("ex", r).find(";patrol=") == std::string::npos, col("ex", r).find("_") == std::string::npos);
    }
    // Stage 3 was built last: its camera keys, four red lamps and seven warm ones.
    EXPECT_EQ(rt::get(editor::keys::ed_tx), -22);
    EXPECT_EQ(rt::get(editor::keys::ed_dist), 40);
    double red = 0, warm = 0;
    for (double r : rows_where("kind", "light")) {
        // Each comparison adds 1 or 0, which makes the sums counts of lamps by colour.
        red += coln("col", r) == rt::c_rgb(255, 60, 40);
        warm += coln("col", r) == rt::c_rgb(255, 220, 160);
    }
    EXPECT_EQ(red, 4);
    EXPECT_EQ(warm, 7);
    // Four sides of seven pieces make 28; with 31 inner pieces and the 2 beside the door that is
    // 61. Changing an inner wall's length can change the middle number, since long walls are
    // split.
    EXPECT_EQ(rows_where("name", "Wall").size(), 4 * 7 + 31 + 2u);  // the room, the inner walls, the door
    // Stage 2: the one locked door, with the mainframe behind it.
    ag_stage2();
    std::vector<double> locked = rows_where("ex", "lock=keycard");
    // ASSERT, because locked[0] is read next and an empty list has no first element.
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(coln("px", locked[0]), 2);
    EXPECT_EQ(coln("pz", locked[0]), -20);
    double mainframe = rt::to_num(rt::num(rt::nd_find_name(rt::text("Mainframe"))));
    EXPECT_EQ(coln("px", mainframe), 14);
    EXPECT_EQ(coln("pz", mainframe), -26);
    // Stage 1: the consoles stand just outside their towers; the camera the title orbits.
    ag_stage1();
    // Row numbers are looked up by name, so nodes added before the consoles do not upset the
    // checks.
    double c1 = rt::nd_find_name(rt::text("Alarm console 1")), c2 = rt::nd_find_name(rt::text("Alarm console 2"));
    EXPECT_EQ(coln("pz", c1), 3.4);
    EXPECT_EQ(coln("px", c2), 18);
    EXPECT_NEAR(coln("pz", c2), 9.4, 1e-12);
    // Target x, y, z, then yaw, pitch and distance, in the same order as the wanted values below.
    const double camera[6] = {rt::get(editor::keys::ed_tx),  rt::get(editor::keys::ed_ty),    rt::get(editor::keys::ed_tz),
                              rt::get(editor::keys::ed_yaw), rt::get(editor::keys::ed_pitch), rt::get(editor::keys::ed_dist)};
    const double want[6] = {0, -3, 6, 0.7, 0.16, 30};
    for (int i = 0; i < 6; i++) EXPECT_EQ(camera[i], want[i]) << i;
    // Building again gives the same scene.
    std::string once = rt::sc_serialize();
    ag_stage1();
    EXPECT_EQ(rt::sc_serialize(), once);
    // The stage number picks the track, clamped, and still names the stage.
    ag_stage_begin("X", 0, "exit", 0, "0,0,0,1,2", 0, 5, 5, 0, 0, 0);
    EXPECT_EQ(field("music"), "assets/music/covert_action.wav");
    ag_stage_begin("X", 7, "exit", 0, "0,0,0,1,2", 0, 5, 5, 0, 0, 0);
    EXPECT_EQ(field("music"), "assets/music/infiltration.wav");
    EXPECT_EQ(field("ex"), "mode=fps;stage=7;obj=exit;fog=0,0,0,1,2;shade=0;rim=0");
}

// The menus saved in a project and read back: node counts, label names cut at 18
// characters, label heights, button sizes and the actions that chain the game.
TEST_F(DemoTest, AgentMenus) {
    // ASSERT, since the scenes opened below live in this project's folder.
    ASSERT_TRUE(proj_create("ed/projects", "Menus", 0, 1280, 720));
    // Here there is a project to write to, so saving succeeds, unlike the stage builds above.
    EXPECT_TRUE(ag_menus());
    EXPECT_EQ(field("name"), "Mission failed");  // the last one stays in the store
    struct Case {
        std::string_view file, name, music;
        double nodes;
    };
    // The file name, the scene name it must hold, its music without folder and extension, and its
    // node count.
    const Case cases[] = {{"title", "Title", "spy_running_theme", 6},
                          {"select", "Mission select", "the_quiet_spy", 15},
                          {"difficulty", "Difficulty", "the_quiet_spy", 13},
                          {"complete", "Mission complete", "dodging_lights", 10},
                          {"failed", "Mission failed", "hacking_the_computer", 9}};
    for (const Case& c : cases) {
        // Opening replaces the scene in the store, so the checks that follow see what was saved
        // and not what ag_menus() left in memory.
        ASSERT_TRUE(open_scene("ed/projects/Menus/scenes/" + std::string(c.file) + ".vscene"));
        EXPECT_EQ(field("name"), c.name);
        EXPECT_EQ(field("kind"), "2d");
        EXPECT_EQ(field("music"), "assets/music/" + std::string(c.music) + ".wav");
        EXPECT_EQ(rt::to_num(rt::sc_get("bg", rt::num(0))), rt::c_rgb(16, 18, 14));
        EXPECT_EQ(rt::nd_count(), c.nodes) << c.name;
        for (double r = 0; r < rt::nd_count(); r++) {
            if (col("kind", r) == "label") {
                // Column a is the text size here, and a label is 8 taller than it: the title's
                // height of 80 goes with size 72.
                EXPECT_EQ(coln("h", r), coln("a", r) + 8);
                std::string t = col("txt", r);
                // substr returns shorter texts whole, so this covers both cut and uncut names.
                EXPECT_EQ(col("name", r), t.substr(0, 18));
            }
            if (col("kind", r) == "button") {
                // Button names are not cut, unlike label names.
                EXPECT_EQ(col("name", r), col("txt", r));
                EXPECT_EQ(coln("h", r), 38);
                EXPECT_EQ(coln("a", r), col("txt", r) == "PRESS START" ? 22 : 16);
            }
        }
        // The title has no folder behind it; its row 2 is already the game's name.
        if (c.file != "title") {
            EXPECT_EQ(col("name", 0), "Folder");
            EXPECT_EQ(col("name", 1), "Folder tab");
            EXPECT_EQ(col("name", 3), "TOP SECRET");
            EXPECT_EQ(col("anc", 3), "tr");
        }
    }
    // The loop ended on another menu, so each scene has to be opened again before its rows are
    // read.
    ASSERT_TRUE(open_scene("ed/projects/Menus/scenes/title.vscene"));
    EXPECT_EQ(field("ex"), "bg3d=scenes/stage1.vscene;bgspin=0.04;bgzd=2");
    EXPECT_EQ(col("name", 2), "VESK AGENT");
    EXPECT_EQ(coln("h", 2), 80);
    EXPECT_EQ(col("ex", 4), "style=text;blink=1");
    EXPECT_EQ(col("anc", 4), "bc");
    EXPECT_EQ(col("txt", 5), "mouse look   WASD move   click fire   R reload   Q E / wheel / 1-5 weapons   P pause");
    ASSERT_TRUE(open_scene("ed/projects/Menus/scenes/select.vscene"));
    // The cut falls right after the comma and space, so the name ends in a blank.
    EXPECT_EQ(col("name", 4), "Choose a mission, ");
    EXPECT_EQ(col("name", 5), "1.  Reservoir");
    // The steps run from the left: stage path, name and brief are stored before the goto, because
    // the difficulty menu's buttons rely on the stored stage.
    EXPECT_EQ(col("scr", 5),
              "store:stage=scenes/stage1.vscene;store:stagename=1.  Reservoir;store:brief=Infiltrate the reservoir at "
              "dusk. Disable the alarm consoles under the guard towers and reach the extraction pad below the "
              "dam.;goto:scenes/difficulty.vscene");
    EXPECT_EQ(col("name", 6), "Infiltrate the res");
    // The saved text keeps the placeholder as written; no value has been put in at this point.
    EXPECT_EQ(col("txt", 7), "{$done1}");
    EXPECT_EQ(col("scr", 14), "goto:scenes/title.vscene");
    ASSERT_TRUE(open_scene("ed/projects/Menus/scenes/difficulty.vscene"));
    // The buttons sit on every second row: i = 1 is row 8 and sets difficulty 1. Their goto names
    // the stored stage, not a file, so the same three buttons serve whichever mission was picked.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(col("scr", 6 + 2 * i), "set:difficulty=" + std::to_string(i) + ";goto:@stage");
    EXPECT_EQ(col("name", 8), "Special Agent");
    ASSERT_TRUE(open_scene("ed/projects/Menus/scenes/complete.vscene"));
    // Placeholders may stand in the middle of a text, and the runs of spaces around them must
    // survive saving and loading.
    EXPECT_EQ(col("txt", 7), "Accuracy  {$acc}   ({$shots} shots)");
    EXPECT_EQ(col("txt", 8), "Kills  {$kills}     Headshots  {$heads}");
}
