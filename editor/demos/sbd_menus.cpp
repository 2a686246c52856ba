// The picture book's three 2-D menus: the title over page 1, the page select and the
// page-cleared card, in cream cards with plum and mauve text buttons.
#include <string>

#include "editor/demos/breaker.h"
#include "editor/demos/demo_scene.h"
#include "editor/demos/story.h"
#include "editor/import/import_nodes.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

const double kCream = rt::c_rgb(255, 250, 242);
const double kPink = rt::c_rgb(240, 110, 160);
const double kPlum = rt::c_rgb(110, 64, 90);
const double kMauve = rt::c_rgb(170, 120, 150);
const double kMint = rt::c_rgb(80, 170, 140);
const double kOrange = rt::c_rgb(255, 170, 60);
const double kHighlight = rt::c_rgb(240, 90, 150);

constexpr std::string_view kMenuMusic = "assets/music/title.wav";

// Begins a scene of its own, appends nodes to it and saves it, as the other two builders here do.
// The card's row is added before the text placed over it, so the card precedes that text in the
// scene.
bool title_scene() {
    sbd_menu_begin("Title", kMenuMusic);
    // One string of key=value entries joined by ';'. The bg3d entry names a page scene by the path
    // sbd_save gives it, so renaming the page files means changing the three menus as well.
    rt::sc_set("ex", text("bg3d=scenes/page1.vscene;bgspin=0.02;bgzd=2"));
    sbd_card(0, 70, 760, 210, kCream, 0.9, "tc");
    bkd_label("Pobi's", 0, 90, 1280, 40, kPink, "tc");
    bkd_label("Picture Book", 0, 140, 1280, 74, kPlum, "tc");
    bkd_label("a kawaii storybook platformer made with VeskDev", 0, 236, 1280, 16, kMauve, "tc");
    // This card, the two buttons and the key hint share the anchor "bc" and use negative y
    // offsets. Change the anchor of one and it parts from the rest of the group.
    sbd_card(0, -70, 460, 230, kCream, 0.9, "bc");
    // The text after "goto:" has to equal the path pages_scene passes to demo_save.
    sbd_button("OPEN THE BOOK", "goto:scenes/pages.vscene", 0, -236, 360, kPlum, "bc");
    sbd_button("QUIT", "quit", 0, -182, 360, kMauve, "bc");
    bkd_label("A D / arrows move   SPACE jump (hold to flutter)   S pound   J lick   K throw egg", 0, -118, 1280, 13,
              kMauve, "bc");
    return demo_save("scenes/title.vscene");
}

bool pages_scene() {
    // Titles and blurbs are matched by index, and entry i belongs to page i + 1. The page names
    // and lucky fruits repeat what sbd_pages.cpp passes to page_begin, so a change there needs the
    // same change here.
    static constexpr std::string_view kTitles[4] = {"1   Marshmallow Meadow", "2   Candy Cloud Heights",
                                                    "3   Sleepy Moon Forest", "4   Rainbow Picnic"};
    static constexpr std::string_view kBlurbs[4] = {
        "Soft hills, sleepy puffs and the first fruits. Lucky fruit: grapes.",
        "Hop across candy clouds. Watch the flying puffs. Lucky fruit: banana.",
        "A moonlit forest with springs and spiky puffs. Lucky fruit: apple.",
        "The big picnic under the rainbow. Lucky fruit: banana.",
    };
    sbd_menu_begin("Pages", kMenuMusic);
    rt::sc_set("ex", text("bg3d=scenes/page2.vscene;bgspin=0.02;bgzd=2"));
    sbd_card(0, 40, 1000, 640, kCream, 0.92, "tc");
    bkd_label("Choose a page", 0, 64, 1280, 42, kPlum, "tc");
    for (int i = 0; i < 4; i++) {
        std::string page = rt::display(num(i + 1));
        // Rows are 118 apart: the buttons land at y 150, 268, 386 and 504, which leaves room for
        // BACK at 628 on a card that runs from 40 to 680.
        sbd_button(kTitles[i], "goto:scenes/page" + page + ".vscene", 200, 150 + 118 * i, 420, kPlum, "tl");
        bkd_label(kBlurbs[i], 640, 154 + 118 * i, 460, 15, kMauve, "tl");
        // For the first row this passes the literal text {$done1}. The builder fills in just the
        // page number, not the value the placeholder stands for.
        bkd_label("{$done" + page + "}", 640, 200 + 118 * i, 460, 15, kMint, "tl");
    }
    sbd_button("BACK", "goto:scenes/title.vscene", 200, 628, 160, kMauve, "tl");
    return demo_save("scenes/pages.vscene");
}

bool cleared_scene() {
    sbd_menu_begin("Page cleared", kMenuMusic);
    rt::sc_set("ex", text("bg3d=scenes/page4.vscene;bgspin=0.04;bgzd=2"));
    sbd_card(0, 120, 700, 440, kCream, 0.94, "tc");
    bkd_label("Yummy! Page clear!", 0, 150, 1280, 48, kPink, "tc");
    bkd_label("{$pagename}", 0, 220, 1280, 24, kPlum, "tc");
    // The placeholders go into the label as written, so the counts and the time are not known when
    // the scene is built.
    bkd_label("Fruits  {$fruits}      Melons  {$melons}      Time  {$time}", 0, 290, 1280, 20, kPlum, "tc");
    bkd_label("{$hearts}", 0, 340, 1280, 30, kOrange, "tc");
    // Unlike the other buttons this one names no scene file, since one card serves the four pages.
    // Each page scene carries its own next= entry in its option string.
    sbd_button("NEXT PAGE", "goto:@next", 0, 420, 300, kPlum, "tc");
    sbd_button("THE BOOK", "goto:scenes/pages.vscene", 0, 474, 300, kMauve, "tc");
    return demo_save("scenes/cleared.vscene");
}

}  // namespace

// Has to run before a menu adds anything, because it begins the scene that later calls fill. The
// callers set "ex" themselves afterwards.
void sbd_menu_begin(std::string_view name, std::string_view music) {
    demo_scene_begin(name, "2d");
    rt::sc_set("bg", num(rt::c_rgb(255, 240, 246)));
    rt::sc_set("music", text(music));
}

double sbd_card(double x, double y, double w, double h, double col, double opacity, std::string_view anc) {
    double row = rt::nd_add(text("panel"), text("Card"), 0);
    nd_set_each(row, {{"px", num(x)}, {"py", num(y)}, {"w", num(w)}, {"h", num(h)}, {"col", num(col)},
                      {"a", num(opacity)}, {"anc", text(anc)}});
    return row;
}

double sbd_button(std::string_view label, std::string_view action, double x, double y, double w, double col,
                  std::string_view anc) {
    double row = bkd_button(label, action, x, y, w, col, anc);
    // The options are a string, so the highlight colour is written into it as the decimal text of
    // its number.
    rt::nd_set(row, "ex", text("style=text;hi=" + rt::display(num(kHighlight))));
    return row;
}

bool sbd_menus() {
    title_scene();
    pages_scene();
    return cleared_scene();
}

}  // namespace editor
