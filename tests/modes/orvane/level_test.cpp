// Level entry over ".marks" fixtures: parsing, kinds, monsters, start point, caches.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// One letter makes top-ups possible, and twelve monsters already exceed the ten that they aim for.
std::string twelve_monsters() {
    std::string twelve = "letter1 0 0 0\n";
    for (int i = 0; i < 12; i++) twelve += "monster" + std::to_string(i) + " 0 10 0\n";
    return twelve;
}

// Each mark is a line with a name and then x, y and z. The odd spacing, short lines and blank
// lines in "fields" are the test data, so tidying them would change what is tested.
void add_levels() {
    orvafix::add_project("levels", {
        {"assets/levels/crlf.marks", "portal1 1 2 3\r\nnpc_a 4 5 6\r\n"},
        {"assets/levels/lf.marks", "portal1 1 2 3\nnpc_a 4 5 6\n"},
        {"assets/levels/fields.marks", "portal1 1 2 3 extra\nportal2 1  2 3\nportal3 x y\n\n  \n"},
        {"assets/levels/names.marks", "npcportal 1 1 1\nPortal 2 2 2\nthing 3 3 3\nmonster 5 5 5\n"},
        {"assets/levels/three.marks",
         "letter1 0 0 0\nletter2 10 0 10\nletter3 -10 0 -10\nmonster1 0 0 0\nmonster2 1 1 1\n"},
        {"assets/levels/twelve.marks", twelve_monsters()},
        {"assets/levels/noletters.marks", "monster1 0 0 0\nmonster2 0 0 0\n"},
        {"assets/levels/portalstart.marks", "playerStart 0 0 0\nportal1 5 0 5\n"},
        {"assets/levels/start.marks", "playerStart 1 2 3\nplayerStart 4 5 6\n"},
        {"assets/levels/letters.marks", "letter1 0 0 0\nletter2 1 0 0\nletter3 2 0 0\nletter4 3 0 0\n"},
    });
}

class OrvaLevel : public OrvaTest {
protected:
    OrvaLevel() {
        add_levels();
        project("levels");
    }
    std::vector<double> triple(std::string_view xs, std::string_view ys, std::string_view zs, double i) {
        return {at(xs, i), at(ys, i), at(zs, i)};
    }
    std::vector<double> ball() { return {n(k::ov_bx), n(k::ov_by), n(k::ov_bz)}; }
    // Empties the object lists between two loads, so that counts and indexes refer to the latest
    // level alone. The score, points, start and cached data stay, and several tests depend on
    // that.
    void clear_lists() {
        for (std::string_view name : k::kListNames) rt::list_clear(name);
    }
};

// A carriage return left on a line would end up in its last field, the z value. The fixed string
// also rules out two loads that agree only because both are empty.
TEST_F(OrvaLevel, CrLfReadsLikeLf) {
    ov_load_level("crlf");
    std::string crlf = s(k::sp_x) + s(k::sp_y) + s(k::sp_z) + s(k::sn_x) + s(k::sn_y) + s(k::sn_z);
    clear_lists();
    ov_load_level("lf");
    EXPECT_EQ(s(k::sp_x) + s(k::sp_y) + s(k::sp_z) + s(k::sn_x) + s(k::sn_y) + s(k::sn_z), crlf);
    EXPECT_EQ(crlf, "[1][2][3][4][5][6]");
}

// The double space yields an empty field that reads as 0 and pushes the 2 into z, while the 3
// becomes an ignored fifth field. The line "portal3 x y" has too few fields and makes nothing.
TEST_F(OrvaLevel, FieldsSplitAtSingleSpaces) {
    ov_load_level("fields");
    ASSERT_EQ(len(k::sp_x), 2);
    EXPECT_EQ(triple(k::sp_x, k::sp_y, k::sp_z, 0), (std::vector<double>{1, 2, 3}));  // fifth field ignored
    EXPECT_EQ(triple(k::sp_x, k::sp_y, k::sp_z, 1), (std::vector<double>{1, 0, 2}));  // two spaces: y empty
    EXPECT_EQ(s(k::sp_v), "[-1, -1]");
}

