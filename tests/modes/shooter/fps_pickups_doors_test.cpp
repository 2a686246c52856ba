// Pickups and doors over a built scene, with the player placed through fp_x and fp_z.
#include <cmath>

#include "modes/shooter/rt_guard.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;

// Calls fps_pickups and fps_doors directly on a small scene, without the frame loop around them.
// Both take the player's position from fp_x and fp_z and not from the player's node, so the tests
// move the player by writing those keys after fps_enter. Pickups report through the node's vis,
// the message and the ammunition counts, doors through an opening between 0 and 1 kept per door
// row. Neither is cached on entry: pickups and locks added later still take effect.
class Pickups : public FpsTest {
protected:
    Pickups() {
        player(0, 0);
        fps_enter();
    }
};

TEST_F(Pickups, WhatEachPickupGives) {
    const struct {
        const char* what;
        const char* options;
        double armour_before;
        bool taken;
        const char* msg;
    } cases[] = {
        {"pistol already owned, no amount", "item=pistol", 0, true, "Picked up 14 rounds"},
        {"new rifle, 3 rounds", "item=rifle;amount=3", 0, true, "Picked up a D5 Assault Rifle"},
        {"ammo", "", 0, true, "Picked up ammunition"},
        {"armour at 100 stays", "item=armor", 100, false, ""},
        {"armour 90 + 25", "item=armor;amount=25", 90, true, "Picked up body armour"},
        {"unarmed is an item", "item=unarmed", 0, true, "Obtained: unarmed"},
        {"item with underscores", "item=red_key_card", 0, true, "Obtained: red key card"},
    };
    // The cases share one player and run in order, so the checks after the loop see the sum of all
    // of them.
    for (const auto& c : cases) {
        double row = pickup(0.5, 0.5, c.options);
        rt::put(keys::fp_armor, c.armour_before);
        rt::put(keys::fp_msg, rt::text(""));
        plat.calls.clear();
        fps_pickups();
        EXPECT_EQ(col(row, "vis") < 0.5, c.taken) << c.what;
        EXPECT_EQ(str("fp_msg"), c.msg) << c.what;
        // Both armour rows end at 100: the full one is left alone, and 90 + 25 = 115 is capped.
        if (c.armour_before > 0) {
            EXPECT_EQ(n("fp_armor"), 100) << c.what;
        }
        EXPECT_EQ(plat_count("plat_sfx") > 0, c.taken) << c.what;
        // The armour refused at 100 is still visible and in reach, so without the new tag the next
        // case would pick it up too.
        rt::nd_set(row, "tag", rt::text("used"));
    }
    EXPECT_EQ(fps_mag(3), 3);
    EXPECT_EQ(fps_res(3), 30);  // 0 from its pickup, a magazine from the ammo box
    EXPECT_EQ(n("fp_w"), 3);    // the new rifle is in hand
    EXPECT_EQ(texts("fp_items"), (std::vector<std::string>{"unarmed", "red_key_card"}));
    // Pistol: 21 + 14 from the pickup, + 7 from the ammo box.
    EXPECT_EQ(fps_res(1), 42);
}

TEST_F(Pickups, ReachAndCaps) {
    // The limit is a squared distance below 1.3. This one lies on it and stays, while 1.14 squared
    // is 1.2996 and is taken.
    double edge = pickup(std::sqrt(1.3), 0, "item=shotgun");
    double inside = pickup(0, 1.14, "item=shotgun");
    rt::nd_set(inside, "py", rt::num(-40));  // height plays no part
    fps_pickups();
    EXPECT_GT(col(edge, "vis"), 0.5);
    EXPECT_LT(col(inside, "vis"), 0.5);
    // A new shotgun brings 10 rounds: 5 fill the magazine and 5 go to the reserve. The second one
    // below adds all 10 to the reserve, making 15.
    EXPECT_EQ(fps_mag(4), 5);
    EXPECT_EQ(fps_res(4), 5);
    rt::put(keys::fp_x, 1);
    fps_pickups();
    EXPECT_EQ(fps_res(4), 15);
    EXPECT_EQ(str("fp_msg"), "Picked up 10 rounds");

    fps_give(2, 30);
    rt::put("fp_res2", 230);
    pickup(1, 0.5, "item=smg;amount=60");
    fps_pickups();
    // 230 + 60 = 290 is capped at 240, yet the message still names the full 60.
    EXPECT_EQ(fps_res(2), 240);
    EXPECT_EQ(str("fp_msg"), "Picked up 60 rounds");
}

