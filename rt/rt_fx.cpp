// Swarm and knot nodes. The constants are the written decimals (6.2832 for the turn,
// 2.094 and 4.189 for the colour phases), not full-precision values.
#include <cmath>

#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_data.h"
#include "rt/rt_draw.h"
#include "rt/rt_fx.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/rt_solid.h"
#include "rt/value.h"

namespace rt {

namespace {

constexpr double turn = 6.2832;
// Upper limits on what one node may draw per pass, whatever count its "a" column asks for.
constexpr double max_particles_sw = 400, max_particles_native = 64, max_beads = 120;

// Rounds down, so a negative value wraps too: -0.25 gives 0.75. A knot with negative speed
// therefore still gets a proper curve parameter.
double fract(double v) { return v - std::floor(v); }

double column(double row, std::string_view c) { return to_num(nd_get(row, c)); }

// On only for the text "1"; a number 1 counts as off.
bool option_is_one(double row, std::string_view key, std::string_view dflt) {
    Value v = nd_ex(row, key, text(dflt));
    return v.is_string() && string_bytes(v) == "1";
}

// A swarm's stored columns, read once per node.
struct Swarm {
    double row, count, b, c, d, sx, col, id;
    bool rainbow, flat;

    // `limit` caps the count for the pass at hand. The loops run while k < count, so a zero or
    // negative "a" draws nothing.
    Swarm(double r, double limit)
        : row(r),
          count(min(limit, column(r, "a"))),
          b(column(r, "b")),
          c(column(r, "c")),
          d(column(r, "d")),
          sx(column(r, "sx")),
          col(to_num(nd_colour(r))),
          id(to_num(nd_id(r))),
          rainbow(option_is_one(r, "rainbow", "0")),
          flat(option_is_one(r, "flat", "0")) {}

    // The hash fixes a home place within b of the node on each axis, and the sines add a drift of
    // at most 0.4, 0.3 and 0.4. The added 100 and 200 give one particle different hashes per axis;
    // the id makes swarms with equal columns differ. `flat` shrinks the spread in y to a twentieth
    // but not the drift, and d = 0 stops the motion.
    Vec3 particle(double k, double x, double y, double z, double t) const {
        double tt = t * d, f = flat ? 0.05 : 1;
        return {x + (fx_hash(k, id) - 0.5) * 2 * b + 0.4 * std::sin(tt + k),
                y + (fx_hash(k + 100, id) - 0.5) * 2 * b * f + 0.3 * std::cos(0.7 * tt + 1.3 * k),
                z + (fx_hash(k + 200, id) - 0.5) * 2 * b + 0.4 * std::sin(0.5 * tt + 0.7 * k)};
    }
    double colour(double k, double t) const { return rainbow ? fx_hue(fx_hash(k + 300, id) * turn + 0.3 * t, 1) : col; }
};

// A knot's stored columns, read once per node.
struct Knot {
    double row, a, b, c, d, sx;
    bool rainbow;

    explicit Knot(double r)
        : row(r),
          a(column(r, "a")),
          b(column(r, "b")),
          c(column(r, "c")),
          d(column(r, "d")),
          sx(column(r, "sx")),
          rainbow(option_is_one(r, "rainbow", "1")) {}

    // Beads sit 1/a of the loop apart and all advance by t * d: with a = 40 and d = 0, bead 10 is
    // at u = 0.25. The max keeps the division valid when a is 0.
    KnotPoint pos(double k, double t) const {
        double m = max(1, a);
        double u = fract(t * d + k / m);
        double th = turn * u;
        return {b * std::cos(th) + c * std::cos(5 * th), b * std::sin(th) - c * std::sin(5 * th),
                (c / 1.1) * std::sin(10 * th), u};
    }
    double colour(double u, double t) const {
        if (!rainbow) return to_num(nd_colour(row));
        // Brightness swings between 0.1 and 1 along the loop and with time.
        return fx_hue(turn * u + t, 0.55 + 0.45 * std::sin(15.7 * u + 2 * t));
    }
    // The bead's half-size: between 0.8 and 1.3 times sx, two waves along the loop.
    double size(double u, double t) const { return sx * ((std::sin(12.566 * u + 3 * t) * 0.5 + 0.5) * 0.5 + 0.8); }