// Matching is case-sensitive and looks at the start of the name, so "npcportal" goes by its "npc".
// A number after the kind is not required, as "monster" shows.
TEST_F(OrvaLevel, TheNamesPrefixDecidesItsKind) {
    ov_load_level("names");
    EXPECT_EQ(len(k::sn_x), 1);  // npcportal is a character
    EXPECT_EQ(len(k::sp_x), 0);  // Portal (capital P) and thing make nothing
    ASSERT_EQ(len(k::sm_x), 1);
    EXPECT_EQ(triple(k::sm_x, k::sm_y, k::sm_z, 0), (std::vector<double>{5, 1, 5}));  // 4 above the mark
    // Without names in the manifest the default name; with an empty list, nothing.
    EXPECT_EQ(s(k::sn_name), "[维]");
    clear_lists();
    rt::put(k::ov_names, rt::list_new());
    ov_load_level("names");
    EXPECT_EQ(rt::display(rt::list_get(k::sn_name, 0)), "");
}

// Level "three" has two marked monsters and gets eight more. Level "twelve" is over ten already
// and keeps all of its own. Without letters there is nowhere to place top-ups, so two stay two.
TEST_F(OrvaLevel, MonstersAreToppedUpToTenNearLetters) {
    struct Case {
        const char* level;
        double monsters;
    };
    for (const Case& c : {Case{"three", 10}, Case{"twelve", 12}, Case{"noletters", 2}}) {
        clear_lists();
        ov_load_level(c.level);
        EXPECT_EQ(len(k::sm_x), c.monsters) << c.level;
    }
    clear_lists();
    ov_load_level("three");
    // Marked monsters come first in the lists, so top-ups start at index 2. Their place, size and
    // direction are random; the checks therefore use ranges, and only the ground speed is fixed at
    // 10.
    for (double i = 2; i < 10; i++) {  // the top-ups lie within 10 of some letter, 6 above it
        bool near = false;
        for (double j = 0; j < 3; j++)
            near = near || (std::fabs(at(k::sm_x, i) - at(k::sl_x, j)) <= 10 &&
                             std::fabs(at(k::sm_z, i) - at(k::sl_z, j)) <= 10 && at(k::sm_y, i) == -6);
        EXPECT_TRUE(near) << i;
        EXPECT_GE(at(k::sm_s, i), 1);
        EXPECT_LT(at(k::sm_s, i), 2);
        EXPECT_NEAR(std::hypot(at(k::sm_vx, i), at(k::sm_vz, i)), 10, 1e-9);
    }
}

// ov_start keeps the raw mark, while ov_spawn holds the place the ball really starts from, 3 above
// the chosen mark, and is where a ball that falls out returns. A level without a mark falls back
// on the remembered start: 5 - 3 gives the y of 2.
TEST_F(OrvaLevel, StartPointRules) {
    ov_load_level("portalstart");
    EXPECT_EQ(ball(), (std::vector<double>{5, -3, 5}));  // a portal wins over playerStart
    EXPECT_EQ(s(k::ov_start), "[0, 0, 0]");
    EXPECT_EQ(s(k::ov_spawn), "[5, -3, 5]");
    clear_lists();
    ov_load_level("start");
    EXPECT_EQ(ball(), (std::vector<double>{4, 2, 6}));  // the later playerStart, 3 above it
    clear_lists();
    ov_load_level("missing");
    EXPECT_EQ(ball(), (std::vector<double>{4, 2, 6}));  // kept from the earlier level
}

// With no start remembered either, the ball begins 10 above the origin, unrotated. A roll voice of
// -1 means that no rolling sound was started, and all-zero bounds keep the minimap off.
TEST_F(OrvaLevel, NoStartAnywhereGivesTheDefault) {
    ov_load_level("missing");
    EXPECT_EQ(ball(), (std::vector<double>{0, -10, 0}));
    EXPECT_EQ(s(k::ov_rot), "[1, 0, 0, 0, 1, 0, 0, 0, 1]");
    EXPECT_EQ(n(k::ov_roll_v), -1);
    EXPECT_EQ(s(k::ov_bounds), "[0, 0, 0, 0, 0, 0]");
}

// The first load fills in 0 and 100 because nothing is set yet. Later loads must leave existing
// values alone, or each warp would wipe the player's progress.
TEST_F(OrvaLevel, ScoreAndHitPointsCarryToTheNextLevel) {
    ov_load_level("lf");
    EXPECT_EQ(n(k::ov_score), 0);
    EXPECT_EQ(n(k::ov_hp), 100);
    rt::put(k::ov_score, 7);
    rt::put(k::ov_hp, 40);
    clear_lists();
    ov_load_level("crlf");
    EXPECT_EQ(n(k::ov_score), 7);
    EXPECT_EQ(n(k::ov_hp), 40);
}

