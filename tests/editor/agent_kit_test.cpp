// The Vesk Agent kit and objects as tables of the nodes they append: wall pieces, the
// door's gap and lintel, rooms, floors and their darker colour, guards, pickups,
// consoles and the exit.
#include <cmath>

#include "editor/demos/agent_kit.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

class AgentKitTest : public EditorTest {
protected:
    // Opens an empty 3D scene before each test body, so that the kit has a store to append to.
    AgentKitTest() { rt::sc_new(rt::text("Kit"), rt::text("3d")); }
};

// Reads a cell as display text, which lets one comparison serve any column; coln reads it as a
// number.
std::string col(std::string_view column, double row) { return rt::display(rt::nd_get(row, column)); }
double coln(std::string_view column, double row) { return rt::to_num(rt::nd_get(row, column)); }

// One node as (name, px, pz, sx, sy, sz, py).
struct Box {
    // sx, sy and sz are half sizes: a wall 8 long has sx 4. Up is negative, so a wall of height 3
    // standing on the ground has its centre at py -1.5.
    std::string_view name;
    double px, pz, sx, sy, sz, py;
};

void expect_boxes(const std::vector<Box>& want, std::string_view what) {
    // ASSERT leaves just this helper, so the caller's table goes on with its next case. The count
    // is checked first to keep the loop from reading rows that do not exist.
    ASSERT_EQ(rt::nd_count(), want.size()) << what;
    for (size_t r = 0; r < want.size(); r++) {
        const Box& b = want[r];
        double row = static_cast<double>(r);
        EXPECT_EQ(col("name", row), b.name) << what << " row " << r;
        const double got[6] = {coln("px", row), coln("pz", row), coln("sx", row),
                               coln("sy", row), coln("sz", row), coln("py", row)};
        const double exp[6] = {b.px, b.pz, b.sx, b.sy, b.sz, b.py};
        for (int i = 0; i < 6; i++) EXPECT_NEAR(got[i], exp[i], 1e-9) << what << " row " << r << " value " << i;
    }
}

}  // namespace

