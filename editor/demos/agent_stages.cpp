/*
 * Builds and saves the three playable stages. Each ag_stage function calls ag_stage_begin for the
 * fresh scene, its settings, floor, spawn point, player and view, then a layout function for
 * walls, props, lights, pickups, guards and exit, and saves last. The layouts rely on that order,
 * since they add to the current scene and one of them replaces the view. Objectives are passed as
 * text while the things they refer to are placed by the layouts, so the two must be changed
 * together.
 */
#include "editor/demos/agent_stages.h"

#include <algorithm>
#include <string>

#include "editor/demos/agent_kit.h"
#include "editor/demos/agent_music.h"
#include "editor/demos/demo_scene.h"
#include "editor/editor_keys.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/editor_keys.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

// One row of a guard table, with fields in the order of ag_guard's arguments. Yaw is in radians,
// and the patrol is a run of x and z values joined by underscores: "8_26_32_26" goes through (8,
// 26) and (32, 26). An empty patrol leaves the guard standing.
struct Guard {
    std::string_view name;
    double x, z, yaw, weapon;
    std::string_view look, patrol;
};

// An amount of 0 leaves the amount out of the pickup's settings, as the "ammo" entries do.
struct Pick {
    std::string_view item;
    double x, z, amount;
};

struct Spot {
    double x, z;
};

void guards(std::initializer_list<Guard> list) {
    for (const Guard& g : list) ag_guard(g.name, g.x, g.z, g.yaw, g.weapon, g.look, g.patrol);
}

void picks(std::initializer_list<Pick> list) {
    for (const Pick& p : list) ag_pick(p.item, p.x, p.z, p.amount);
}

// Indexed by stage number minus one. The names must also be in ag_music_files, or the track is not
// copied into the project.
constexpr std::string_view kStageTracks[3] = {"covert_action", "sneaking_into_the_robot_factory", "infiltration"};

