// The four pages of the picture book and the meadow scenery of pages 1 and 4. The
// scenery draws from the one rand sequence in the order written here, so a build
// repeats exactly from the generator's state at its start.
#include <cmath>
#include <string>
#include <vector>

#include "editor/demos/demo_keys.h"
#include "editor/demos/story.h"
#include "editor/import/import_nodes.h"
#include "modes/platformer/rt_story_tags.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

// Filled by position in the page functions. The four colours are plain doubles in a row, so
// swapping two of them still compiles and shows only as wrong colours on the page.
struct PageLook {
    std::string_view name;
    double n;
    double soil, grass, stitch, bg;
    std::string_view lucky;
    double bpm;
    std::string_view beats;
};

// Puts the page's palette into the store, where sbd_ground takes its colours from, so it has to
// come before the first ground piece. The name serves both as scene name and as displayed title.
void page_begin(const PageLook& p) {
    rt::put(demo_keys::sbd_soil, p.soil);
    rt::put(demo_keys::sbd_grass, p.grass);
    rt::put(demo_keys::sbd_stitch, p.stitch);
    sbd_page_begin(p.name, p.n, p.name, p.lucky, p.beats, p.bpm, p.bg);
}

double rgb(double r, double g, double b) { return rt::c_rgb(r, g, b); }

// A colour of the list picked by floor(rand * scale).
double pick(const std::vector<double>& cols, double scale) { return cols[size_t(std::floor(rt::rand01() * scale))]; }

// One flower of the lane's edge: the draws in the order x, z, colour, width.
void flower(double x, double z0, double dz, const std::vector<double>& cols, double scale) {
    // Each draw has its own statement because C++ leaves the evaluation order of call arguments
    // open; drawn inside the sbd_sphere call, the same generator state could give different
    // flowers on another compiler.
    double px = x + rt::rand01() * 2;
    // dz may be negative: z0 = 1 with dz = 0.6 gives z from 1 to 1.6, while -1.3 with -0.3 gives
    // -1.3 down to -1.6, on the other side of the lane.
    double pz = z0 + rt::rand01() * dz;
    double col = pick(cols, scale);
    double sx = 1 + rt::rand01() * 0.4;
    sbd_sphere("Flower", modes::tags::flower, px, 0, pz, sx, 1, 1, col);
}

}  // namespace

void sbd_meadow_deco(double accent) {
    // The scale passed to pick belongs to the length of the list: 3.99 for four colours keeps
    // floor(rand * scale) between 0 and 3. A list that gets shorter needs a smaller scale, or the
    // index runs past its end.
    const std::vector<double> flowers = {accent, rgb(255, 230, 120), rgb(190, 170, 255), rgb(255, 200, 160)};
    for (double x = -4; x < 118;) {
        flower(x, 1, 0.6, flowers, 3.99);
        // One draw decides whether the second flower appears, and the flower itself takes four
        // more. Changing the chance therefore shifts the draws of everything placed after it, the
        // trees and clouds included.
        if (rt::rand01() < 0.5) flower(x, -1.3, -0.3, flowers, 3.99);
        // The step is drawn last, so flowers start 3 to 5 units apart; the offset of up to 2
        // inside flower() loosens the spacing further.
        x = x + 3 + rt::rand01() * 2;
    }
    const std::vector<double> trees = {rgb(150, 225, 170), rgb(255, 190, 210), rgb(170, 210, 255)};
    for (double x = 4; x < 118;) {
        // Drawn ahead of the call, so the order stays z, colour, then the draw sbd_tree makes for
        // its width.
        double z = 4 + rt::rand01() * 3;
        sbd_tree(x, 0, z, pick(trees, 2.99));
        x = x + 9 + rt::rand01() * 6;
    }
    for (double x = 0; x < 125;) {
        // Since y grows downward, -9 to -12 is high above the lane.
        double y = -9 - rt::rand01() * 3;
        double z = 14 + rt::rand01() * 6;
        sbd_cloudface(x, y, z, rgb(255, 255, 255));
        x = x + 16 + rt::rand01() * 8;
    }
    sbd_hills(-20, 140, {rgb(200, 240, 200), rgb(255, 225, 235), rgb(215, 230, 255)});
}