TEST_F(AgentKitTest, WallsDoorsAndRooms) {
    struct Case {
        std::string_view what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*build)();
        std::vector<Box> nodes;
    };
    // The expected pieces are at most 8 long and equal within a run: 24 gives three of 8, while
    // 24.5 gives four of 6.125, with half size 3.0625. A door gap is 2 wide and 2.2 high. For the
    // middle door it spans -1 to 1, leaving a wall from -4 to -1 with its centre at -2.5. Under a
    // height of 3.2 the lintel is 1 high, so its half size is 0.5 and its centre -(2.2 + 0.5) =
    // -2.7. A height of 2 gives -0.2 and so a half size of -0.1.
    const Case cases[] = {
        {"a point is one piece along x", [] { ag_wall(3, 4, 3, 4, 2, 1); }, {{"Wall", 3, 4, 0, 1, 0.15, -1}}},
        {"24 long: three pieces",
         [] { ag_wall(0, 0, 24, 0, 3, 1); },
         {{"Wall", 4, 0, 4, 1.5, 0.15, -1.5}, {"Wall", 12, 0, 4, 1.5, 0.15, -1.5}, {"Wall", 20, 0, 4, 1.5, 0.15, -1.5}}},
        {"24.5 long: four pieces",
         [] { ag_wall(0, 0, 24.5, 0, 3, 1); },
         {{"Wall", 3.0625, 0, 3.0625, 1.5, 0.15, -1.5},
          {"Wall", 9.1875, 0, 3.0625, 1.5, 0.15, -1.5},
          {"Wall", 15.3125, 0, 3.0625, 1.5, 0.15, -1.5},
          {"Wall", 21.4375, 0, 3.0625, 1.5, 0.15, -1.5}}},
        {"along z, backwards",
         [] { ag_wall(1, 5, 1, -5, 2, 1); },
         {{"Wall", 1, 2.5, 0.15, 1, 2.5, -1}, {"Wall", 1, -2.5, 0.15, 1, 2.5, -1}}},
        {"door in the middle",
         [] { ag_wall_door(-4, 0, 4, 0, 0.5, 3.2, 1, ""); },
         {{"Wall", -2.5, 0, 1.5, 1.6, 0.15, -1.6},
          {"Wall", 2.5, 0, 1.5, 1.6, 0.15, -1.6},
          {"Lintel", 0, 0, 1, 0.5, 0.15, -2.7},
          {"Door", 0, 0, 1, 1.1, 0.08, -1.1}}},
        {"door at t = 0 reaches past the end",
         [] { ag_wall_door(0, 0, 8, 0, 0, 3, 1, ""); },
         {{"Wall", -0.5, 0, 0.5, 1.5, 0.15, -1.5},
          {"Wall", 4.5, 0, 3.5, 1.5, 0.15, -1.5},
          {"Lintel", 0, 0, 1, 0.4, 0.15, -2.6},
          {"Door", 0, 0, 1, 1.1, 0.08, -1.1}}},
        {"a wall lower than the door: negative lintel",
         [] { ag_wall_door(0, -4, 0, 4, 0.5, 2, 1, ""); },
         {{"Wall", 0, -2.5, 0.15, 1, 1.5, -1},
          {"Wall", 0, 2.5, 0.15, 1, 1.5, -1},
          {"Lintel", 0, 0, 0.15, -0.1, 1, -2.1},
          {"Door", 0, 0, 0.08, 1.1, 1, -1.1}}},
    };
    for (const Case& c : cases) {
        // Each case compares rows from 0, so nodes of the case before must be gone.
        rt::sc_clear();
        c.build();
        expect_boxes(c.nodes, c.what);
    }
    // The door's row is the one given back; a lock renames and recolours it.
    rt::sc_clear();
    // Two walls and the lintel take rows 0 to 2, which makes the door row 3.
    EXPECT_EQ(ag_wall_door(-4, 0, 4, 0, 0.5, 3.2, rt::c_rgb(150, 160, 170), ""), 3);
    EXPECT_EQ(col("ex", 3), "");
    // The door has a colour of its own, whatever colour the wall was given.
    EXPECT_EQ(coln("col", 3), rt::c_rgb(80, 98, 130));
    EXPECT_EQ(col("tag", 3), "door");
    EXPECT_EQ(col("tag", 2), "solid");
    // The scene is not cleared before this call, so its four nodes are rows 4 to 7.
    EXPECT_EQ(ag_wall_door(-4, 0, 4, 0, 0.5, 3.2, 0, "keycard"), 7);
    EXPECT_EQ(col("name", 7), "Locked door");
    EXPECT_EQ(coln("col", 7), rt::c_rgb(140, 60, 50));
    EXPECT_EQ(col("ex", 7), "lock=keycard");
    // A room of 40 by 60: 5 + 5 pieces along x, then 8 + 8 along z.
    rt::sc_clear();
    ag_room(-20, -30, 20, 30, 3.4, 1);
    // 40 / 8 is 5 pieces; 60 / 8 is 7.5, rounded up to 8 pieces of 7.5. The sides take rows 0 to
    // 4, 5 to 9, 10 to 17 and 18 to 25, and the checks below look at the first row of each.
    ASSERT_EQ(rt::nd_count(), 26);
    EXPECT_EQ(coln("pz", 0), -30);
    EXPECT_EQ(coln("pz", 5), 30);
    EXPECT_EQ(coln("px", 10), -20);
    EXPECT_EQ(coln("sz", 10), 3.75);
    EXPECT_EQ(coln("px", 18), 20);
    for (double r = 0; r < 26; r++) EXPECT_EQ(col("tag", r), "solid");
}

TEST_F(AgentKitTest, FloorTiles) {
    struct Case {
        double hw, hd, tiles, nz;
    };
    // hw and hd are half sizes, and the counts fit tiles of at most 10 a side: 84 by 64 gives 9 by
    // 7 = 63. A floor without width has no tiles at all.
    const Case cases[] = {{42, 32, 63, 7}, {21, 31, 35, 7}, {26, 26, 36, 6}, {0, 10, 0, 2}};
    // The dark shade is nine tenths of each channel with the fraction dropped: 84 gives 75.6 and
    // so 75.
    const double c = rt::c_rgb(84, 92, 70), dark = rt::c_rgb(75, 82, 63);
    for (const Case& k : cases) {
        rt::sc_clear();
        ag_floor(k.hw, k.hd, c);
        ASSERT_EQ(rt::nd_count(), k.tiles) << k.hw;
        // With no tiles there is no row to read, and nx would be a zero divisor.
        if (k.tiles == 0) continue;
        double nx = k.tiles / k.nz;
        EXPECT_NEAR(coln("sx", 0), k.hw / nx, 1e-12);
        EXPECT_NEAR(coln("sz", 0), k.hd / k.nz, 1e-12);
        // The first tile's centre lies half a tile in from the edge: -42 + 42 / 9 for the first
        // case.
        EXPECT_NEAR(coln("px", 0), -k.hw + k.hw / nx, 1e-12);
        EXPECT_EQ(coln("py", 0), 0.02);
        EXPECT_EQ(coln("col", 0), c);
        EXPECT_EQ(coln("col", 1), dark);     // the next along z
        EXPECT_EQ(coln("col", k.nz), dark);  // the next along x
        // Rows run along z first, so nz + 1 is the diagonal neighbour of tile 0 and has its colour
        // again, as on a chessboard.
        EXPECT_EQ(coln("col", k.nz + 1), c);
        EXPECT_EQ(col("tag", 0), "deco");
        EXPECT_EQ(col("name", 0), "Floor");
    }
}

