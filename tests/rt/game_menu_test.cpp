#include <string>

#include "game_fixture.h"

namespace {

using namespace runtime;
using namespace rt;

// One frame of menu keys with the given keys gone down.
void frame(host::ScriptedInput& input, const std::vector<std::string_view>& down) {
    input.pressed.clear();
    for (std::string_view k : down) input.pressed.emplace(k);
    game_menu_keys();
    input.pressed.clear();
}

// The menu's navigable buttons are 7, 9 and 12: 15 is at vis 0.5, 20 sits in a hidden panel.
TEST_F(GameTest, MenuKeysWrapAndRepairTheSelection) {
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    struct Case {
        double from;
        std::vector<std::string_view> keys;
        double to;
    };
    const Case cases[] = {
        {9, {"down"}, 12}, {12, {"down"}, 7}, {7, {"up"}, 12},  {0, {}, 7},
        {0, {"up"}, 12},   {0, {"down"}, 7},  {9, {"down", "up"}, 9}, {9, {"s"}, 12},
        {9, {"w"}, 7},     {15, {}, 7},       {20, {"up"}, 12}, {9, {}, 9},
    };
    for (const Case& c : cases) {
        put(keys::menu_sel, c.from);
        frame(input_, c.keys);
        EXPECT_EQ(n("menu_sel"), c.to) << c.from;
    }
    // Enter on a good selection leaves it and asks the HUD to fire.
    put(keys::menu_sel, 9.0);
    put(keys::hud_key_fire, 0.0);
    frame(input_, {"enter"});
    EXPECT_EQ(n("menu_sel"), 9);
    EXPECT_EQ(n("hud_key_fire"), 1);
    put(keys::hud_key_fire, 0.0);
    frame(input_, {"space"});
    EXPECT_EQ(n("hud_key_fire"), 1);
}

TEST_F(GameTest, MenuEscapeGoesBackOnlyOutsideTheEditor) {
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    frame(input_, {"escape"});
    EXPECT_EQ(str("game_scene"), "scenes/menu.vscene");
    put(keys::game_embedded, 0.0);
    frame(input_, {"escape"});
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");

    // No navigable button: no key is looked at.
    put(keys::menu_sel, 5.0);
    put(keys::hud_key_fire, 0.0);
    frame(input_, {"escape", "enter", "down"});
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    EXPECT_EQ(n("menu_sel"), 5);
    EXPECT_EQ(n("hud_key_fire"), 0);
}

}  // namespace
