// The page HUD through a recording raster at half scale (h = 360): petals and face,
// eggs, the fruit panel and count line, popups and the state overlays and pause veil.
#include <string>
#include <vector>

#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/hud_doubles.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;
using host::RasterCall;

// Draws the page HUD into a recording raster and checks the recorded calls, not pixels. The play
// area is offset by (10, 20) and 360 high, which makes the scale 0.5, so expected positions and
// sizes are full-size values times kS. Tests write the state keys, call draw() and then pick out
// shapes by radius or texts by content. A text is recorded twice, its shadow first, so index 1 is
// the text itself.
constexpr double kX = 10, kY = 20, kW = 640, kH = 360, kS = 0.5;

// The constructor sets the mode and state keys without starting a page, so goal, lucky kind and
// page number show their defaults unless a test sets them.
class StoryHudTest : public StoryTest, protected HudRecorder {
protected:
    StoryHudTest() {
        rt::put(k::sy_on, 1);
        rt::put(k::sy_state, rt::text("play"));
    }
    void draw() {
        // Without this, shapes from an earlier draw would be counted again.
        raster.calls.clear();
        story_hud(kX, kY, kW, kH);
    }
    // Index 3 holds the colour for discs but the size for texts, so pass it disc calls.
    size_t colour_count(const std::vector<RasterCall>& calls, double colour) const {
        size_t n = 0;
        for (const RasterCall& c : calls) n += c.args[3] == colour;
        return n;
    }
};

TEST_F(StoryHudTest, NothingWhileTheModeIsOff) {
    // The switch must be above 0.5 to count as on; when it is off, even the pause veil is left
    // out.
    rt::put(k::sy_on, 0.5);
    rt::put(k::sy_paused, 1);
    draw();
    EXPECT_TRUE(raster.drawing().empty());
}

TEST_F(StoryHudTest, PetalsFaceAndMouth) {
    const double pink = rt::c_rgb(255, 150, 190), lost = rt::c_rgb(225, 215, 222);
    struct Case {
        // Nine petals still draw eight pink ones, and the smile needs at least 4.
        double petals;
        size_t pink;
        bool smile;
    } cases[] = {{9, 8, true}, {8, 8, true}, {4, 4, true}, {3, 3, false}, {0, 0, false}};
    for (const Case& c : cases) {
        rt::put(k::sy_petals, c.petals);
        draw();
        // The radius of 15 at full size is what tells petals from the other discs.
        std::vector<RasterCall> petals = discs(15 * kS);
        ASSERT_EQ(petals.size(), 8u);
        EXPECT_EQ(colour_count(petals, pink), c.pink) << c.petals;
        EXPECT_EQ(colour_count(petals, lost), 8 - c.pink) << c.petals;
        EXPECT_NEAR(petals[0].args[0], kX + 70 * kS, 1e-3);  // petal 0 straight above the centre
        EXPECT_NEAR(petals[0].args[1], kY + 70 * kS - 34 * kS, 1e-3);
        std::vector<RasterCall> mouth = raster.of("line");
        ASSERT_EQ(mouth.size(), 2u);
        // The mouth is two lines. A smile starts at 55 + 3.5 = 58.5 and a sad mouth lower, at
        // 60.5.
        EXPECT_EQ(mouth[0].args[1], kY + 70 * kS + (c.smile ? 7 : 11) * kS) << c.petals;
    }
}

TEST_F(StoryHudTest, EggRowShowsSixSlots) {
    rt::put(k::sy_eggs, 9);
    draw();
    std::vector<RasterCall> eggs = discs(9 * kS);
    ASSERT_EQ(eggs.size(), 6u);
    EXPECT_EQ(colour_count(eggs, rt::c_rgb(255, 252, 244)), 6u);
    EXPECT_EQ(discs(2.5 * kS).size(), 6u);  // the spots (the fruit panel's highlights are 1.25 too)
    // Empty slots are drawn too, faint at alpha 0.25, so the row keeps its six places.
    rt::put(k::sy_eggs, 0);
    draw();
    eggs = discs(9 * kS);
    ASSERT_EQ(eggs.size(), 6u);
    for (const RasterCall& e : eggs) EXPECT_EQ(e.args[4], 0.25);
}

