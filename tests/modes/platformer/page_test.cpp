// Page start and stop: options, the node scan with its random draws, the hero's start
// values, the trail, the page look, and the tables and egg supply the rules share.
#include <cmath>

#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

using StoryPageTest = StoryTest;

// A scene without nodes still starts a page: each object list is empty and all 60 trail entries
// hold the default start (0, -2). The pause flag is set beforehand to show that entering resets
// it.
TEST_F(StoryPageTest, EmptySceneGivesAnEmptyPageWithTheHeroAtTheDefaultStart) {
    rt::put(k::sy_paused, 1);
    // Entered directly and not through start(), which would clear the recorded platform calls that
    // are compared below.
    story_enter();
    for (std::string_view list : {k::sd_x, k::fr_x, k::en_x, k::dc_x, k::eg_x, k::pp_x})
        EXPECT_EQ(rt::list_len(list), 0) << list;
    EXPECT_EQ(num(k::sy_on), 1);
    EXPECT_EQ(num(k::sy_px), 0);
    EXPECT_EQ(num(k::sy_py), -2);
    EXPECT_EQ(nums(k::hx), std::vector<double>(60, 0));
    EXPECT_EQ(nums(k::hy), std::vector<double>(60, -2));
    EXPECT_EQ(state(), "intro");
    EXPECT_EQ(num(k::sy_paused), 0);
    EXPECT_EQ(num(k::sy_petals), 8);
    EXPECT_EQ(num(k::sy_flutter_fuel), 1);
    EXPECT_EQ(plat.lines(), (std::vector<std::string>{"plat_has_audio", "plat_pfx_max 3000",
                                                      "plat_post 1 1 1.4 6043206 0.1", "plat_outline_threshold 0.6"}));
    // Pins the list table's length and its last entry, so a list added, dropped or moved at the
    // end shows up here.
    EXPECT_EQ(rt::length(sy_lists()), 41);
    EXPECT_EQ(rt::display(rt::list_index_get(sy_lists(), 40)), "pp_c");
}

// One node of each sort goes through the scan, together with values it does not know. The two
// player nodes check that the later one sets the start, so x is 5 and not 1.
TEST_F(StoryPageTest, TaggedNodesBecomeSolidsFruitEnemiesAndDecorations) {
    node("player", 1, 3);
    node("cloud", 4, 2, 3, 0.2);
    node("eggblock", 6, 1, 0.5, 0.5, "eggs=5");
    node("fruit", 7, 0, 1, 1, "kind=melon");
    node("fruit", 8, 0, 1, 1, "kind=kiwi");
    node("puff", 9, 1, 1, 1, "kind=spiky");
    node("puff", 10, 1, 1, 1, "kind=blob");
    node("Ground", 11, 1);  // the tag is compared with its case
    node("tree", 12, 1, 1.5, 1, "", -3, 0x22aa44);
    node("cloudface", 13, -4);
    node("player", 5, 3);
    start();
    // Only the cloud and the egg block become solids, with half extents taken from sx and sy.
    EXPECT_EQ(nums(k::sd_hw), (std::vector<double>{3, 0.5}));
    EXPECT_EQ(nums(k::sd_hh), (std::vector<double>{0.2, 0.5}));
    EXPECT_EQ(nums(k::sd_k), (std::vector<double>{1, 2}));
    EXPECT_EQ(nums(k::sd_n), (std::vector<double>{1, 2}));
    // The egg block takes its 5 from "eggs=5"; the cloud names no count and gets 3.
    EXPECT_EQ(nums(k::sd_charge), (std::vector<double>{3, 5}));
    // An unknown fruit kind falls back to 0, while an unknown puff kind below becomes -1, so the
    // two fallbacks must not be merged.
    EXPECT_EQ(nums(k::fr_k), (std::vector<double>{3, 0}));
    EXPECT_EQ(nums(k::fr_on), (std::vector<double>{1, 1}));
    EXPECT_EQ(nums(k::en_k), (std::vector<double>{2, -1}));
    EXPECT_EQ(nums(k::en_x0), (std::vector<double>{9, 10}));
    EXPECT_EQ(nums(k::dc_k), (std::vector<double>{1, 2}));
    EXPECT_EQ(nums(k::dc_z), (std::vector<double>{-3, 0}));
    // The decoration's size comes from sx: the tree has sx 1.5 and sy 1, and 1.5 is stored.
    EXPECT_EQ(nums(k::dc_s), (std::vector<double>{1.5, 1}));
    EXPECT_EQ(at(k::dc_c, 0), 0x22aa44);
    for (rt::NumKey key : {k::sy_px, k::sy_safe_x, k::sy_cam_x}) EXPECT_EQ(num(key), 5) << key.name;
    EXPECT_EQ(nums(k::hx), std::vector<double>(60, 5));
}

// Seeding again before the page start and before the draws below replays the same sequence, so
// exact equality holds only while the scan takes the same number of draws in the same order.
TEST_F(StoryPageTest, RandomDrawsComeInRowOrderWithTheEnemySpeedBeforeItsClock) {
    node("puff", 1, 0);
    node("fruit", 2, 0);
    node("puff", 3, 0);
    reseed();
    start();
    reseed();
    // The declarators are initialised from left to right, so a and b are the first puff's speed
    // and clock, c the fruit's phase, d and e the second puff's. Splitting the scan into one pass
    // per tag would change which object gets which draw.
    double a = rt::rand01(), b = rt::rand01(), c = rt::rand01(), d = rt::rand01(), e = rt::rand01();
    EXPECT_EQ(nums(k::en_vx), (std::vector<double>{a < 0.5 ? -1.6 : 1.6, d < 0.5 ? -1.6 : 1.6}));
    EXPECT_EQ(nums(k::en_t), (std::vector<double>{b * 6.28, e * 6.28}));
    EXPECT_EQ(nums(k::fr_ph), (std::vector<double>{c * 6.28}));
}