// A dam wall with buttresses closes the yard to the north, a fence the other sides;
// two towers carry the alarm consoles.
void reservoir() {
    const double fence = rt::c_rgb(70, 80, 60), stone = rt::c_rgb(96, 96, 90);
    ag_wall(-42, 32, 42, 32, 14, rt::c_rgb(150, 148, 138));
    // Eight buttresses from x = -35 to 35 in steps of 10. A centre of -7 with a half height of 7
    // makes them as tall as the 14-unit dam wall.
    for (double i = 0; i < 8; i++) ag_box("Dam buttress", 10 * i - 35, -7, 30.6, 1.2, 7, 1.2, stone, "solid");
    ag_wall(-42, -32, 42, -32, 3, fence);
    ag_wall(-42, -32, -42, 32, 3, fence);
    ag_wall(42, -32, 42, 32, 3, fence);
    // Each tower brings one alarm console, and the stage's objective "consoles_2" counts on both.
    const Spot towers[2] = {{-16, 6}, {18, 12}};
    for (int k = 0; k < 2; k++) {
        double x = towers[k].x, z = towers[k].z;
        for (Spot leg : {Spot{x - 1.4, z - 1.4}, Spot{x + 1.4, z - 1.4}, Spot{x - 1.4, z + 1.4}, Spot{x + 1.4, z + 1.4}})
            ag_block("Tower leg", leg.x, leg.z, 0.15, 0.15, 5, stone);
        // The underside is at 4.98, just below the tops of the 5-unit legs, so no gap shows
        // between them.
        ag_box("Tower platform", x, -5.1, z, 1.8, 0.12, 1.8, rt::c_rgb(110, 90, 60), "solid");
        ag_box("Tower roof", x, -6.8, z, 2, 0.1, 2, rt::c_rgb(70, 60, 50), "solid");
        // Stands on the ground 2.6 in front of the tower's centre, clear of the legs, which are
        // 1.4 out.
        ag_console("Alarm console " + rt::display(num(k + 1)), x, z - 2.6, 0);
        ag_light(x, -6, z, rt::c_rgb(255, 220, 160), 1.3, 14);
    }
    for (Spot s : {Spot{-24, -12}, Spot{-6, -18}, Spot{4, -4}, Spot{26, -8}, Spot{-4, 18}, Spot{30, 20}, Spot{10, 24}})
        ag_block("Barrier", s.x, s.z, 1.5, 0.35, 1.05, rt::c_rgb(170, 168, 160));
    for (Spot s : {Spot{-28, 4}, Spot{-10, 14}, Spot{8, -22}, Spot{30, -20}, Spot{2, 20}}) {
        ag_block("Crate", s.x, s.z, 0.7, 0.7, 1.4, rt::c_rgb(130, 100, 60));
        // The centres are 1.45 apart and each crate is 1.4 wide, leaving a gap of 0.05 between the
        // two lower ones. The third spans 1.4 to 2.8 above the floor.
        ag_block("Crate", s.x + 1.45, s.z, 0.7, 0.7, 1.4, rt::c_rgb(120, 92, 56));
        ag_box("Crate", s.x + 0.7, -2.1, s.z, 0.7, 0.7, 0.7, rt::c_rgb(136, 106, 64), "solid");  // on the two
    }
    const double shed = rt::c_rgb(110, 120, 100);
    ag_wall(4, -22, 16, -22, 3, shed);
    ag_wall(4, -14, 16, -14, 3, shed);
    ag_wall(16, -22, 16, -14, 3, shed);
    // The shed's fourth side, with an unlocked door centred at z = -18.
    ag_wall_door(4, -22, 4, -14, 0.5, 3, shed, "");
    // The underside lies at 3, exactly on the wall tops, and the roof reaches 0.2 beyond the wall
    // lines on each side.
    ag_box("Shed roof", 10, -3.1, -18, 6.2, 0.1, 4.2, rt::c_rgb(80, 70, 60), "solid");
    ag_light(10, -2.6, -18, rt::c_rgb(255, 240, 200), 1.8, 8);
    picks({{"armor", 13, -20, 100}, {"smg", 13, -16, 60}, {"ammo", -26, -20, 0}, {"rifle", 22, 16, 60},
           {"ammo", -12, 20, 0}});
    guards({{"Sentry", -20, -10, 3.1, 1, "soldier", "-20_-10_-20_8"},
            {"Sentry", -14, 2, 1.5, 2, "soldier", ""},
            {"Patrol", 0, 0, 0, 2, "soldier", "0_0_12_0_12_-8_0_-8"},
            {"Shed guard", 10, -11, 3.1, 1, "guard", ""},
            {"Tower guard", 20, 9, 3.1, 3, "soldier", ""},
            {"Dam patrol", 24, 26, 1.5, 2, "soldier", "8_26_32_26"},
            {"Officer", 32, 18, 3.6, 4, "officer", ""}});
    ag_exit(34, 27);
    ag_light(0, -30, 0, rt::c_rgb(170, 170, 220), 2.5, 120);
    ag_light(30, -4, 26, rt::c_rgb(120, 255, 140), 1.6, 10);
    // Saved as the stage's camera: the view the title's backdrop orbits.
    demo_view(0, -3, 6, rt::get(keys::ed_yaw), 0.16, 30);
    ag_light(-30, -4, -24, rt::c_rgb(255, 210, 150), 1, 12);
}