TEST_F(OrvaLevel, MeshAndTorchesAreCachedTexturesPickedAnew) {
    rt::put(k::ov_pat_floor, rt::list_append(rt::list_append(rt::list_new(), rt::text("a.svgz")), rt::text("b.svgz")));
    ov_load_level("lf");
    clear_lists();
    ov_load_level("lf");
    // The recorded mesh handle is -1, and even that counts as cached: the second visit does not
    // try to load it again.
    EXPECT_EQ(plat.count("plat_tm_load"), 1u);
    EXPECT_EQ(plat.count("plat_tm_wall_spots"), 1u);
    EXPECT_EQ(plat.count("plat_coll_build"), 1u);
    EXPECT_EQ(plat.count("plat_tm_group"), 2u * 3 + 2);  // groups each time, floor and wall once
    EXPECT_EQ(s("ovm:lf"), "-1");
    EXPECT_EQ(s("ove:lf"), "[]");
    // Textures: one load per path over both visits.
    std::vector<std::string> loads = plat.of("plat_tex_load");
    // Floor patterns are absent from this list because either of the two may be picked on each
    // visit, so their load counts can differ between runs.
    for (const char* path : {"patterns/wall/x", "patterns/ceiling/x", "npc/faces/x", "npc/emblems/x"})
        EXPECT_EQ(std::count(loads.begin(), loads.end(), "ovfix/levels/assets/textures/" + std::string(path) + " 256"), 1)
            << path;
}

// Font and letter are picked at random, so the test checks the allowed set for each of the four
// letters instead of fixed values.
TEST_F(OrvaLevel, HubLettersUseTheSecondTwoGlyphFonts) {
    options("hub=1");
    ov_load_level("letters");
    for (double i = 0; i < 4; i++) {
        EXPECT_TRUE(at(k::sl_f, i) == 2 || at(k::sl_f, i) == 3) << i;
        std::string ch = rt::display(rt::list_get(k::sl_ch, i));
        EXPECT_TRUE(ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z') << ch;
    }
}

// Both hum samples share handle 3, so the recorded calls show each portal's position but not which
// sample it got. The voice 7 that comes back is stored per portal, and also for the rolling sound,
// which starts without a position.
TEST_F(OrvaLevel, PortalsHumInTurnWithSound) {
    plat.audio = true;
    for (const char* fx : {"portal_loop", "portal_loop01"}) rt::put(std::string("ov_sfx_") + fx, 3.0);
    rt::put("ov_sfx_ball_roll", 3.0);
    ov_load_level("fields");
    EXPECT_EQ(plat.of("plat_sample_play"), (std::vector<std::string>{"3 1 2 3 0 0.15 1", "3 1 0 2 0 0.15 1"}));
    EXPECT_EQ(s(k::sp_v), "[7, 7]");
    EXPECT_EQ(plat.of("plat_sample_play_flat"), (std::vector<std::string>{"3 0 1"}));
    EXPECT_EQ(n(k::ov_roll_v), 7);
}

// A spot is six numbers, a position and a direction. With both probes answering 3, each spot moves
// from y = 10 to y = 4 and keeps the rest. Two probes for each of two spots make the four calls.
TEST_F(OrvaLevel, TorchPlacementKeepsTheNearerProbe) {
    // Two spots (13 numbers: the last is cut off); the first probe of each is answered
    // by the first answer, the second by the second.
    rt::Value spots = nums({0, 10, 0, 1, 0, 0, 5, 10, 5, 0, 0, 1, 9});
    plat.answers[rt::PlatOp::coll_ray] = nums({3, 0, 0, 0});
    EXPECT_EQ(rt::display(ov_torch_place(spots, rt::num(1))), "[0, 4, 0, 1, 0, 0, 5, 4, 5, 0, 0, 1]");
    EXPECT_EQ(plat.count("plat_coll_ray"), 4u);
    // A leading 0 counts as no hit, and a spot without a hit is dropped instead of being kept at
    // its old height.
    plat.answers[rt::PlatOp::coll_ray] = nums({0, 0, 0, 0});
    EXPECT_EQ(rt::display(ov_torch_place(spots, rt::num(1))), "[]");
    plat.answers.erase(rt::PlatOp::coll_ray);
    EXPECT_EQ(rt::display(ov_torch_place(spots, rt::num(1))), "[]");  // this system: no hits
}

}  // namespace