    // The first min(120, a) beads at the node (x, y, z): a cube turning about the
    // vertical axis, and its colour.
    template <class Draw>
    void each_bead(double x, double y, double z, double t, Draw draw) const {
        // The spacing in pos uses the full "a", not this cap: with a = 240 the 120 beads drawn
        // cover half the loop.
        double n = min(max_beads, a);
        for (double k = 0; k < n; k++) {
            KnotPoint o = pos(k, t);
            double s = size(o.u, t);
            draw(Xform{x + o.x, y + o.y, z + o.z, s, s, s, 0, 0.4 * t + k, 0}, colour(o.u, t));
        }
    }
};


}  // namespace

// Depends on nothing but its arguments, which is why particles keep their places from frame to
// frame without being stored. Changing a constant moves all of them.
double fx_hash(double x, double y) { return fract(std::sin(x * 12.9898 + y * 78.233) * 43758.5453); }

double fx_hue(double h, double k) {
    auto channel = [&](double o) {
        // At k = 1 a channel runs from 15 to 220, so the clamps act only for other brightnesses,
        // such as k above about 1.17. For h = 0 and k = 1 the first channel is 0.5 * 205 + 15 =
        // 117.5, floored to 117.
        double v = (std::sin(h + o) * 0.5 + 0.5) * 205 * k + 15;
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        return std::floor(v);
    };
    // Packs red, green and blue, a third of a turn apart, into one number. The channels must be
    // whole, as a fraction of red would spill into green and blue.
    return channel(0) * 65536 + channel(2.094) * 256 + channel(4.189);
}

// Reads the node's columns anew on each call; each_bead works from a single read instead.
KnotPoint knot_pos(double row, double k, double t) { return Knot(row).pos(k, t); }

double knot_col(double row, double u, double t) { return Knot(row).colour(u, t); }

// Picks the shape by c: below 0.5 cubes, below 1.5 discs, else wire spheres, which are left out
// when the native pass has drawn them.
void draw_swarm_sw(double row, double x, double y, double z, double t, bool native) {
    Swarm s(row, max_particles_sw);
    CamView cam = CamView::read();
    for (double k = 0; k < s.count; k++) {
        Vec3 p = s.particle(k, x, y, z, t);
        double colour = s.colour(k, t);
        if (s.c < 0.5) {
            sw_box(cam, {p.x, p.y, p.z, s.sx, s.sx, s.sx, 0.2 * t + k, 0.15 * t + 0.5 * k, 0}, colour, 0.8);
        } else if (s.c < 1.5) {
            Vec3 sp = cam.project(p.x, p.y, p.z);
            // Skips points behind the eye or too close to it, where the projected position is of
            // no use.
            if (!(sp.z > 0.05 - cam.cam_zd)) continue;  // cam_visible
            double scale = cam.vp_f / max(0.05, sp.z + cam.cam_zd);  // cam_scale_at
            // The radius follows the distance: with vp_f = 600, depth 10 and sx = 0.1 it is 6
            // pixels. It never falls below 1, so far stars stay visible. The opacity twinkles
            // between 0.1 and 1, out of step from star to star.
            raster().disc(sp.x, sp.y, max(1, s.sx * scale), colour, 0.55 + 0.45 * std::sin(2 * t + 2.1 * k));
        } else if (!native) {
            sw_sphere(cam, {p.x, p.y, p.z, s.sx, s.sx, s.sx, 0, 0, 0}, colour, 0.8);
        }
    }
}

void draw_knot_sw(double row, double x, double y, double z, double t) {
    CamView cam = CamView::read();
    Knot(row).each_bead(x, y, z, t, [&](const Xform& bead, double colour) { sw_box(cam, bead, colour, 0.9); });
}

void draw_knot_native(double row, double x, double y, double z, double t) {
    Knot(row).each_bead(x, y, z, t, [](const Xform& b, double colour) {
        // The colour is set before the shape that uses it.
        plat_color(colour);
        plat_shape({"box", b.px, b.py, b.pz, b.sx, b.sy, b.sz, b.rx, b.ry, b.rz, 0});
    });
}

// Each orb is a native sphere of radius sx.
void draw_swarm_native(double row, double x, double y, double z, double t) {
    // Has a lower cap than the software pass, but orb k has the same place and colour in both.
    Swarm s(row, max_particles_native);
    for (double k = 0; k < s.count; k++) {
        Vec3 p = s.particle(k, x, y, z, t);
        plat_color(s.colour(k, t));
        plat_shape({"sphere", p.x, p.y, p.z, s.sx, s.sx, s.sx, 0, 0, 0, 0});
    }
}

void draw_effects(double t, bool ed, bool native) {
    double n = list_len(nk("id"));
    // Read once: drawing writes no column.
    scene_store::ColumnRead kinds("kind"), vis("vis");
    for (double row = 0; row < n; row++) {
        const Value& kind = kinds.at(row);
        bool swarm = kind_is(kind, "swarm"), knot = kind_is(kind, "knot");
        if (!(to_num(vis.at(row)) > 0.5) || !(swarm || knot)) continue;
        u_animate();  // both move with the clock
        Vec3 p = nd_world_pos_t(row, t);
        // A swarm is passed on even after a native pass, since its cubes and discs are still to be
        // drawn; a knot is then complete and is skipped.
        if (swarm) draw_swarm_sw(row, p.x, p.y, p.z, t, native);
        else if (!native) draw_knot_sw(row, p.x, p.y, p.z, t);
        // The ring has radius b, the spread without the drift, so particles can stray a little
        // outside it.
        if (ed && rt_selected(to_num(nd_id(row)))) {
            double b = column(row, "b");
            sw_sphere(CamView::read(), {p.x, p.y, p.z, b, b, b, 0, 0, 0}, theme::selection, 0.35);
        }
    }
}

}  // namespace rt