bool sbd_page1() {
    page_begin({"Marshmallow Meadow", 1, rgb(255, 226, 196), rgb(150, 225, 160), rgb(255, 255, 255),
                rgb(190, 228, 255), "grapes", 100, "assets/music/page1.beats"});
    // The ground leaves gaps at x 22 to 25, 52 to 56 and 80 to 84, and the three banana arcs below
    // span them. Moving a ground edge means moving its arc too.
    sbd_ground(-6, 22, 0);
    sbd_ground(25, 40, 0);
    // A plateau 1.5 above the rest. What stands on it is shifted by the same amount: the apples at
    // -2.3 are 0.8 above the surface and the walker at -2.1 is 0.6 above it, as on the ground at
    // 0.
    sbd_ground(40, 52, -1.5);
    sbd_ground(56, 80, 0);
    sbd_ground(84, 120, 0);
    sbd_cloud(31, -4, 4);
    sbd_cloud(66, -4.5, 5);
    sbd_cloud(96, -4, 4);
    sbd_eggblock(9, -3);
    sbd_eggblock(60, -3);
    sbd_spring(46, -1.5);
    sbd_row(5, -0.8, 5, 1.2, "apple");
    sbd_arc(20, 27, -1.5, 2.5, 5, "banana");
    sbd_row(29.5, -5.2, 4, 1, "grapes");
    sbd_row(42, -2.3, 4, 1.4, "apple");
    // Directly over the spring at x = 46, 7.5 above the surface the spring stands on.
    sbd_fruit(46, -9, "melon");
    sbd_arc(52, 57, -2, 2, 4, "banana");
    sbd_row(64, -5.7, 5, 1, "grapes");
    sbd_row(70, -0.8, 4, 1.3, "apple");
    sbd_arc(80, 85, -1.2, 2.2, 4, "banana");
    sbd_row(94.5, -5.2, 4, 1, "apple");
    sbd_row(100, -0.8, 6, 1.2, "grapes");
    sbd_fruit(108, -1, "heart");
    sbd_fruit(112, -0.8, "melon");
    sbd_puff(15, -0.6, "walker");
    sbd_puff(35, -0.6, "walker");
    sbd_puff(48, -2.1, "walker");
    sbd_puff(62, -3, "flyer");
    sbd_puff(74, -0.6, "walker");
    sbd_puff(90, -0.6, "walker");
    sbd_puff(104, -0.6, "spiky");
    sbd_meadow_deco(rgb(255, 170, 200));
    return sbd_save(1);
}

