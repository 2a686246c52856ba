// Entry and exit of the mode: lists, screens, the once-per-project manifest and what
// carries across entries.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Runs for every test, yet the files are added once, because add_project returns early for a name
// it has seen. A changed file list under the same name would therefore be ignored.
void add_projects() {
    // Neither level has a playerStart mark, and b has no portal either; the default start height
    // checked further down depends on that. The music files are empty, as the tests just count
    // them as tracks.
    orvafix::add_project("one", {
        {"assets/levels/a.marks", "portal1 1 0 1\nletter1 0 0 0\nnpc1 3 0 3\n"},
        {"assets/levels/b.marks", "letter1 5 0 5\n"},
        {"assets/text/names.txt", "Ada\n"},
        {"assets/text/dialog.txt", "hello from one\n"},
        {"assets/music/one.ogg", ""},
        {"assets/music/uno.ogg", ""},
    });
    // Reuses the level name a but has no portal, dialog or music, so anything carried over from
    // the first project shows up in the checks.
    orvafix::add_project("two", {
        {"assets/levels/a.marks", "npc1 3 0 3\n"},
        {"assets/text/names.txt", "Bo\n"},
    });
}

class OrvaState : public OrvaTest {
protected:
    // The base constructor has already opened the context and a scene, so project() has a store to
    // write to.
    OrvaState() {
        add_projects();
        project("one");
    }
};

TEST_F(OrvaState, ListNamesInTheirFixedOrder) {
    rt::Value names = ov_list_names();
    ASSERT_EQ(rt::length(names), 31);
    EXPECT_EQ(rt::display(rt::list_index_get(names, 0)), "sp_x");
    EXPECT_EQ(rt::display(rt::list_index_get(names, 26)), "sm_cd");
    EXPECT_EQ(rt::display(rt::list_index_get(names, 30)), "sg_roll");
}

// ov_on was not set, so the voices 4 and 3 are left playing and ov_roll_v keeps its 3. When the
// mode is on, leaving sets it to -1. The flag itself reads 0 rather than the -12345 that n() gives
// for an unset key.
TEST_F(OrvaState, LeavingWhileOffStopsNothing) {
    push(k::sp_v, {4});
    rt::put(k::ov_roll_v, 3);
    orva_leave();
    EXPECT_EQ(n(k::ov_on), 0);
    EXPECT_EQ(plat.count("plat_sample_stop"), 0u);
    EXPECT_EQ(n(k::ov_roll_v), 3);
}