// A hall split by a corridor into three labs a side; one lab door is locked.
void facility() {
    const double wall = rt::c_rgb(168, 174, 180);
    ag_room(-20, -30, 20, 30, 3.4, wall);
    // Indexed as 3 * s + j, the side first and then the lab from low z to high. Entry 3 is
    // therefore the lab at x > 2 and z from -30 to -10, the one that holds the mainframe. The
    // lock's name must equal the item name of the keycard pickup.
    const std::string_view locks[6] = {"", "", "", "keycard", "", ""};
    for (int s = 0; s < 2; s++) {
        // x is the corridor wall of this side and x0 the low end of its 18-unit partitions, which
        // run from -20 to -2 or from 2 to 20.
        double x = s == 0 ? -2 : 2, x0 = s == 0 ? -20 : 2;
        // Three 20-unit stretches cover z from -30 to 30, with doors at their middles: -20, 0 and
        // 20.
        for (int j = 0; j < 3; j++)
            ag_wall_door(x, 20 * j - 30, x, 20 * j - 10, 0.5, 3.4, rt::c_rgb(150, 160, 170), locks[3 * s + j]);
        ag_wall(x0, -10, x0 + 18, -10, 3.4, wall);
        ag_wall(x0, 10, x0 + 18, 10, 3.4, wall);
    }
    // The underside meets the tops of the 3.4-unit walls, and the extra 0.2 covers their outer
    // faces, which lie 0.15 outside the room's lines.
    ag_box("Ceiling", 0, -3.5, 0, 20.2, 0.1, 30.2, rt::c_rgb(170, 172, 176), "solid");
    for (Spot s : {Spot{-12, -20}, Spot{-12, 0}, Spot{-12, 20}, Spot{11, -20}, Spot{11, 0}, Spot{11, 20}}) {
        ag_block("Lab bench", s.x, s.z - 3, 3, 0.6, 0.95, rt::c_rgb(190, 192, 196));
        ag_block("Lab bench", s.x, s.z + 3.5, 3, 0.6, 0.95, rt::c_rgb(190, 192, 196));
        // Puts the cabinet near the outer wall on either side, at x = -18.5 or 18.
        ag_block("Cabinet", s.x < 0 ? s.x - 6.5 : s.x + 7, s.z, 0.4, 1.2, 2, rt::c_rgb(90, 110, 130));
        ag_light(s.x, -3.2, s.z, rt::c_rgb(235, 245, 255), 1.2, 10);
    }
    for (double i = 0; i < 4; i++) ag_light(0, -3.2, 16 * i - 24, rt::c_rgb(220, 235, 255), 1, 9);
    // Lies in a lab with an unlocked door. If it were moved behind the locked one, the player
    // could not reach the key that opens it.
    ag_pick("keycard", -15, 22, 0);
    ag_console("Mainframe", 14, -26, 0);
    picks({{"shotgun", -16, -24, 15}, {"armor", 15, 24, 100}, {"ammo", -16, 4, 0}, {"ammo", 16, 4, 0}});
    guards({{"Lab guard", -12, -16, 1.5, 1, "guard", ""},
            {"Scientist", -10, 2, 2.4, 1, "scientist", "-10_2_-14_-4"},
            {"Corridor patrol", 0, 6, 3.1, 2, "guard", "0_6_0_26_0_-18"},
            {"Lab guard", -14, 18, 0.7, 2, "guard", ""},
            {"Scientist", 12, 2, 4, 1, "scientist", ""},
            {"Lab guard", 12, 18, 4.3, 2, "guard", "12_18_16_14"},
            {"Security chief", 14, -20, 3.1, 4, "officer", ""},
            {"Lab guard", 8, -16, 4.6, 2, "guard", ""}});
    ag_exit(0, 27.5);
}

struct Line {
    double x1, z1, x2, z2;
};

// A hall divided by inner walls, with drums and red and warm lamps.
void bunker() {
    const double wall = rt::c_rgb(88, 96, 84);
    ag_room(-25, -25, 25, 25, 3, wall);
    // The spaces between wall ends are the passages. At x = -4, for instance, one wall stops at z
    // = -14 and the next starts at -8, leaving a 6-unit opening, so moving an end can close a
    // route.
    const Line inner[15] = {{-25, -12, -10, -12}, {-4, -25, -4, -14}, {-4, -8, -4, 6},   {-18, 0, -4, 0},
                            {-18, 0, -18, 14},    {-25, 18, -10, 18}, {-10, 10, -10, 25}, {4, -18, 25, -18},
                            {4, -18, 4, -6},      {10, -10, 10, 8},   {10, 8, 20, 8},     {2, 14, 2, 25},
                            {2, 14, 6, 14},       {16, 14, 16, 25},   {18, -10, 18, 2}};
    for (const Line& w : inner) ag_wall(w.x1, w.z1, w.x2, w.z2, 3, wall);
    // Part of the front of the room that holds the disk. The door is centred at x = 13, and the
    // stretch from x = 6 to 10 beside this wall stays open.
    ag_wall_door(10, 14, 16, 14, 0.5, 3, wall, "");
    ag_box("Ceiling", 0, -3.1, 0, 25.2, 0.1, 25.2, rt::c_rgb(40, 42, 38), "solid");
    for (Spot s : {Spot{-20, -18}, Spot{-8, -20}, Spot{-14, 8}, Spot{14, -22}, Spot{22, -4}, Spot{6, 4}, Spot{-22, 22},
                   Spot{12, 20}})
        ag_block("Drum", s.x, s.z, 0.45, 0.45, 1.2, rt::c_rgb(70, 90, 60));
    const Spot lamps[11] = {{-20, -20}, {-10, -6}, {-20, 8}, {-16, 22}, {0, -20}, {0, 10},
                            {14, -12},  {20, -22}, {14, 3},  {8, 20},   {20, 20}};
    // Every third lamp is red, at k = 0, 3, 6 and 9; the other seven are warm.
    for (int k = 0; k < 11; k++)
        ag_light(lamps[k].x, -2.8, lamps[k].z, k % 3 == 0 ? rt::c_rgb(255, 60, 40) : rt::c_rgb(255, 220, 160), 1.8,
                 11);
    ag_pick("disk", 13, 20, 0);
    picks({{"rifle", -22, 22, 60}, {"armor", 22, -22, 100}, {"armor", -7, 3, 50}, {"ammo", 14, -14, 0},
           {"shotgun", -22, -4, 15}});
    guards({{"Bunker guard", -8, -18, 4.7, 1, "soldier", "-8_-18_-8_-10"},
            {"Bunker guard", -12, 6, 1.5, 2, "soldier", ""},
            {"Bunker guard", -20, 12, 0, 2, "soldier", "-20_12_-20_4_-12_4"},
            {"Bunker guard", -6, 22, 1.5, 3, "soldier", ""},
            {"Bunker guard", 7, -8, 0, 2, "soldier", "7_-8_7_10"},
            {"Bunker guard", 14, -4, 3.1, 4, "soldier", ""},
            {"Bunker guard", 22, 10, 4.7, 2, "soldier", "22_10_22_-6"},
            {"Commandant", 12, 21, 3.1, 3, "officer", ""},
            {"Bunker guard", 20, 20, 3.9, 4, "soldier", ""}});
    ag_exit(22, -22);
}

}  // namespace