TEST_F(StoryPageTest, PageOptionsAndTheirDefaults) {
    struct Case {
        std::string_view options;
        double lucky, goal, bpm, death, page;
        std::string_view title;
    } cases[] = {
        {"", 2, 30, 100, 12, 1, "Meadow"},
        {"lucky=heart;goal=abc;bpm=80;death=20;page=3;title=Sunny Hill", 4, 0, 80, 20, 3, "Sunny Hill"},
        {"lucky=Grapes;goal=12", 0, 12, 100, 12, 1, "Meadow"},
    };
    // A missing option and an unreadable one differ: without goal the page uses 30, but "goal=abc"
    // gives 0. Likewise lucky defaults to 2, while "Grapes" with a capital matches no name and
    // gives 0.
    for (const Case& c : cases) {
        start(c.options);
        EXPECT_EQ(num(k::sy_lucky), c.lucky) << c.options;
        EXPECT_EQ(num(k::sy_goal), c.goal) << c.options;
        EXPECT_EQ(num(k::sy_bpm), c.bpm) << c.options;
        EXPECT_EQ(num(k::sy_floor_death), c.death) << c.options;
        EXPECT_EQ(num(k::sy_page), c.page) << c.options;
        EXPECT_EQ(text_of("sy_title"), c.title) << c.options;
    }
    // Without a title option the title is the scene's name, and an empty name stays empty instead
    // of falling back to some other text.
    rt::sc_set("name", rt::text(""));
    start();
    EXPECT_EQ(text_of("sy_title"), "");
}

TEST_F(StoryPageTest, FruitTablesCompareExactlyAndClampNames) {
    // Out-of-range codes clamp to the ends of the table: -3 reads entry 0 and 9 reads the last
    // one.
    EXPECT_EQ(rt::display(sy_fruit_name(-3)), "Apple");
    EXPECT_EQ(rt::display(sy_fruit_name(9)), "Heart");
    EXPECT_EQ(rt::display(sy_fruit_name(2)), "Grapes");
    EXPECT_EQ(sy_fruit_code(rt::text("Grapes")), 0);
    EXPECT_EQ(sy_fruit_code(rt::text("melon")), 3);
    // A number is not taken as a code: 3 gives 0, although the text "melon" gives 3.
    EXPECT_EQ(sy_fruit_code(rt::num(3)), 0);
    EXPECT_EQ(rt::length(sy_sfx_names()), 19);
    EXPECT_EQ(rt::display(rt::list_index_get(sy_sfx_names(), 18)), "clear");
}

TEST_F(StoryPageTest, LeaveTurnsTheLookOffOnlyWhileOn) {
    // Leaving with no page on must not reach the platform, so no call is recorded.
    story_leave();
    EXPECT_TRUE(plat.calls.empty());
    EXPECT_EQ(num(k::sy_on), 0);
    start();
    story_leave();
    EXPECT_EQ(plat.lines(), (std::vector<std::string>{"plat_post 0 0 0 0 0", "plat_pfx_clear"}));
    EXPECT_FALSE(story_on());
}

TEST_F(StoryPageTest, RestartEmptiesEggsAndPopupsAndRefillsTheTrail) {
    node("player", 2, 1);
    start();
    sy_popup(0, 0, "Hi", 0);
    rt::list_push(k::eg_x, rt::num(1));
    // Entry 59 is the last of the trail's 60. A restart has to overwrite it with the hero's x of
    // 2, or the old page's position would linger.
    rt::list_set(k::hx, 59, rt::num(40));
    rt::put(k::sy_petals, 2);
    start();
    EXPECT_EQ(rt::list_len(k::pp_txt), 0);
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
    EXPECT_EQ(nums(k::hx), std::vector<double>(60, 2));
    EXPECT_EQ(num(k::sy_petals), 8);
}

TEST_F(StoryPageTest, EggSupplyStopsAtSixAndItsSoundRises) {
    with_audio();
    rt::put(k::sy_eggs, 5);
    sy_add_egg();
    EXPECT_EQ(num(k::sy_eggs), 6);
    // At six eggs another add changes nothing and is silent too, which is why only one sound is
    // recorded for the two calls.
    sy_add_egg();
    EXPECT_EQ(num(k::sy_eggs), 6);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].name, "egg");
    EXPECT_DOUBLE_EQ(sounds()[0].pitch, 1.3);
    EXPECT_DOUBLE_EQ(sounds()[0].volume, 0.7);
}

TEST_F(StoryPageTest, SoundsLoadOnceWhereThePlatformHasAudio) {
    plat.answers[rt::PlatOp::has_audio] = rt::boolean(true);
    plat.answers[rt::PlatOp::sample_load] = rt::num(7);
    start();
    EXPECT_EQ(num(k::sy_sfx_loaded), 1);
    // The platform's answer to the load, 7, is kept under "sy_sfx_" plus the sound's name; -1
    // would mean that nothing was stored.
    EXPECT_EQ(rt::get("sy_sfx_clear", -1), 7);
    start();
    EXPECT_TRUE(calls_of("plat_sample_load").empty());
}

}  // namespace
