// The picture book's kit: the pieces a page is laid out with. The platformer mode reads
// them back by tag (ground, cloud, eggblock and spring boxes are solids; fruit and puff
// spheres carry their kind in "kind"; flower, tree and cloudface are scenery).
#include <cmath>
#include <string>

#include "editor/demos/agent_kit.h"
#include "editor/demos/demo_keys.h"
#include "editor/demos/story.h"
#include "editor/import/import_nodes.h"
#include "modes/platformer/rt_story_tags.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using rt::num;
using rt::text;
namespace tags = modes::tags;

namespace editor {

// Sizes are half extents, and the tag comes second here but last in ag_box.
double sbd_box(std::string_view name, std::string_view tag, double x, double y, double z, double sx, double sy,
               double sz, double col) {
    return ag_box(name, x, y, z, sx, sy, sz, col, tag);
}

double sbd_sphere(std::string_view name, std::string_view tag, double x, double y, double z, double sx, double sy,
                  double sz, double col) {
    double row = rt::nd_add(text("sphere"), text(name), 0);
    nd_set_each(row, {{"px", num(x)}, {"py", num(y)}, {"pz", num(z)}, {"sx", num(sx)}, {"sy", num(sy)},
                      {"sz", num(sz)}, {"col", num(col)}, {"tag", text(tag)}});
    return row;
}

namespace {

// One rand draw sizes the sphere's width: base + spread * r.
double scenery(std::string_view name, std::string_view tag, double base, double spread, double x, double y, double z,
               double col) {
    // The draw advances the shared random sequence, so adding or reordering scenery changes the
    // sizes of later pieces. A flower's width runs from 1 to 1.4.
    double r = rt::rand01();
    return sbd_sphere(name, tag, x, y, z, base + spread * r, 1, 1, col);
}

}  // namespace

// y is the walking surface and grows downwards: the soil's centre is at y + 3 with half height 3,
// so its top is at y. For x0 = 0 and x1 = 10, both hw and cx are 5. Only the soil box is tagged;
// grass and stitch are decoration.
void sbd_ground(double x0, double x1, double y) {
    double hw = (x1 - x0) * 0.5, cx = x0 + hw;
    sbd_box("Ground", tags::ground, cx, y + 3, 0, hw, 3, 1.6, rt::get(demo_keys::sbd_soil));
    sbd_box("Grass", "", cx, y - 0.05, 0, hw + 0.08, 0.16, 1.7, rt::get(demo_keys::sbd_grass));
    // The soil's front face is at z = -1.6; the stitch spans -1.63 to -1.61, just in front of it,
    // and would be hidden inside the soil otherwise.
    sbd_box("Stitch", "", cx, y + 0.45, -1.62, hw - 0.1, 0.03, 0.01, rt::get(demo_keys::sbd_stitch));
}

void sbd_cloud(double x, double y, double w) {
    sbd_box("Cloud", tags::cloud, x, y + 0.15, 0, w * 0.5, 0.18, 0.9, rt::c_rgb(255, 255, 255));
    double puff = rt::c_rgb(255, 252, 255);
    // Puffs stand one unit apart from the left edge, both ends included: w = 3 gives four, from x
    // - 1.5 to x + 1.5. A fractional w leaves the last one short of the right edge.
    for (double i = 0; i <= w; i++) sbd_sphere("Puff", "", x - w * 0.5 + i, y + 0.12, 0, 0.55, 0.4, 0.8, puff);
}

double sbd_fruit(double x, double y, std::string_view kind) {
    double row = sbd_sphere("Fruit " + std::string(kind), tags::fruit, x, y, 0, 0.3, 0.3, 0.3, rt::c_rgb(255, 120, 120));
    rt::nd_set(row, "ex", text("kind=" + std::string(kind)));
    return row;
}

// With x0 = 0, x1 = 4, h = 2 and n = 5, the third fruit has t = 0.5 and hangs at x = 2, 2 above y.
// For n = 1 the divisor is held at 1, so the single fruit sits at x0 instead of dividing by zero.
void sbd_arc(double x0, double x1, double y, double h, double n, std::string_view kind) {
    for (double i = 0; i < n; i++) {
        // 3.14159 rather than pi: the last fruit stands a hair above y.
        double t = i / rt::max(1, n - 1);
        sbd_fruit(x0 + (x1 - x0) * t, y - std::sin(t * 3.14159) * h, kind);
    }
}

void sbd_row(double x, double y, double n, double dx, std::string_view kind) {
    for (double i = 0; i < n; i++) sbd_fruit(x + i * dx, y, kind);
}

double sbd_puff(double x, double y, std::string_view kind) {
    double row = sbd_sphere("Puff " + std::string(kind), tags::puff, x, y, 0, 0.42, 0.42, 0.42, rt::c_rgb(140, 190, 255));
    rt::nd_set(row, "ex", text("kind=" + std::string(kind)));
    return row;
}

double sbd_eggblock(double x, double y) {
    double row = sbd_box("Egg block", tags::eggblock, x, y, 0, 0.5, 0.5, 0.5, rt::c_rgb(255, 220, 120));
    rt::nd_set(row, "ex", text("eggs=3"));
    return row;
}

// y is the surface the spring stands on: the box reaches from y up to y - 0.9. An egg block is
// centred on its y instead.
double sbd_spring(double x, double y) {
    return sbd_box("Spring", tags::spring, x, y - 0.45, 0, 0.45, 0.45, 0.45, rt::c_rgb(255, 120, 140));
}

double sbd_flower(double x, double y, double z, double col) {
    return scenery("Flower", tags::flower, 1, 0.4, x, y, z, col);
}

double sbd_tree(double x, double y, double z, double col) { return scenery("Tree", tags::tree, 1.2, 0.5, x, y, z, col); }

double sbd_cloudface(double x, double y, double z, double col) {
    return scenery("Cloud face", tags::cloudface, 1, 0.6, x, y, z, col);
}

void sbd_hills(double x0, double x1, const std::vector<double>& cols) {
    // Without colours every hill would take none, so there are none.
    if (cols.empty()) return;
    double k = double(cols.size());
    double i = 0;
    // The step depends on each hill's random width, so x advances at the end of the body and the
    // header only counts hills.
    for (double x = x0; x < x1; i++) {
        // The remainder of i / k, which cycles through the colours: with 3 colours, hill 4 takes 4
        // - 1 * 3 = index 1.
        double col = cols[size_t(i - std::floor(i / k) * k)];
        double wi = 7 + 6 * rt::rand01();
        double depth = 18 + 10 * rt::rand01();
        sbd_sphere("Hill", "", x, 4, depth, wi, 0.8 * wi, 4, col);
        // wi is at least 7, so x moves by 9.1 or more and the loop ends. A hill centred just
        // before x1 can still reach past it.
        x = x + 1.3 * wi;
    }
}

}  // namespace editor