void ag_stage_begin(std::string_view name, double stage, std::string_view obj, double bg, std::string_view fog,
                    double floor_col, double hw, double hd, double x, double z, double yaw) {
    demo_scene_begin(name, "3d");
    rt::sc_set("bg", num(bg));
    rt::sc_set("amb", num(0.5));
    rt::sc_set("floor", num(0));
    rt::sc_set("grav", num(12));
    // Clamping keeps the index inside the track table: a stage below 1 uses the first track and
    // one above 3 the last.
    int track = static_cast<int>(std::clamp(stage - 1, 0.0, 2.0));
    rt::sc_set("music", text(ag_music(kStageTracks[track])));
    // The objectives arrive as one text such as "consoles_2,kill_5,exit". Commas and underscores
    // are used inside it because semicolons and equals signs already separate the pairs of "ex".
    rt::sc_set("ex", text("mode=fps;stage=" + rt::display(num(stage)) + ";obj=" + std::string(obj) +
                          ";fog=" + std::string(fog) + ";shade=0;rim=0"));
    ag_floor(hw, hd, floor_col);
    double spawn = rt::nd_add(text("spawn"), text("Spawn"), 0);
    rt::nd_set(spawn, "px", num(x));
    rt::nd_set(spawn, "pz", num(z));
    rt::nd_set(spawn, "ry", num(yaw));
    // The player's body shares the spawn point's x, z and yaw. Its centre at -0.9 with a half
    // height of 0.9 puts the feet on the floor.
    double agent = rt::nd_add(text("actor"), text("Agent"), 0);
    for (auto [column, v] : {std::pair{"px", x}, {"py", -0.9}, {"pz", z}, {"ry", yaw}, {"sx", 0.32}, {"sy", 0.9},
                             {"sz", 0.32}, {"d", 6.2}, {"c", 1.0}})
        rt::nd_set(agent, column, num(v));
    rt::nd_set(agent, "tag", text("player"));
    rt::nd_set(agent, "col", num(rt::c_rgb(40, 44, 60)));
    demo_view(x, -1, z, yaw, 0.6, 40);
}

bool ag_stage1() {
    // The floor's half sizes, 42 by 32, match the lines of the fence and dam, so a change to one
    // needs the other.
    ag_stage_begin("Reservoir", 1, "consoles_2,kill_5,exit", rt::c_rgb(70, 78, 110), "70,78,110,25,95",
                   rt::c_rgb(84, 92, 70), 42, 32, -32, -25, 0.7);
    reservoir();
    return demo_save("scenes/stage1.vscene");
}

bool ag_stage2() {
    ag_stage_begin("Facility", 2, "item_keycard,consoles_1,kill_6,exit", rt::c_rgb(14, 16, 20), "20,24,30,18,60",
                   rt::c_rgb(118, 124, 130), 21, 31, 0, -27, 0);
    // Replaces the 0.5 that ag_stage_begin has just written, so it has to come after that call.
    rt::sc_set("amb", num(0.42));
    facility();
    return demo_save("scenes/stage2.vscene");
}

bool ag_stage3() {
    // The floor reaches 1 unit past the 25-unit walls. The player starts in the corner at (-22,
    // -22), across the hall from the exit at (22, -22).
    ag_stage_begin("Bunker", 3, "item_disk,kill_all,exit", rt::c_rgb(6, 6, 8), "8,10,8,10,40", rt::c_rgb(60, 64, 58),
                   26, 26, -22, -22, 0.8);
    rt::sc_set("amb", num(0.32));
    bunker();
    return demo_save("scenes/stage3.vscene");
}

}  // namespace editor