TEST_F(StoryHudTest, FruitPanelSlotsAndCountLine) {
    // Fruits beyond the goal are not shown, so 9 of 5 reads "5 / 5". A huge goal must neither draw
    // past the panel's room nor print with an exponent: 37 columns of two rows give 74 open slots.
    struct Case {
        double goal, fruits;
        size_t full, open;
        std::string line;
    } cases[] = {{0, 0, 0, 0, "0 / 0  fruits"},
                 {5, 9, 5, 0, "5 / 5  fruits"},
                 {5, 2, 2, 3, "2 / 5  fruits"},
                 {1e9, 0, 0, 74, "0 / 1000000000  fruits"}};  // 37 columns reach the right edge
    for (const Case& c : cases) {
        rt::put(k::sy_goal, c.goal);
        rt::put(k::sy_fruits, c.fruits);
        draw();
        EXPECT_EQ(discs(8.5 * kS).size(), c.full) << c.goal;
        EXPECT_EQ(discs(7 * kS).size(), c.open) << c.goal;
        std::vector<RasterCall> line = texts(c.line);
        ASSERT_EQ(line.size(), 2u) << c.line;
        EXPECT_EQ(line[0].args[1] - line[1].args[1], 2);  // a 2-pixel shadow at any scale
        EXPECT_EQ(line[1].args[4], rt::c_rgb(110, 64, 90));
    }
    // Colours cycle from the first slot; an odd goal leaves one slot in the last column.
    rt::put(k::sy_goal, 5);
    rt::put(k::sy_fruits, 5);
    draw();
    std::vector<RasterCall> slots = discs(8.5 * kS);
    EXPECT_EQ(slots[0].args[3], rt::c_rgb(255, 100, 110));
    EXPECT_EQ(slots[4].args[3], rt::c_rgb(255, 100, 110));
    // Slots fill a column from top to bottom, so slot 4 is at the top of the third column, at 20 +
    // 16 = 36, and one column step of 11 pixels past slot 3.
    EXPECT_EQ(slots[4].args[1], kY + 32 * kS);
    EXPECT_EQ(slots[4].args[0], slots[3].args[0] + 22 * kS);
}

TEST_F(StoryHudTest, PopupsShrinkWithAge) {
    rt::put(k::sy_px, 0);
    rt::put(k::sy_py, 0);
    rt::cam_viewport(kX, kY, kW, kH);
    // Popups are placed in the world, so the viewport and camera must be set before they can be
    // drawn. A step of 1 s is long enough to bring the camera right to its target.
    sy_camera(1);
    sy_popup(2, 0, "Squish!", rt::c_rgb(150, 170, 255));
    sy_popup(2, 0, "Pop!", rt::c_rgb(255, 200, 90));
    // Ages the second popup to 1.2 s. The new one is drawn at 18 * 1.18 = 21.24, the old one at
    // 18, both halved by the scale.
    rt::list_set(k::pp_t, 1, rt::num(1.2));
    draw();
    ASSERT_EQ(texts("Squish!").size(), 2u);
    EXPECT_NEAR(texts("Squish!")[1].args[3], 21.24 * kS, 1e-9);
    EXPECT_NEAR(texts("Pop!")[1].args[3], 18 * kS, 1e-9);
    EXPECT_GT(texts("Squish!")[1].args[2], texts("Pop!")[1].args[2]);  // the older one higher
}

TEST_F(StoryHudTest, StateOverlaysAndThePauseVeil) {
    rt::put(k::sy_state, rt::text("intro"));
    rt::put(k::sy_state_t, 0);
    rt::put(k::sy_title, rt::text("Sunny Hill"));
    draw();
    std::vector<RasterCall> card = raster.of("rrect");
    EXPECT_EQ(card.back().args[6], 0);  // invisible in the first frame, its texts already there
    EXPECT_EQ(texts("Sunny Hill").size(), 2u);
    EXPECT_EQ(texts("Page 1").size(), 2u);
    EXPECT_EQ(texts("Eat 30 fruits!   The lucky Grapes counts three.").size(), 2u);
    rt::put(k::sy_state, rt::text("clear"));
    draw();
    // The word starts at 1.6 times its final size, 64 * 1.6 = 102.4, and has settled at 64 by 0.4
    // s.
    EXPECT_NEAR(texts("Yummy!")[1].args[3], 102.4 * kS, 1e-9);
    rt::put(k::sy_state_t, 0.4);
    draw();
    EXPECT_NEAR(texts("Yummy!")[1].args[3], 64 * kS, 1e-9);
    rt::put(k::sy_state, rt::text("oops"));
    rt::put(k::sy_state_t, 2);
    draw();
    EXPECT_EQ(raster.of("rect").back().args[5], 0.7);
    EXPECT_EQ(texts("Let's try that page again").size(), 2u);
    rt::put(k::sy_state, rt::text("intro"));
    rt::put(k::sy_paused, 1);
    draw();
    std::vector<RasterCall> all = raster.drawing();
    // The pause line must be the last call, so that the veil and its text cover whatever the state
    // drew.
    EXPECT_EQ(all.back().text, "P resume     Q back to the book");
    EXPECT_EQ(texts("Sunny Hill").size(), 2u);  // the card under the veil
    rt::put(k::sy_paused, 0);
    // An unknown state draws no overlay and must not fail.
    rt::put(k::sy_state, rt::text("someday"));
    draw();
    EXPECT_TRUE(raster.of("rect").empty());
}

}  // namespace