TEST_F(OrvaState, ATitleEntryFillsTheGlyphRainOnly) {
    options("mode=orva;screen=title");
    orva_enter();
    EXPECT_TRUE(orva_on());
    EXPECT_TRUE(ov_is_title());
    for (std::string_view l : {k::sg_r, k::sg_c, k::sg_ch, k::sg_roll}) EXPECT_EQ(len(l), 256) << l;
    for (double i = 0; i < 256; i++) {
        std::string ch = rt::display(rt::list_get(k::sg_ch, i));
        ASSERT_TRUE(ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z');
        // Each roll must be a whole number of quarter turns from 0 to 4; 3.1416, for example,
        // gives q = 2. The division comes out exact only if the code multiplies by the same
        // constant 1.5708.
        double roll = at(k::sg_roll, i), q = roll / 1.5708;
        ASSERT_TRUE(q == std::floor(q) && q >= 0 && q <= 4) << roll;
    }
    // The glyphs are laid out row by row, 16 to a row: index 17 = 1 * 16 + 1, hence row 1, column
    // 1.
    EXPECT_EQ(at(k::sg_r, 17), 1);
    EXPECT_EQ(at(k::sg_c, 17), 1);
    EXPECT_EQ(len(k::sp_x) + len(k::sm_x) + len(k::sl_x) + len(k::sn_x), 0);
    EXPECT_EQ(n(k::ov_bx), -12345);  // no level loaded
    EXPECT_EQ(plat.of("plat_frame_blur"), (std::vector<std::string>{"0.55"}));
    EXPECT_EQ(plat.of("plat_post"), (std::vector<std::string>{"1 1 0 0 0"}));
}

TEST_F(OrvaState, AnyOtherScreenLoadsALevel) {
    // The match on "title" is exact: an empty value, another word, a capital T or no option at all
    // each give a level. Every pass enters again without leaving first.
    for (const char* screen : {"screen=level", "screen=", "screen=Title", ""}) {
        options(std::string("mode=orva;level=a;") + screen);
        orva_enter();
        EXPECT_FALSE(ov_is_title()) << screen;
        EXPECT_EQ(s(k::ov_level), "a") << screen;
        EXPECT_EQ(len(k::sg_r), 0) << screen;
    }
    // With no level option the name falls back to level00. The project has no such files, and
    // entry still completes.
    options("mode=orva");
    orva_enter();
    EXPECT_EQ(s(k::ov_level), "level00");
}

TEST_F(OrvaState, TwoEntriesKeepOnlyTheSecondsObjectsAndTheRun) {
    options("level=a");
    orva_enter();
    EXPECT_EQ(len(k::sp_x), 1);
    EXPECT_EQ(len(k::sm_x), 10);
    rt::put(k::ov_score, 4);
    rt::put(k::ov_hp, 30);
    // Taken after the first entry, so the manifest's models and level a's mesh are already
    // counted.
    size_t loads = plat.count("plat_tm_load");
    options("level=b");
    orva_enter();
    EXPECT_EQ(len(k::sp_x), 0);
    EXPECT_EQ(len(k::sn_x), 0);
    EXPECT_EQ(len(k::sl_x), 1);
    // Ten again and not twenty: entry empties the object lists before it fills them.
    EXPECT_EQ(len(k::sm_x), 10);
    EXPECT_EQ(n(k::ov_score), 4);
    EXPECT_EQ(n(k::ov_hp), 30);
    EXPECT_EQ(plat.count("plat_tm_load"), loads + 1);  // the level's mesh; no manifest again
    // A total for both entries, so the second one loaded no fonts.
    EXPECT_EQ(plat.count("plat_font_load"), 4u);
    // No portal and no playerStart here, nor ever before: the default start.
    EXPECT_EQ(n(k::ov_by), -10);
}

TEST_F(OrvaState, LeavingStopsTheVoicesAndKeepsTheLists) {
    options("level=a");
    orva_enter();
    rt::put(k::ov_roll_v, 2);
    // Level a has one portal, so index 0 of its voice list exists and can be given a playing
    // voice.
    rt::list_set(k::sp_v, 0, rt::num(5));
    orva_leave();
    // The rolling voice is stopped first, then the portals' voices.
    EXPECT_EQ(plat.of("plat_sample_stop"), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(n(k::ov_roll_v), -1);
    EXPECT_EQ(n(k::ov_on), 0);
    // The portal is still listed after leaving; clearing the lists is the job of the next entry.
    EXPECT_EQ(len(k::sp_x), 1);
}

TEST_F(OrvaState, AnotherProjectLoadsItsOwnAssetsAndKeepsTheRun) {
    options("level=a");
    orva_enter();
    EXPECT_EQ(s(k::sn_name), "[Ada]");
    EXPECT_EQ(len(k::ov_mq), 1);  // one of the two tracks is left in the bag
    rt::put(k::ov_score, 6);
    size_t meshes = plat.count("plat_tm_load");
    // Just the project root changes. The options still say level=a, so the next entry has to
    // notice the new root to avoid showing the first project's level.
    project("two");
    orva_enter();
    EXPECT_EQ(s(k::sn_name), "[Bo]");
    EXPECT_EQ(s(k::ov_dialogs), "[]");
    EXPECT_EQ(len(k::ov_mq), 0);  // no tracks of the first project
    EXPECT_EQ(n(k::ov_score), 6);
    EXPECT_EQ(plat.of("plat_tm_load").back(), "ovfix/two/assets/levels/a.vtm");
    EXPECT_EQ(plat.count("plat_tm_load"), meshes + 4);  // the manifest's three models and the level
    orva_enter();  // the same project again: nothing loaded
    EXPECT_EQ(plat.count("plat_tm_load"), meshes + 4);
}

}  // namespace
