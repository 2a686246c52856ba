// The breakout demo's four 2-D menus (title, stage select, game over, victory) and the
// small kit they are made with: labels, text buttons and translucent bands.
#include <string>

#include "base/utf8.h"
#include "editor/demos/breaker.h"
#include "editor/demos/demo_scene.h"
#include "editor/import/import_nodes.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

const double kPlain = rt::c_rgb(235, 240, 255);
const double kPink = rt::c_rgb(255, 110, 210);
const double kCyan = rt::c_rgb(110, 210, 255);
const double kMuted = rt::c_rgb(150, 160, 210);
const double kGold = rt::c_rgb(255, 220, 120);

constexpr std::string_view kMenuMusic = "assets/music/title.wav";
// Two steps joined by ";": newrun is set to 1, then stage 1 is opened. select_scene writes the
// same newrun step itself because its stage number varies, so a change here has to be repeated
// there.
constexpr std::string_view kNewRun = "set:newrun=1;goto:scenes/stage1.vscene";

bool title_scene() {
    bkd_menu_begin("Title", kMenuMusic);
    rt::sc_set("ex", text("bg3d=scenes/stage5.vscene;bgspin=0.05;bgzd=2"));
    bkd_band(110, 200, 0.55, "tc");
    bkd_label("VESK BREAKER", 0, 130, 1280, 84, kPink, "tc");
    bkd_label("a stellar 3-D breakout made with VeskDev", 0, 240, 1280, 18, kCyan, "tc");
    bkd_band(-40, 270, 0.55, "bc");
    bkd_button("PLAY", kNewRun, 0, -250, 320, kPlain, "bc");
    bkd_button("STAGE SELECT", "goto:scenes/select.vscene", 0, -196, 320, kPlain, "bc");
    bkd_button("QUIT", "quit", 0, -142, 320, kPlain, "bc");
    bkd_label("mouse / A D / arrows / stick move     click / SPACE launch + fire     P pause", 0, -70, 1280, 14,
              kMuted, "bc");
    return demo_save("scenes/title.vscene");
}

bool select_scene() {
    static constexpr std::string_view kEntries[5] = {"1   PRISM GARDEN", "2   NEON PYRAMID", "3   STEEL ORBIT",
                                                     "4   BOMB GARDEN", "5   VESK STAR"};
    static constexpr std::string_view kAbout[5] = {
        "Rainbow rows and a few crystals. Every crystal drops a power-up.",
        "Tough walls around a core of bombs. Gold at the top.",
        "Steel you cannot break without a fireball, and a sliding row.",
        "A checkerboard of bombs. Start a chain reaction.",
        "The final star: gold, crystal and moving steel.",
    };
    bkd_menu_begin("Stage select", kMenuMusic);
    rt::sc_set("ex", text("bg3d=scenes/stage2.vscene;bgspin=0.04;bgzd=2"));
    bkd_band(0, 720, 0.62, "tl");
    bkd_label("STAGE SELECT", 0, 70, 1280, 46, kCyan, "tc");
    // Rows stand 92 apart from 170, so the fifth button starts at 170 + 92 * 4 = 538 and ends at
    // 582, clear of BACK at 640. kEntries and kAbout are paired by index.
    for (int i = 0; i < 5; i++) {
        // i counts from 0 but the stage files from 1: i = 2 gives "scenes/stage3.vscene". The name
        // must match the one bkd_save builds.
        std::string action = "set:newrun=1;goto:scenes/stage" + rt::display(num(i + 1)) + ".vscene";
        bkd_button(kEntries[i], action, 200, 170 + 92 * i, 400, kPlain, "tl");
        bkd_label(kAbout[i], 620, 182 + 92 * i, 560, 15, kMuted, "tl");
    }
    bkd_button("BACK", "goto:scenes/title.vscene", 200, 640, 200, kMuted, "tl");
    return demo_save("scenes/select.vscene");
}

