/*
 * Puts the cutscene keys into the store by hand, without clips or ticks, calls cut_overlay for a
 * view rectangle and checks the raster calls it records. Keys and recorded calls both last through
 * a test, so a case that draws again first clears raster.calls. Expected text widths rest on the
 * test raster's fixed advance of half the text size per character. Speaker colours are also
 * checked directly through speaker_col.
 */
#include <cmath>

#include "rt/theme.h"
#include "tests/rt/cut_fixture.h"

namespace {

using namespace runtime;
using namespace rt;

using CutOverlay = CutTest;

TEST_F(CutOverlay, BarsFlashAndFade) {
    // Not zero, yet still nothing is drawn: the bars would be under a tenth of a pixel high.
    put(keys::cut_box, 0.001);
    cut_overlay(0, 0, 1280, 720);
    EXPECT_TRUE(raster.drawing().empty());

    put(keys::cut_box, 0.5);
    put(keys::cut_flash, 0.5);
    put(keys::cut_fade, 0.25);
    // With no dialog text the result is none; with text it is a height, as the dialog box test for
    // small views checks.
    EXPECT_TRUE(cut_overlay(10, 20, 1280, 720).is_none());
    auto rects = raster.of("rect");
    ASSERT_EQ(rects.size(), 4u);
    // A full bar is 0.12 of the height, so half of one is 720 * 0.12 * 0.5 = 43.2.
    EXPECT_NEAR(rects[0].args[3], 43.2, 1e-9);
    EXPECT_EQ(rects[0].args[4], 0);
    EXPECT_NEAR(rects[1].args[1], 20 + 720 - 43.2, 1e-9);
    // The flash is drawn at 0.9 of its strength, 0.5 giving 0.45, and the fade comes last, so it
    // covers the flash.
    EXPECT_EQ(rects[2].args, args({10, 20, 1280, 720, theme::cut_flash, 0.45}));
    EXPECT_EQ(rects[3].args, args({10, 20, 1280, 720, 0, 0.25}));
}

// The box sits above the letterbox bar, at least 0.042 of the height above the edge.
TEST_F(CutOverlay, DialogBoxGeometry) {
    put(keys::cut_text, text("Hello there"));
    put(keys::cut_speaker, text("Queen"));
    // Without a bar the gap is 0.042 * 720 = 30.24; a full bar of 0.12 * 720 = 86.4 exceeds that
    // and sets the gap instead.
    struct Case {
        double box, bottom_gap;
    } cases[] = {{0, 30.24}, {1, 86.4}};
    for (const Case& c : cases) {
        raster.calls.clear();
        put(keys::cut_box, c.box);
        cut_overlay(0, 0, 1280, 720);
        auto boxes = raster.of("rrect");
        ASSERT_EQ(boxes.size(), 1u);
        const auto& b = boxes[0].args;  // x, y, w, h, radius, colour, alpha
        EXPECT_NEAR(720 - (b[1] + b[3]), c.bottom_gap, 1e-9);
        double size = 720 * 0.028, tw = 11 * 0.5 * size;  // fixed advance 0.5 per character
        EXPECT_NEAR(b[2], tw + 40, 1e-9);                  // one line: the text's width + 40
        EXPECT_NEAR(b[0], (1280 - b[2]) / 2, 1e-9);
        // One text line of 1.6 times the size, the speaker line of size + 6, and 16 of padding:
        // 32.256 + 26.16 + 16 = 74.416.
        EXPECT_NEAR(b[3], size * 1.6 + size + 6 + 16, 1e-9);
        EXPECT_EQ(b[6], 0.75);
        auto texts = raster.of("text");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "Queen");
        EXPECT_EQ(texts[0].args[4], theme::speaker_queen);
        EXPECT_EQ(texts[1].text, "Hello there");
        EXPECT_EQ(texts[1].args[2], texts[0].args[2] + size + 6);
    }
}

TEST_F(CutOverlay, TitleCardsAndTextSizes) {
    put(keys::cut_text, text("Act I"));
    put(keys::cut_speaker, text("Narrator"));
    put(keys::cut_dialog_kind, text("title"));
    cut_overlay(0, 0, 400, 300);
    auto texts = raster.of("text");
    ASSERT_EQ(texts.size(), 2u);  // shadow and title, never the speaker
    EXPECT_EQ(texts[0].args[3], 18);
    EXPECT_EQ(texts[0].args[4], 0);
    EXPECT_EQ(texts[1].args[4], theme::cut_title);
    // Centred on x = 200: five characters at 9 pixels are 45 wide, so the title starts at 177.5.
    EXPECT_EQ(texts[1].args[1], 200 - 5 * 0.5 * 18 / 2);
    EXPECT_EQ(texts[1].args[2], 300 * 0.42);
    EXPECT_TRUE(raster.of("rrect").empty());

    // Every other kind, the empty one too, is a dialog box; at h = 300 its size is 11.
    for (const char* kind : {"", "say", "shout"}) {
        raster.calls.clear();
        put(keys::cut_dialog_kind, text(kind));
        Value height = cut_overlay(0, 0, 400, 300);
        EXPECT_EQ(raster.of("rrect").size(), 1u) << kind;
        // 300 * 0.028 would be only 8.4, so this checks the lower limit of the size.
        EXPECT_EQ(raster.of("text").back().args[3], 11);
        EXPECT_EQ(to_num(height), 15);  // one line of size + 4
    }
    // Removes the kind left by the loop, and the text with it, which is why the text is put again.
    state_store().clear();
    raster.calls.clear();
    put(keys::cut_text, text("x"));
    cut_overlay(0, 0, 400, 300);  // a missing kind reads as "say"
    EXPECT_EQ(raster.of("rrect").size(), 1u);
}

TEST_F(CutOverlay, LongLinesWidenAndDeepenTheBox) {
    std::string line;
    for (int k = 0; k < 40; k++) line += "word ";
    put(keys::cut_text, text(line));
    cut_overlay(0, 0, 1280, 720);
    auto b = raster.of("rrect")[0].args;
    // 200 characters at 10.08 pixels are 2016 wide against a limit of 1024, so the text takes two
    // lines and the box is 64.512 + 16 high.
    double size = 720 * 0.028, tw = line.size() * 0.5 * size, maxw = 1280 * 0.8;
    EXPECT_NEAR(b[2], maxw + 40, 1e-9);
    EXPECT_NEAR(b[3], size * 1.6 * std::ceil(tw / maxw) + 16, 1e-9);  // no speaker line
}

TEST_F(CutOverlay, SpeakerColours) {
    // The cases fix the matching rules: letter case is ignored, "Narrator" is not found after
    // another word, "fire" matches inside a longer name, and water wins over fire when both occur.
    struct Case {
        const char* name;
        double colour;
    } cases[] = {
        {"Narrator", theme::speaker_narrator}, {"KING", theme::speaker_king},
        {"queen", theme::speaker_queen},       {"Daemon", theme::speaker_daemon},
        {"Coda", theme::speaker_coda},         {"The Narrator", theme::speaker_default},
        {"Firewalker", theme::speaker_fire},   {"Fire and Water", theme::speaker_water},
        {"", theme::speaker_default},
    };
    for (const Case& c : cases) EXPECT_EQ(speaker_col(text(c.name)), c.colour) << c.name;
    double all[] = {theme::speaker_narrator, theme::speaker_king, theme::speaker_queen, theme::speaker_daemon,
                    theme::speaker_coda,     theme::speaker_water, theme::speaker_fire, theme::speaker_default};
    for (double a : all) EXPECT_GT(a, 0);  // real colours, never black
}

}  // namespace