bool sbd_page2() {
    page_begin({"Candy Cloud Heights", 2, rgb(246, 160, 200), rgb(255, 245, 250), rgb(255, 150, 190),
                rgb(255, 214, 232), "banana", 120, ""});
    // The next ground begins at x = 82. In between are the cloud steps, the first covering x 16 to
    // 20 and the last 75 to 79.
    sbd_ground(-6, 14, 0);
    // Eleven cloud steps, each with three fruit above it.
    static constexpr double kStepX[11] = {18, 23, 28.5, 34, 40, 46, 52, 58.5, 65, 71, 77};
    // Read with the same index as kStepX, so a new step needs an entry in both arrays and a higher
    // loop limit.
    static constexpr double kStepY[11] = {-2, -4, -6, -4, -2.5, -4.5, -6.5, -5, -3.5, -5.5, -3};
    static constexpr std::string_view kStepFruit[3] = {"banana", "apple", "grapes"};
    for (int i = 0; i < 11; i++) {
        sbd_cloud(kStepX[i], kStepY[i], 4);
        // The three fruit sit one unit above the cloud at x - 1, x and x + 1, and share a kind.
        // Step i = 2 puts grapes at 27.5, 28.5 and 29.5, at y = -7.
        for (int k = 0; k < 3; k++) sbd_fruit(kStepX[i] - 1 + k, kStepY[i] - 1, kStepFruit[i % 3]);
    }
    sbd_ground(82, 120, 0);
    sbd_eggblock(6, -3);
    sbd_eggblock(40, -6);
    sbd_spring(12, 0);
    sbd_fruit(12, -9, "melon");
    sbd_fruit(52, -10, "melon");
    sbd_row(3, -0.8, 4, 1.2, "banana");
    sbd_row(86, -0.8, 8, 1.4, "apple");
    sbd_fruit(100, -1, "heart");
    sbd_arc(104, 114, -1, 3, 6, "banana");
    sbd_puff(30, -9, "flyer");
    sbd_puff(46, -8, "flyer");
    sbd_puff(62, -8.5, "flyer");
    sbd_puff(90, -0.6, "walker");
    sbd_puff(98, -0.6, "walker");
    sbd_puff(108, -0.6, "spiky");
    const std::vector<double> faces = {rgb(255, 255, 255), rgb(255, 235, 245)};
    for (double x = 0; x < 125;) {
        double y = -4 - rt::rand01() * 8;
        double z = 10 + rt::rand01() * 10;
        // Two colours, hence 1.99: the index is 0 or 1. The pick follows the draws of y and z and
        // precedes the width draw of sbd_cloudface.
        sbd_cloudface(x, y, z, pick(faces, 1.99));
        x = x + 9 + rt::rand01() * 6;
    }
    sbd_hills(-20, 140, {rgb(255, 235, 245), rgb(230, 220, 255)});
    return sbd_save(2);
}

bool sbd_page3() {
    page_begin({"Sleepy Moon Forest", 3, rgb(150, 130, 200), rgb(120, 190, 200), rgb(255, 240, 170),
                rgb(60, 62, 118), "apple", 135, "assets/music/page3.beats"});
    // Replaces the 0.58 that sbd_page_begin sets, so it has to stay after page_begin.
    rt::sc_set("amb", num(0.5));
    sbd_ground(-6, 18, 0);
    sbd_ground(22, 30, -2);
    sbd_ground(30, 44, 0);
    sbd_ground(48, 56, -3);
    sbd_ground(56, 76, 0);
    sbd_ground(80, 120, 0);
    // Both springs stand on raised ground, at -2 and -3, and the melons over them at -10 and -11
    // keep the same 8 units of height.
    sbd_spring(27, -2);
    sbd_spring(52, -3);
    sbd_cloud(36, -5, 4);
    sbd_cloud(66, -5, 5);
    sbd_eggblock(14, -3);
    sbd_eggblock(90, -3);
    sbd_row(4, -0.8, 5, 1.2, "apple");
    sbd_arc(18, 23, -1.5, 2.5, 4, "grapes");
    sbd_fruit(27, -10, "melon");
    sbd_row(34.5, -6.2, 4, 1, "apple");
    sbd_row(38, -0.8, 4, 1.3, "banana");
    sbd_arc(44, 49, -1.5, 2.5, 4, "grapes");
    sbd_fruit(52, -11, "melon");
    sbd_row(64, -6.2, 5, 1, "apple");
    sbd_row(84, -0.8, 6, 1.4, "banana");
    sbd_fruit(96, -1, "heart");
    sbd_row(100, -0.8, 6, 1.3, "apple");
    sbd_puff(12, -0.6, "spiky");
    sbd_puff(36, -0.6, "walker");
    sbd_puff(42, -0.6, "spiky");
    sbd_puff(60, -0.6, "walker");
    sbd_puff(70, -3.5, "flyer");
    sbd_puff(88, -0.6, "walker");
    sbd_puff(104, -0.6, "spiky");
    sbd_puff(112, -3, "flyer");
    const std::vector<double> flowers = {rgb(170, 230, 255), rgb(255, 240, 170), rgb(220, 190, 255)};
    for (double x = -4; x < 118;) {
        // One flower a step, on the z = 1 to 1.6 side. The three colours go with the scale 2.99.
        flower(x, 1, 0.6, flowers, 2.99);
        x = x + 3.5 + rt::rand01() * 2;
    }
    const std::vector<double> trees = {rgb(90, 140, 170), rgb(130, 110, 190)};
    for (double x = 2; x < 118;) {
        double z = 3.5 + rt::rand01() * 4;
        sbd_tree(x, 0, z, pick(trees, 1.99));
        x = x + 6 + rt::rand01() * 5;
    }
    // Takes a width draw like any cloud face, so moving this line changes the trees or the hills
    // that draw after it.
    sbd_cloudface(60, -14, 30, rgb(255, 245, 190));  // the moon
    sbd_hills(-20, 140, {rgb(80, 90, 150), rgb(100, 80, 150)});
    return sbd_save(3);
}