TEST_F(AgentKitTest, GuardsPickupsConsolesExit) {
    struct GuardCase {
        std::string_view look, patrol, ex;
        double r, g, b;
    };
    // The patrol part appears in the options only when a route is given; the first case is the one
    // that has it.
    const GuardCase guards[] = {
        {"soldier", "0_0_12_0_12_-8_0_-8", "weapon=2;look=soldier;patrol=0_0_12_0_12_-8_0_-8", 86, 98, 58},
        {"guard", "", "weapon=2;look=guard", 70, 82, 104},
        {"officer", "", "weapon=2;look=officer", 60, 64, 58},
        {"scientist", "", "weapon=2;look=scientist", 225, 225, 218},
    };
    for (const GuardCase& g : guards) {
        rt::sc_clear();
        double row = ag_guard("Patrol", 1, 2, 0.5, 2, g.look, g.patrol);
        EXPECT_EQ(col("ex", row), g.ex);
        EXPECT_EQ(coln("col", row), rt::c_rgb(g.r, g.g, g.b)) << g.look;
        EXPECT_EQ(col("kind", row), "actor");
        EXPECT_EQ(col("tag", row), "guard");
        EXPECT_EQ(coln("b", row), 1);
        EXPECT_EQ(coln("c", row), 0);
        EXPECT_EQ(coln("d", row), 6);
        EXPECT_EQ(coln("sy", row), 0.9);
        EXPECT_EQ(coln("ry", row), 0.5);
    }
    struct PickCase {
        std::string_view item;
        double amount;
        std::string_view ex;
    };
    // An amount of zero or less is left out of the options, and a fraction is kept as it is.
    const PickCase picks[] = {{"ammo", 0, "item=ammo"}, {"smg", 60, "item=smg;amount=60"}, {"armor", -5, "item=armor"},
                              {"armor", 2.5, "item=armor;amount=2.5"}};
    for (const PickCase& p : picks) {
        rt::sc_clear();
        double row = ag_pick(p.item, -26, -20, p.amount);
        EXPECT_EQ(col("name", row), "Pickup " + std::string(p.item));
        EXPECT_EQ(col("ex", row), p.ex);
        EXPECT_EQ(col("tag", row), "pickup");
        EXPECT_EQ(coln("col", row), rt::c_rgb(240, 200, 60));
    }
    rt::sc_clear();
    // The row given back is the console's body, not the screen that follows it in row 1.
    EXPECT_EQ(ag_console("Alarm console 1", 3, 4, 1.2), 0);
    EXPECT_EQ(col("ex", 0), "hp=60");
    EXPECT_EQ(col("tag", 0), "console");
    EXPECT_EQ(coln("ry", 0), 1.2);
    EXPECT_EQ(col("name", 1), "Alarm console 1 screen");
    EXPECT_EQ(col("tag", 1), "deco");
    // The screen does not take over the body's turn of 1.2.
    EXPECT_EQ(coln("ry", 1), 0);
    EXPECT_EQ(coln("py", 1), -1.22);
    // The pad comes first as row 2; the row returned is the trigger's.
    EXPECT_EQ(ag_exit(34, 27), 3);
    EXPECT_EQ(col("name", 2), "Extraction pad");
    EXPECT_EQ(col("kind", 3), "trigger");
    EXPECT_EQ(col("tag", 3), "zone");
    EXPECT_EQ(coln("col", 3), rt::c_rgb(154, 83, 214));
    EXPECT_EQ(coln("a", 3), 0);
    EXPECT_EQ(col("txt", 3), "exit");
    EXPECT_EQ(ag_light(1, -2, 3, rt::c_rgb(255, 60, 40), 1.8, 11), 4);
    EXPECT_EQ(coln("py", 4), -2);
    EXPECT_EQ(coln("a", 4), 1.8);
    EXPECT_EQ(coln("b", 4), 11);
    // Five nodes since the clear have used ids 1 to 5, so clearing also starts the ids afresh.
    EXPECT_EQ(rt::to_num(rt::sc_get("nextid", rt::num(0))), 6);
}