// Game over and victory share one layout: a heading, the score lines and two buttons.
struct ResultScene {
    // backdrop is the scene's whole "ex" option string, not just a path.
    std::string_view name, backdrop, heading;
    double heading_size, heading_col, newhi_col;
    // again is only a caption, its action being kNewRun; file is a bare name that result_scene
    // puts under "scenes/".
    std::string_view again, file;
};

bool result_scene(const ResultScene& s) {
    bkd_menu_begin(s.name, kMenuMusic);
    rt::sc_set("ex", text(s.backdrop));
    bkd_band(140, 380, 0.62, "tc");
    bkd_label(s.heading, 0, 160, 1280, s.heading_size, s.heading_col, "tc");
    // The {$...} fields are stored as written; nothing is filled in while the menu is built.
    bkd_label("SCORE  {$score}", 0, 270, 1280, 30, kPlain, "tc");
    bkd_label("HI-SCORE  {$hi}", 0, 320, 1280, 20, kGold, "tc");
    bkd_label("{$newhi}", 0, 360, 1280, 22, s.newhi_col, "tc");
    bkd_button(s.again, kNewRun, 0, 420, 320, kPlain, "tc");
    bkd_button("TITLE", "goto:scenes/title.vscene", 0, 470, 320, kMuted, "tc");
    return demo_save("scenes/" + std::string(s.file));
}

}  // namespace

// Has to come first in a menu: it starts a new edited scene, and the label, button and band calls
// that follow append to whichever scene is current.
void bkd_menu_begin(std::string_view name, std::string_view music) {
    demo_scene_begin(name, "2d");
    rt::sc_set("bg", num(rt::c_rgb(10, 6, 26)));
    rt::sc_set("music", text(music));
}

double bkd_label(std::string_view label, double x, double y, double w, double size, double col,
                 std::string_view anc) {
    double row = rt::nd_add(text("label"), text("Text"), 0);
    // "h" is derived from the text size: size 84 gives a height of 92.
    nd_set_each(row, {{"txt", text(label)}, {"px", num(x)}, {"py", num(y)}, {"w", num(w)}, {"h", num(size + 8)},
                      {"a", num(size)}, {"col", num(col)}, {"anc", text(anc)}});
    // Replaces the first name "Text" with at most the label's first 18 characters. The cut goes
    // through utf8_offset because substr counts bytes and could split a multi-byte character.
    rt::nd_set(row, "name", text(label.substr(0, base::utf8_offset(label, 18))));
    return row;
}

// The action string goes into "scr". Height and text size are fixed, so buttons stacked by a
// caller need a vertical step of more than 44.
double bkd_button(std::string_view label, std::string_view action, double x, double y, double w, double col,
                  std::string_view anc) {
    double row = rt::nd_add(text("button"), text(label), 0);
    nd_set_each(row, {{"txt", text(label)}, {"scr", text(action)}, {"px", num(x)}, {"py", num(y)}, {"w", num(w)},
                      {"h", num(44)}, {"a", num(20)}, {"col", num(col)}, {"anc", text(anc)},
                      {"ex", text("style=text")}});
    return row;
}

// "a" holds the band's alpha here, while labels and buttons keep their text size in it.
double bkd_band(double y, double h, double alpha, std::string_view anc) {
    double row = rt::nd_add(text("panel"), text("Band"), 0);
    nd_set_each(row, {{"px", num(0)}, {"py", num(y)}, {"w", num(1280)}, {"h", num(h)}, {"a", num(alpha)},
                      {"col", num(rt::c_rgb(8, 5, 24))}, {"anc", text(anc)}});
    return row;
}

// The menus share one edited scene, so each is saved before the next begins. Victory is the one
// left in the editor afterwards.
bool bkd_menus() {
    title_scene();
    select_scene();
    result_scene({"Game over", "bg3d=scenes/stage4.vscene;bgspin=0.03;bgzd=2", "GAME OVER", 70, kPink, kCyan,
                  "TRY AGAIN", "gameover.vscene"});
    return result_scene({"Victory", "bg3d=scenes/stage5.vscene;bgspin=0.08;bgzd=2", "ALL STAGES CLEAR!", 60, kCyan,
                         kPink, "PLAY AGAIN", "victory.vscene"});
}

}  // namespace editor