bool sbd_page4() {
    page_begin({"Rainbow Picnic", 4, rgb(250, 190, 140), rgb(170, 230, 255), rgb(255, 150, 120), rgb(214, 240, 255),
                "banana", 110, ""});
    sbd_ground(-6, 16, 0);
    // Two raised blocks climb to -2 and then -4 with gaps of 4 between them, before the ground
    // returns to 0 at x = 40. The fruit rows on them sit 0.8 above each block.
    sbd_ground(20, 26, -2);
    sbd_ground(30, 36, -4);
    sbd_ground(40, 70, 0);
    sbd_ground(74, 82, -2.5);
    sbd_ground(86, 124, 0);
    // Four wide and centred on 28, so it covers x 26 to 30, exactly the gap between the two raised
    // blocks.
    sbd_cloud(28, -7.5, 4);
    sbd_cloud(56, -4.5, 6);
    sbd_cloud(96, -4.5, 5);
    sbd_spring(62, 0);
    sbd_eggblock(8, -3);
    sbd_eggblock(48, -3);
    sbd_eggblock(104, -3);
    sbd_row(3, -0.8, 5, 1.3, "banana");
    sbd_arc(16, 21, -1, 2.5, 4, "apple");
    sbd_row(21, -2.8, 3, 1.5, "grapes");
    sbd_row(31, -4.8, 3, 1.5, "apple");
    sbd_row(26.5, -8.7, 4, 1, "banana");
    sbd_row(44, -0.8, 6, 1.3, "grapes");
    sbd_row(53.5, -5.7, 6, 1, "apple");
    sbd_fruit(62, -10, "melon");
    sbd_row(75, -3.3, 4, 1.5, "banana");
    sbd_row(90, -0.8, 4, 1.3, "apple");
    sbd_row(94, -5.7, 5, 1, "grapes");
    sbd_fruit(108, -1, "heart");
    sbd_arc(110, 120, -1, 3, 6, "banana");
    sbd_fruit(118, -6, "melon");
    sbd_puff(12, -0.6, "walker");
    sbd_puff(46, -0.6, "walker");
    sbd_puff(52, -0.6, "spiky");
    sbd_puff(66, -0.6, "walker");
    sbd_puff(78, -5.5, "flyer");
    sbd_puff(92, -0.6, "walker");
    sbd_puff(100, -7, "flyer");
    sbd_puff(114, -0.6, "spiky");
    sbd_meadow_deco(rgb(255, 140, 120));
    const double rainbow[6] = {rgb(255, 120, 130), rgb(255, 190, 110), rgb(255, 235, 120),
                               rgb(150, 225, 150), rgb(130, 190, 255), rgb(190, 150, 255)};
    for (int i = 0; i < 6; i++) {
        double row = rt::nd_add(text("torus"), text("Rainbow"), 0);
        // The bands shrink from radius 26 for the red one to 20 for the violet one, so the colours
        // nest around a common centre.
        double r = 26 - 1.2 * i;
        // The scale r on x and z makes the ring lie flat, and the turn of about a quarter circle
        // around x stands it upright. Its centre is 6 below the surface y = 0, so the lower half
        // lies under that height and the upper part forms the arch.
        nd_set_each(row, {{"px", num(60)}, {"py", num(6)}, {"pz", num(34)}, {"sx", num(r)}, {"sy", num(0.6)},
                          {"sz", num(r)}, {"rx", num(1.5708)}, {"col", num(rainbow[i])}});
    }
    return sbd_save(4);
}

}  // namespace editor