class Doors : public FpsTest {
protected:
    Doors() {
        player(20, 20);
        door = box(0, 0, 0, 1, 1, 0.2, "door");
        fps_enter();
        at(20, 20);
    }
    void at(double x, double z) {
        rt::put(keys::fp_x, x);
        rt::put(keys::fp_z, z);
    }
    double open() { return n(keys::indexed(keys::door_o, door)); }
    double door;
};

TEST_F(Doors, ReachOfThePlayer) {
    const struct {
        const char* what;
        double x, z;
        bool opens;
    } cases[] = {
        {"inside", 0.5, 0, true}, {"2 beside a face", 0, 2.2, true}, {"2.2 beside a face", 0, 2.4, false},
        {"near a corner", 1 + 1.4, 0.2 + 1.4, true}, {"past a corner", 1 + 1.5, 0.2 + 1.5, false},
    };
    for (const auto& c : cases) {
        // Shut again for each case, since the opening carries over between calls.
        rt::put(keys::indexed(keys::door_o, door), 0);
        at(c.x, c.z);
        // Reach is measured from the nearest point of the box, not its centre. At the corner,
        // offsets of 1.4 and 1.4 are 1.98 away and open it; 1.5 and 1.5 are 2.12 away and do not.
        fps_doors(0.1);
        EXPECT_EQ(open() > 0, c.opens) << c.what;
    }
}

TEST_F(Doors, EasesOpenAndShutWithOneSound) {
    at(0, 1);
    std::vector<double> seen;
    for (int i = 0; i < 4; i++) {
        fps_doors(0.1);
        seen.push_back(open());
    }
    at(20, 20);
    for (int i = 0; i < 2; i++) {
        fps_doors(0.1);
        seen.push_back(open());
    }
    // Opening gains 0.26 per 0.1 s step and stops at 1, where a fourth step would give 1.04.
    // Closing is slower, at 0.16 a step.
    const double want[] = {0.26, 0.52, 0.78, 1, 0.84, 0.68};
    for (size_t i = 0; i < seen.size(); i++) EXPECT_NEAR(seen[i], want[i], 1e-9) << i;
    at(0, 1);
    fps_doors(0.1);  // pushed open again while closing: no second sound
    EXPECT_EQ(plat_count("plat_sfx"), 1);
    // The opening stood at 0.68 + 0.26 = 0.94, so these steps bring it to 1, where the box has
    // risen by 2.05.
    for (int i = 0; i < 5; i++) fps_doors(0.1);
    EXPECT_NEAR(col(door, "py"), -2.05, 1e-12);
}

TEST_F(Doors, LockedDoorSaysSoOncePerApproach) {
    with_options(door, "lock=keycard");
    at(0, 1);
    fps_doors(0.1);
    EXPECT_EQ(str("fp_msg"), "This door needs the keycard");
    rt::put(keys::fp_msg, rt::text(""));
    fps_doors(0.1);
    EXPECT_EQ(str("fp_msg"), "");
    EXPECT_EQ(open(), 0);
    at(20, 20);
    // A call with the player out of reach is what lets the message appear again.
    fps_doors(0.1);
    at(0, 1);
    fps_doors(0.1);
    EXPECT_EQ(str("fp_msg"), "This door needs the keycard");
    rt::put(keys::fp_msg, rt::text(""));
    rt::list_push("fp_items", rt::text("keycard"));
    // The player has not moved, so the key counts at once, without a new approach.
    fps_doors(0.1);
    EXPECT_GT(open(), 0);
    EXPECT_EQ(str("fp_msg"), "");
}

TEST_F(Doors, OnlyAlertGuardsOpenThem) {
    // The guard is 1.3 from the door's face and the player is far away, so only the guard can open
    // it.
    guard(0, 1.5);
    gd_reset();
    fps_doors(0.1);
    EXPECT_EQ(open(), 0);
    gset(0, "st", 1);
    fps_doors(0.1);
    EXPECT_GT(open(), 0);
}

}  // namespace
