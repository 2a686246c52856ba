/*
 * Draws HUD nodes through hud_draw into a raster that records its calls, then checks the recorded
 * shapes, the returned action text and the keys left in the store. Tests add nodes to a fresh 2-D
 * scene, set their fields by row and draw, either directly or through frame(), which samples the
 * pointer first. Recorded calls pile up until a test clears them. Selection, key requests, image
 * handles and fonts live in the store between draws, so the order of the frames and lookups within
 * a test matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include "host/host_folder_card.h"
#include "host/plat_fakes.h"
#include "rt/plat_os.h"
#include "rt/plat_os_keys.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"
#include "runtime/embedded_files.h"
#include "tests/rt/hud_fixture.h"
#include "tests/rt/rt_fixture.h"

using namespace runtime;
using namespace host;

namespace {

using namespace rt;

// The helpers that add nodes are static because nodes live in the shared store and not in the
// fixture.
class HudDraw : public RtTest {
protected:
    // Nothing sets a canvas size, so positions follow the default 1280 x 720 canvas; the alignment
    // numbers below depend on that.
    HudDraw() { sc_new(text("Menu"), text("2d")); }
    static double add(std::string_view kind, double x, double y, double w, double h, double par = 0) {
        return hud_node(kind, x, y, w, h, par);
    }
    // Rows and ids are different handles: nd_set takes a row, while parents, menu_sel and
    // hud_action_node hold ids.
    static double id_of(double row) { return to_num(nd_id(row)); }
    // The scr text is what hud_draw returns when this button fires, so tests tell buttons apart by
    // it.
    static double button(double x, double y, std::string_view scr) {
        double row = add("button", x, y, 100, 40);
        nd_set(row, "scr", text(scr));
        return row;
    }
    // One frame: input sampled with the pointer at (x, y), then an interactive draw.
    std::string frame(double x, double y, bool down, bool interactive = true) {
        // The clock moves 16 ms past the previous frame. With no offset and scale 1 in the draw,
        // pointer coordinates are canvas coordinates.
        begin(x, y, down, input.clock + 0.016);
        return display(hud_draw(-1, 0, 0, 1, Value::boolean(interactive)));
    }
    // The recorded strings in drawing order, one for each text call, so a wrapped label gives
    // several.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto& c : raster.of("text")) out.push_back(c.text);
        return out;
    }
};

TEST_F(HudDraw, WhatIsDrawn) {
    // A node of a 3-D kind is skipped by the HUD, even in an interactive draw.
    nd_add(text("box"), text("3-D"), 0);
    EXPECT_EQ(display(hud_draw(-1, 0, 0, 1, num(1))), "");
    EXPECT_TRUE(raster.drawing().empty());

    double shown = add("label", 0, 0, 200, 24);
    double half = add("label", 0, 30, 200, 24);
    // The limits differ at exactly 0.5: a node's own value of 0.5 hides it, whereas
    // hud_parent_visible still counts a parent at 0.5 as shown.
    nd_set(half, "vis", num(0.5));  // drawn only above 0.5
    double parent = add("panel", 0, 0, 300, 300);
    nd_set(parent, "vis", num(0));
    double child = add("label", 0, 0, 200, 24, id_of(parent));
    nd_set(shown, "txt", text("A"));
    nd_set(half, "txt", text("B"));
    nd_set(child, "txt", text("C"));
    hud_draw(-1, 0, 0, 1, num(0));
    EXPECT_EQ(texts(), (std::vector<std::string>{"A"}));
    // The hidden panel leaves no box behind, and its child "C" is missing above although the child
    // itself is visible.
    EXPECT_TRUE(raster.of("rrect").empty());
}

TEST_F(HudDraw, LabelsBindGameVariablesAndStrings) {
    // Wide enough that no text below wraps, so each draw gives exactly one text call.
    double row = add("label", 0, 0, 1000, 24);
    struct Case {
        const char* txt;
        const char* tag;
        const char* want;
    } cases[] = {
        {"Score {} / {}", "score", "Score 12 / 12"},    // floored, every "{}"
        {"Lives {}", "lives", "Lives {}"},              // no such variable: stays
        {"Name {}", "", "Name {}"},
        {"Hi {$who}!", "", "Hi Pobi!"},
        {"[{$nobody}]", "", "[]"},
        {"a {$who} b {$who c", "", "a Pobi b {$who c"},  // unclosed: stays with the rest
        {"{$loop}", "", "{$loop}"},                      // a self-naming value ends at 8
        {"{$n}{$n}{$n}{$n}{$n}{$n}{$n}{$n}{$n}", "", "11111111{$n}"},
        {"T {}", "title", "T Boss"},                     // a text is not floored
    };
    put("gv_score", 12.7);
    put("gv_title", text("Boss"));
    put("gs_who", text("Pobi"));
    put("gs_loop", text("{$loop}"));
    put("gs_n", text("1"));
    for (const Case& c : cases) {
        raster.calls.clear();
        nd_set(row, "txt", text(c.txt));
        nd_set(row, "tag", text(c.tag));
        hud_draw(-1, 0, 0, 1, num(0));
        EXPECT_EQ(texts(), (std::vector<std::string>{c.want})) << c.txt;
    }
    // The limit belongs to hud_text_vars itself and not to the label drawing.
    EXPECT_EQ(display(hud_text_vars(text("{$n}{$n}{$n}{$n}{$n}{$n}{$n}{$n}{$n}"))), "11111111{$n}");
}

TEST_F(HudDraw, LabelSizesAlignmentWrappingAndBlink) {
    double row = add("label", 0, 0, 100, 24);
    nd_set(row, "a", num(2));
    nd_set(row, "txt", text("Hi"));
    hud_draw(-1, 0, 0, 1, num(0));
    EXPECT_EQ(raster.of("text")[0].args[3], 6);  // never below 6 pixels

    // At size 20 a character is 10 pixels wide in the test's metrics, so ten characters fill the
    // 100-pixel label exactly. The label's right edge is at 1280: a full line starts at 1180 and
    // the lone "k" at 1270, 27 pixels lower.
    nd_set(row, "a", num(20));
    nd_set(row, "anc", text("tr"));
    struct Case {
        const char* txt;
        std::vector<double> xs, ys;
    } cases[] = {
        {"abcdefghij", {1180}, {0}},                  // 100 px wide: fits exactly, right-aligned
        {"abcdefghij k", {1180, 1270}, {0, 27}},      // wraps at the space, 1.35·size apart
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        nd_set(row, "txt", text(c.txt));
        hud_draw(-1, 0, 0, 1, num(0));
        auto calls = raster.of("text");
        // Must stop the test on a mismatch, since the loop indexes the expected positions by the
        // number of calls.
        ASSERT_EQ(calls.size(), c.xs.size()) << c.txt;
        for (size_t k = 0; k < calls.size(); k++) {
            EXPECT_DOUBLE_EQ(calls[k].args[1], c.xs[k]) << c.txt;
            EXPECT_DOUBLE_EQ(calls[k].args[2], c.ys[k]) << c.txt;
        }
    }
    raster.calls.clear();
    nd_set(row, "anc", text("tc"));
    nd_set(row, "txt", text("abcd"));
    hud_draw(-1, 0, 0, 1, num(0));
    // The label starts at (1280 - 100) / 2 = 590, and the 40-pixel text is centred in its 100
    // pixels, 30 further in.
    EXPECT_DOUBLE_EQ(raster.of("text")[0].args[1], 590 + 30);

    nd_set(row, "ex", text("blink=1"));
    // With blink=1 the text shows for the first half of each second: 0.2 and 1.3 draw it, 0.7 and
    // 1.9 do not.
    for (double t : {0.2, 0.7, 1.3, 1.9}) {
        raster.calls.clear();
        input.clock = t;
        hud_draw(-1, 0, 0, 1, num(0));
        EXPECT_EQ(raster.of("text").size(), t - std::floor(t) < 0.5 ? 1u : 0u) << t;
    }
}

TEST_F(HudDraw, BarsFillByTheirBoundValue) {
    // A full bar fills 200 of the 202 pixels, which keeps the expected widths round: 5 of 10 gives
    // 100.
    double bar = add("bar", 0, 0, 202, 16);
    struct Case {
        double a, b;
        const char* tag;
        double fill;
    } cases[] = {
        {5, 10, "", 100}, {1, 0, "", 200}, {-4, 10, "", 0}, {5, 10, "hp", 50}, {5, 10, "none", 100},
    };
    put("gv_hp", 2.5);
    for (const Case& c : cases) {
        raster.calls.clear();
        nd_set(bar, "a", num(c.a));
        nd_set(bar, "b", num(c.b));
        nd_set(bar, "tag", text(c.tag));
        hud_draw(-1, 0, 0, 1, num(0));
        auto r = raster.of("rrect");
        // Track and fill are both recorded even when the fill is 0 wide, so r[1] exists in each
        // case.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].args[5], theme::hud_bar_track);
        EXPECT_DOUBLE_EQ(r[1].args[2], c.fill) << c.a << "/" << c.b << " " << c.tag;
    }
    // The last case left the tag at "none", so the value passed in comes back.
    EXPECT_EQ(to_num(hud_bound_value(bar, num(9))), 9);  // "none" is not a game variable
}

TEST_F(HudDraw, ButtonsAnswerTheMouse) {
    double first = button(0, 0, "goto:a");
    double second = button(50, 0, "goto:b");  // overlaps the first from x = 50
    // A frame with the button up comes first, so that the next one is a press edge.
    EXPECT_EQ(frame(500, 500, false), "");
    EXPECT_EQ(frame(20, 10, true), "goto:a");  // the press edge clicks
    EXPECT_EQ(get(keys::hud_action_node), id_of(first));
    EXPECT_EQ(frame(20, 10, true), "");  // held: nothing more
    // The release has to be seen before another press can count as an edge.
    EXPECT_EQ(frame(20, 10, false), "");
    EXPECT_EQ(frame(70, 10, true), "goto:b");  // both under the pointer: the later row
    EXPECT_EQ(get(keys::hud_action_node), id_of(second));

    // The mouse moving onto a button selects it; resting elsewhere keeps the selection.
    EXPECT_EQ(get(keys::menu_sel), id_of(second));
    // Set by hand so that the next two frames, one moving off the buttons and one resting, can
    // show that neither changes the selection.
    put(keys::menu_sel, id_of(first));
    frame(500, 500, false);
    frame(500, 500, false);
    EXPECT_EQ(get(keys::menu_sel), id_of(first));
    // x = 120 lies on the second button only; the first ends at 100.
    frame(120, 10, false);
    EXPECT_EQ(get(keys::menu_sel), id_of(second));
    frame(20, 10, false);
    frame(20, 10, false);  // hovering without moving keeps the selection where it went
    EXPECT_EQ(get(keys::menu_sel), id_of(first));
}

TEST_F(HudDraw, KeysFireTheSelectedButton) {
    double first = button(0, 0, "goto:a");
    double second = button(0, 100, "quit:");
    put(keys::menu_sel, id_of(second));
    // A pending key request, which the next interactive draw answers for the selected button and
    // then clears to 0.
    put(keys::hud_key_fire, 1);
    EXPECT_EQ(frame(500, 500, false), "quit:");
    EXPECT_EQ(get(keys::hud_key_fire), 0);
    EXPECT_EQ(get(keys::hud_action_node), id_of(second));

    nd_set(second, "vis", num(0));  // the selection names no drawn button: the request waits
    put(keys::hud_key_fire, 1);
    EXPECT_EQ(frame(500, 500, false), "");
    EXPECT_EQ(get(keys::hud_key_fire), 1);

    // Not interactive: nothing reacts and no key is touched.
    put(keys::menu_sel, id_of(first));
    // An id that no button here has, so a write by the draw would show.
    put(keys::hud_action_node, 99);
    // The press edge here and the movement in the next frame both fall on the first button, so a
    // click or a hover would be noticed.
    EXPECT_EQ(frame(20, 10, true, false), "");
    EXPECT_EQ(frame(25, 12, true, false), "");
    EXPECT_EQ(get(keys::hud_key_fire), 1);
    EXPECT_EQ(get(keys::menu_sel), id_of(first));
    EXPECT_EQ(get(keys::hud_action_node), 99);
    // Hidden buttons are left out of the list: the second one returns to it once vis is 1 again.
    EXPECT_EQ(display(hud_button_find()), "[1]");
    nd_set(second, "vis", num(1));
    EXPECT_EQ(display(hud_button_find()), "[1, 2]");
}

TEST_F(HudDraw, ButtonStyles) {
    double boxed = button(0, 0, "a");
    double plain = button(0, 100, "b");
    nd_set(boxed, "txt", text("Box"));
    nd_set(plain, "txt", text("Text"));
    // Options in ex are separated by semicolons; hi replaces the caption colour only while the
    // button is selected.
    nd_set(plain, "ex", text("style=text;hi=255"));
    nd_set(plain, "col", num(0x808080));
    put(keys::menu_sel, id_of(boxed));
    // The pointer stays clear of both buttons so that hovering does not move the selection.
    frame(500, 500, false);
    auto t = raster.of("text");
    // Captions come in the order the nodes were added: t[0] is the boxed button and t[1] the plain
    // one.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].args[4], theme::hud_caption_selected);
    EXPECT_EQ(t[1].args[4], 0x808080);  // not lit: its own colour
    EXPECT_EQ(raster.of("outline").size(), 1u);

    raster.calls.clear();
    put(keys::menu_sel, id_of(plain));
    frame(500, 500, false);
    t = raster.of("text");
    EXPECT_EQ(t[0].args[4], theme::hud_caption);
    EXPECT_EQ(t[1].args[4], 255);  // lit: the hi option
    EXPECT_EQ(raster.of("hline").back().args[4], 0.7);  // the marker's stroke
}

TEST_F(HudDraw, ImagesAndTheirCache) {
    // These bytes are no real picture; the recording raster hands out a handle all the same, so
    // only lookup and placement are tested.
    embedded_add_owned("pics/logo.png", {1, 2, 3});
    double pic = add("image", 10, 10, 64, 32);
    nd_set(pic, "src", text("pics/logo.png"));
    double missing = add("image", 100, 10, 64, 32);
    nd_set(missing, "src", text("pics/none.png"));
    // Drawn at scale 2, so position and size both double: (10, 10, 64, 32) becomes (20, 20, 128,
    // 64).
    hud_draw(-1, 0, 0, 2, num(0));
    auto images = raster.of("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, "pics/logo.png");
    EXPECT_EQ(images[0].args, args({20, 20, 128, 64}));
    EXPECT_EQ(raster.of("line").size(), 2u);  // the placeholder's cross
    // The placeholder shows the file name without its folder.
    EXPECT_EQ(raster.of("text")[0].text, "none.png");
    EXPECT_EQ(raster.of("text")[0].args[3], 20);

    EXPECT_EQ(image_handle(text("pics/logo.png")), 0);
    EXPECT_EQ(list_len(keys::os_img), 1);  // asked again: answered from the store
    embedded_add_owned("pics/none.png", {1});
    EXPECT_EQ(image_handle(text("pics/none.png")), -1);  // remembered, not looked up
    EXPECT_EQ(image_handle(text("")), -1);
    EXPECT_FALSE(has("img:"));

    put("proj_root", text("games/one"));
    embedded_add_owned("games/one/art/a.png", {1});
    // The path is looked up under proj_root and stored in full. The handle is the position in
    // os_img, and it is 1 because the failed lookup took no place.
    EXPECT_EQ(image_handle(text("art/a.png")), 1);
    EXPECT_EQ(display(list_get(keys::os_img, 1)), "games/one/art/a.png");
}

TEST_F(HudDraw, FontsFallBackToTheUiFontAndAreRemembered) {
    embedded_add_builtin_assets();
    put(keys::font, 3);
    EXPECT_EQ(hud_font(text("")), 3);
    EXPECT_FALSE(has("fnt:"));
    EXPECT_EQ(hud_font(text("NoSuchFace")), 3);
    EXPECT_EQ(get("fnt:NoSuchFace", -1), 3);
    // Changing the UI font now tells a remembered answer from a fresh fallback, which would be 4.
    put(keys::font, 4);
    EXPECT_EQ(hud_font(text("NoSuchFace")), 3);  // the fallback is remembered too

    put("app_root", text("."));
    double daemon = hud_font(text("Daemon"));  // the built-in face under assets/fonts
    EXPECT_GE(daemon, 0);
    // The UI font is 4 here, so another handle proves that the face was loaded and not replaced by
    // the fallback.
    EXPECT_NE(daemon, 4);
    EXPECT_EQ(hud_font(text("Daemon")), daemon);
}

// Files written through the writable platform into a project folder: each path and
// name is looked up once, so a file that comes or goes later changes nothing.
TEST_F(HudDraw, CachesAnswerFromTheStoreOnceAsked) {
    // Needed before the copy below, which takes the built-in Daemon.otf as its source.
    embedded_add_builtin_assets();
    FolderPlatform folder;
    UsePlatform use{folder};
    host_folder_card_install(folder.root(), folder.root());
    put("proj_root", text("/proj"));
    plat_mkdir("/proj/art");
    plat_mkdir("/proj/assets/fonts");
    EXPECT_TRUE(truth(plat_write("/proj/art/b.png", "png")));
    EXPECT_TRUE(truth(plat_copy("assets/fonts/Daemon.otf", "/proj/assets/fonts/Face.otf")));

    EXPECT_EQ(image_handle(text("art/b.png")), 0);
    EXPECT_EQ(display(list_get(keys::os_img, 0)), "/proj/art/b.png");
    EXPECT_EQ(image_handle(text("art/c.png")), -1);
    // Both answers are turned round on disk: the picture that was found goes and the one that was
    // missing appears. The store must keep giving 0 and -1.
    plat_delete("/proj/art/b.png");
    plat_write("/proj/art/c.png", "png");
    EXPECT_EQ(image_handle(text("art/b.png")), 0);
    EXPECT_EQ(image_handle(text("art/c.png")), -1);
    EXPECT_EQ(list_len(keys::os_img), 1);

    put(keys::font, 0);
    double face = hud_font(text("Face"));
    EXPECT_GE(face, 0);
    EXPECT_EQ(get("fnt:Face", -1), face);
    plat_delete("/proj/assets/fonts/Face.otf");
    EXPECT_EQ(hud_font(text("Face")), face);
    // EXPECT lets the test carry on after a failure, so this line is still reached; an ASSERT
    // further up would return and leave the card installed.
    host_folder_card_remove();
}

}  // namespace
