// Chapter set dressing of the Orvane cutscenes: each story scene gets the look of its
// chapter (colours, fog, decorative nodes with their keys, extra clips) before it is saved.
#include "editor/import/ov_decorate.h"

#include <cmath>
#include <string>

#include "editor/import/import_nodes.h"
#include "editor/import/ov_makers.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"

using rt::num;
using rt::text;
using rt::Value;

namespace editor {

namespace {

// Channels are doubles on the 0 to 255 scale handed to c_rgb, so they can be computed in place, as
// the tree colours are.
struct Rgb {
    double r, g, b;
};
Value rgb(Rgb c) { return num(rt::c_rgb(c.r, c.g, c.b)); }
Value pal(double i) { return num(rt::c_pal(i)); }
// chapter8 also builds model file names with this: 0 has to give "palace_p0", so whole numbers
// must print without a decimal part.
std::string numbered(std::string_view head, double n) { return std::string(head) + rt::display(num(n)); }

// One keyframe: the scene time, the value at that time and the easing name.
struct Key {
    double t, v;
    std::string_view ease;
};

// One dressing run: the scene length and the rows the builder placed.
struct Dresser {
    // king, queen and ground hold rows, not ids. ground may be -1 when the scene has none, but
    // king and queen are used without a check, so the caller must have placed both.
    std::string_view dir;
    double king, queen, len, ground;

    double id_of(double row) const { return rt::to_num(rt::list_get(rt::nk("id"), row)); }
    // Does nothing without a ground, so chapters can call it freely.
    void ground_set(std::string_view column, const Value& v) const {
        if (ground >= 0) rt::nd_set(ground, column, v);
    }
    double prim(std::string_view kind, std::string_view name, double x, double y, double z, double sx, double sy,
                double sz, const Value& col) const {
        return ov_node(text(kind), text(name), x, y, z, sx, sy, sz, col);
    }
    double model(std::string_view file, std::string_view name, double x, double y, double z, double scale,
                 double ry, const Value& col) const {
        return ov_model(dir, file, text(name), x, y, z, scale, ry, col);
    }
    // The argument order differs from ov_swarm: size and colour come before a to d here, and size
    // is passed on between c and d. The intro's stars give 0.07, then 240, 70, 1, 0.02, which
    // ov_swarm receives as 240, 70, 1, 0.07, 0.02.
    double swarm(std::string_view name, double x, double y, double z, double size, Rgb col, double a, double b,
                 double c, double d, std::string_view ex) const {
        return ov_swarm(text(name), x, y, z, a, b, c, size, d, rgb(col), text(ex));
    }
    double light(std::string_view name, double x, double y, double z, Rgb col, double a, double b) const {
        return ov_light(text(name), x, y, z, rgb(col), a, b);
    }
    // A child of parent: only the listed columns are set; NAN leaves a position column alone.
    double child(std::string_view kind, std::string_view name, double parent, double x, double y, double z,
                 double sx, double sy, double sz, Rgb col) const {
        double row = rt::nd_add(text(kind), text(name), id_of(parent));
        // NAN is unequal even to itself, so the skip needs isnan; a comparison with NAN would not
        // detect it.
        if (!std::isnan(x)) rt::nd_set(row, "px", num(x));
        if (!std::isnan(y)) rt::nd_set(row, "py", num(y));
        if (!std::isnan(z)) rt::nd_set(row, "pz", num(z));
        nd_set_each(row, {{"sx", num(sx)}, {"sy", num(sy)}, {"sz", num(sz)}, {"col", rgb(col)}});
        return row;
    }
    // Keys are attached by node id, so the row is converted here and callers keep working with
    // rows.
    void keys(double row, std::string_view prop, std::initializer_list<Key> list) const {
        for (const Key& k : list) rt::key_add(id_of(row), prop, k.t, k.v, text(k.ease));
    }
    // The turns are spread over the whole scene, so a longer scene spins more slowly. A negative
    // count turns the other way.
    void spin(double row, double turns) const { ov_spin_keys(row, len, turns); }
    // The fixed 0 and len are the time span: the orbit fills the scene whatever its length.
    void orbit(double row, double cx, double cy, double cz, double r, double bob, double turns) const {
        ov_orbit_keys(row, cx, cy, cz, r, bob, 0, len, turns);
    }
    void fx(std::string_view kind, double t, double d, std::string_view c) const {
        rt::clip_add(text("fx"), t, d, text(kind), text(""), text(""), text(c), 0, text("linear"));
    }
    // Camera clips keep their timing; the framing is replaced.
    void cameras(const Value* kind, std::string_view c, double node) const {
        // Goes through all clips but changes only the camera track, leaving dialogue, effects and
        // music as the builder placed them.
        for (double i = 0; i < rt::clip_count(); i++) {
            if (rt::display(rt::clip_get(i, "track")) != "camera") continue;
            // A null kind keeps what the builder chose for the clip, as the intro wants; bonus
            // passes "follow" to replace it.
            if (kind) rt::clip_set(i, "kind", *kind);
            rt::clip_set(i, "c", text(c));
            rt::clip_set(i, "node", num(node));
        }
    }
    // Moves the pair as well as enlarging it: both go to y 2, z 14 at size 6, and only x comes
    // from the caller.
    void cast_scale(double kx, double qx) const {
        nd_set_each(king, {{"px", num(kx)}, {"py", num(2)}, {"pz", num(14)}, {"sx", num(6)}, {"sy", num(6)},
                           {"sz", num(6)}});
        nd_set_each(queen, {{"px", num(qx)}, {"py", num(2)}, {"pz", num(14)}, {"sx", num(6)}, {"sy", num(6)},
                            {"sz", num(6)}});
    }

    void intro() const {
        rt::sc_set("bg", rgb({2, 2, 12}));
        ground_set("vis", num(0));
        cast_scale(-7, 7);
        spin(prim("sphere", "Planet", 0, -3, 2, 3, 3, 3, rgb({40, 110, 235})), 2);
        // The ring shares the planet's centre and turns against it, -1.5 turns to the planet's 2.
        double ring = prim("torus", "Ring", 0, -3, 2, 5.2, 0.3, 5.2, rgb({240, 175, 60}));
        rt::nd_set(ring, "rx", num(0.35));
        spin(ring, -1.5);
        swarm("Stars", 0, -6, 10, 0.07, {220, 225, 255}, 240, 70, 1, 0.02, "");
        swarm("Comets", 0, -4, 4, 0.35, {255, 230, 160}, 10, 16, 0, 1.2, "rainbow=1");
        // The framing starts with 0,-3,2, the planet's own position. Node 0 unties the shots from
        // the King and Queen, whom the builder had tied them to.
        cameras(nullptr, "0,-3,2,12,0.18,0.12", 0);
    }
    // Adds no keys or clips, so this look does not depend on the scene length.
    void post_level1() const {
        rt::sc_set("bg", rgb({70, 28, 62}));
        ground_set("col", rgb({44, 72, 36}));
        swarm("Lanterns", 0, -5, 4, 0.35, {255, 170, 60}, 24, 12, 2, 0.3, "");
        swarm("Leaves", 0, -3, 0, 0.12, {220, 120, 50}, 60, 14, 0, 0.8, "");
        light("Lantern glow", 0, -6, 4, {255, 180, 90}, 2.5, 40);
    }
    void chapter1() const {
        rt::sc_set("bg", rgb({12, 22, 48}));
        ground_set("col", rgb({34, 96, 46}));
        for (int i = 0; i < 10; i++) {
            // The radius cycles through 9, 13 and 17 while the angle grows by 0.9, which scatters
            // the trees around z 6. For i = 4 the radius is 13 and the angle 4.0, so the tree
            // stands near x -8.5, z -3.8.
            double r = 9 + 4 * (i % 3), th = 0.9 * i + 0.4, x = r * std::cos(th), z = r * std::sin(th) + 6;
            prim("cylinder", numbered("Trunk ", i + 1), x, -1.2, z, 0.25, 1.2, 0.25, rgb({90, 60, 40}));
            double s = 1.6 + 0.5 * (i % 2);
            // The crown shares x and z with its trunk and sits above it, as negative y is up: -4.2
            // against -1.2. The 6.0 keeps the red channel a double, since a braced Rgb does not
            // accept a non-constant int.
            prim("cone", numbered("Tree ", i + 1), x, -4.2, z, s, 2.2, s, rgb({6.0 * i + 40, 140, 60}));
        }
        swarm("Fireflies", 0, -2, 4, 0.09, {255, 240, 120}, 40, 12, 1, 0.6, "");
    }
    void chapter2() const {
        rt::sc_set("bg", rgb({3, 3, 14}));
        rt::sc_set("ex", text("fog=20,30,80,22,70"));
        ground_set("col", rgb({10, 14, 36}));
        double eye = prim("sphere", "The eye", 0, -16, 22, 4.5, 4.5, 4.5, rgb({236, 226, 206}));
        // Pupils and grin are placed relative to the eye, so the single py track below carries the
        // whole face.
        child("sphere", "Pupil L", eye, -1.4, -0.6, -3.9, 0.7, 0.7, 0.7, {40, 20, 30});
        child("sphere", "Pupil R", eye, 1.4, -0.6, -3.9, 0.7, 0.7, 0.7, {40, 20, 30});
        rt::nd_set(child("torus", "Grin", eye, NAN, 1.6, -3.6, 1.6, 0.4, 1, {60, 25, 40}), "rx", num(1.4));
        // Going from -16 to -11 lowers the eye by 5 over the full scene.
        keys(eye, "py", {{0, -16, "linear"}, {len, -11, "sine_in_out"}});
        model("palace", "Old palace", 0, 0, 34, 12, 3.1416, Value::none());
        for (int i = 0; i < 14; i++) {
            // Only x uses the changing radius of 6 to 12; z keeps a fixed reach of 5 around 8, so
            // the reeds form a wide, shallow bed. For i = 5 the radius is 8 and the reed stands
            // near x 7.8, z 9.1.
            double th = 1.3 * i, r = 6 + 2 * (i % 4);
            prim("cylinder", numbered("Reed ", i + 1), r * std::cos(th), -1, 5 * std::sin(th) + 8, 0.05,
                 1 + 0.3 * (i % 3), 0.05, rgb({70, 110, 60}));
        }
        swarm("Fireflies", 0, -2, 6, 0.08, {255, 235, 110}, 60, 14, 1, 0.7, "");
        light("Lantern", 0, -4, 30, {255, 170, 80}, 2, 60);
    }
    void chapter3() const {
        rt::sc_set("bg", rgb({18, 10, 30}));
        ground_set("col", rgb({34, 22, 52}));
        double court = model("palace", "High court", 0, 0, 12, 12, 3.1416, Value::none());
        rt::nd_set(court, "ex", text("hue=0.85;gain=1.05"));
        for (int i = 0; i < 6; i++) {
            // 1.047 is about a sixth of a turn, which closes the six pillars into a ring of radius
            // 9 around z 2.
            double th = 1.047 * i;
            prim("cylinder", numbered("Pillar ", i + 1), 9 * std::cos(th), -4, 9 * std::sin(th) + 2, 0.6, 4, 0.6,
                 rgb({90, 70, 130}));
        }
        swarm("Instruments", 0, -3, 2, 0.3, {250, 210, 120}, 10, 6, 2, 0.5, "rainbow=1");
        double comet = prim("sphere", "Cold comet", -60, -30, 40, 0.8, 0.8, 0.8, rgb({200, 240, 255}));
        // The comet waits at x -60 until 8 before the end and crosses in 5: with len 30 it moves
        // from 22 to 27. The keys are in time order only when len is above 8.
        keys(comet, "px", {{0, -60, "linear"}, {len - 8, -60, "linear"}, {len - 3, 60, "quad_in"}});
        keys(comet, "py", {{len - 8, -30, "linear"}, {len - 3, -2, "quad_in"}});
        // Timed to the comet's arrival at len - 3: the flash starts 0.2 before it and the shake
        // exactly on it. Move these together with the keys above.
        fx("flash", len - 3.2, 0.6, "1");
        fx("shake", len - 3, 1.2, "1");
    }
    void chapter4() const {
        rt::sc_set("bg", rgb({0, 0, 0}));
        ground_set("vis", num(0));
        for (int i = 0; i < 14; i++) {
            // Rings stand 5 apart from z -12 to 53. The quarter turn around x below makes them
            // face along z, so they line up as a tunnel.
            double row = prim("torus", numbered("Tunnel ", i + 1), 0, -2, 5.0 * i - 12, 7, 7, 7, pal(i));
            rt::nd_set(row, "rx", num(1.5708));
            // Neighbouring rings turn in opposite directions.
            spin(row, i % 2 == 0 ? 1 : -1);
        }
        for (int i = 0; i < 4; i++) {
            // 1.57 is about a quarter turn, so the four drums surround the tunnel's axis at y -2,
            // with each one 3 deeper than the last.
            double th = 1.57 * i;
            double row = prim("cylinder", numbered("Bronze drum ", i + 1), 4.5 * std::cos(th),
                              4.5 * std::sin(th) - 2, 3.0 * i + 6, 1, 0.25, 1, rgb({190, 120, 60}));
            rt::nd_set(row, "rx", num(1.5708));
        }
        // Both spirits share one centre, radius and bob; the 3 and -3 turns make them circle
        // against each other.
        orbit(prim("torus", "Water spirit", 3, -2.5, 2, 1.2, 0.5, 1.2, rgb({80, 180, 255})), 0, -2.5, 2, 3.5, 1, 3);
        orbit(prim("cone", "Fire spirit", -3, -2.5, 2, 0.9, 1.4, 0.9, rgb({255, 120, 40})), 0, -2.5, 2, 3.5, 1, -3);
        swarm("Embers", 0, -2, 10, 0.08, {255, 200, 120}, 120, 20, 1, 1, "rainbow=1");
        light("Spirit light", 0, -3, 2, {120, 200, 255}, 2.5, 30);
    }
    void chapter5() const {
        rt::sc_set("bg", rgb({40, 0, 60}));
        ground_set("col", rgb({60, 10, 80}));
        double cold = prim("sphere", "The cold light", 0, -6, 12, 2.6, 2.6, 2.6, rgb({220, 250, 255}));
        // The light swells until 60% of the scene, then shrinks. The flashes below stop at the
        // same 0.6 * len, so the two belong together.
        keys(cold, "sx", {{0, 2.6, "linear"}, {0.6 * len, 4, "sine_in_out"}, {len, 0.4, "quad_in"}});
        light("Cold glow", 0, -6, 12, {200, 240, 255}, 4, 60);
        swarm("Halo", 0, -5, 6, 0.4, {255, 220, 255}, 30, 10, 0, 1.5, "rainbow=1");
        swarm("Snow", 0, -10, 6, 0.06, {240, 245, 255}, 200, 30, 1, 0.5, "");
        // Flashes repeat every 1.6 from time 2. With len 10 the limit is 6, giving flashes at 2,
        // 3.6 and 5.2; a scene too short for the first one gets none.
        for (double t = 2; t < 0.6 * len; t += 1.6) fx("flash", t, 0.35, "0.5");
        fx("shake", 0.2 * len, 0.8, "1");
        fx("shake", 0.4 * len, 0.8, "1");
        // Starts just before the light's peak at 0.6 * len and lasts beyond it.
        fx("shake", 0.58 * len, 1.2, "1");
    }
    void chapter6() const {
        rt::sc_set("bg", rgb({16, 6, 26}));
        ground_set("vis", num(0));
        model("palace_p0", "Breathing floor", 0, 2, 4, 8, 3.1416, Value::none());
        // Three model files serve five shards, so names repeat on purpose of variety in colour and
        // path below. The loop's bound of 5 has to match the array.
        constexpr std::string_view kShards[5] = {"palace_p1", "palace_p2", "palace_p4", "palace_p1", "palace_p2"};
        for (int i = 0; i < 5; i++) {
            double row = model(kShards[i], numbered("Shard ", i + 1), 0, -3, 4, 3, 0, pal(i + 1));
            rt::nd_set(row, "ex", text("hue=0.5;gain=1.1"));
            // Radius and speed both grow with i, from 9 with 1 turn to 13 with 1.8 turns, so no
            // two shards share a path.
            orbit(row, 0, -3, 4, 9 + i, 1.5, 1 + 0.2 * i);
        }
        double daemon = prim("sphere", "Daemon", 2, -2, 2, 0.9, 0.9, 0.9, rgb({95, 30, 85}));
        // Only the first entry spells out std::pair: the loop takes its element type from it, and
        // the second is converted to match.
        for (auto [name, x] : {std::pair{"Eye L", -0.35}, {"Eye R", 0.35}})
            child("sphere", name, daemon, x, -0.15, -0.75, 0.22, 0.22, 0.22, {255, 205, 60});
        // NAN leaves the wings' z as nd_add made it, while the eyes above are moved to -0.75.
        for (auto [name, x] : {std::pair{"Wing L", -1.1}, {"Wing R", 1.1}})
            child("box", name, daemon, x, -0.3, NAN, 0.6, 0.35, 0.05, {150, 70, 140});
        // One rise of 0.6 and back within the first 3 of the scene; these times are fixed and do
        // not scale with len.
        keys(daemon, "py", {{0, -2, "linear"}, {1.5, -2.6, "sine_in_out"}, {3, -2, "sine_in_out"}});
        ov_knot(text("Letter ring"), 0, -3, 4, 26, 5, 1.8, 0.04, 0.25);
        light("Warm aura", 2, -3, 1, {255, 170, 120}, 2, 20);
    }
    void chapter7() const {
        rt::sc_set("bg", rgb({2, 4, 16}));
        // Several columns are set at once here, so the missing-ground check of ground_set is
        // repeated. The rename does not disturb this run, which works from the row and not the
        // name.
        if (ground >= 0)
            nd_set_each(ground, {{"py", num(0.5)}, {"sx", num(300)}, {"sz", num(300)}, {"col", rgb({6, 10, 40})},
                                 {"name", text("Star sea")}});
        swarm("Stars", 0, -30, 20, 0.07, {220, 225, 255}, 220, 60, 1, 0.02, "");
        // Placed at positive y, below the sea surface at 0.5, as a dimmer counterpart to the stars
        // overhead.
        swarm("Reflections", 0, 12, 20, 0.05, {120, 130, 200}, 120, 60, 1, 0.02, "flat=1");
        swarm("Lantern buoys", 0, -0.6, 10, 0.35, {255, 170, 70}, 12, 20, 2, 0.2, "flat=1");
        double wheel = prim("torus", "Galaxy wheel", 0, -24, 70, 24, 24, 24, rgb({150, 90, 220}));
        rt::nd_set(wheel, "rx", num(1.2));
        spin(wheel, 0.3);
        double train = prim("box", "Train of light", -80, -6, 40, 7, 0.3, 0.5, rgb({255, 240, 200}));
        // The train waits off to the left for a quarter of the scene, then crosses: with len 40 it
        // leaves at 10 and arrives at 18.
        keys(train, "px", {{0, -90, "linear"}, {0.25 * len, -90, "linear"}, {0.45 * len, 90, "linear"}});
        orbit(prim("sphere", "Daemon", 0, -3, 3, 0.7, 0.7, 0.7, rgb({95, 30, 85})), 0, -3, 3, 4, 0.8, 2);
        light("Moon", 0, -30, 30, {180, 200, 255}, 2.5, 120);
    }
    void chapter8() const {
        rt::sc_set("bg", rgb({236, 80, 120}));
        // Replaces the 0.35 that the cutscene builder set before calling ov_decorate.
        rt::sc_set("amb", num(0.5));
        ground_set("col", rgb({250, 150, 60}));
        swarm("Screentone", 0, -8, 10, 0.12, {120, 30, 70}, 160, 40, 1, 0.1, "");
        for (int i = 0; i < 5; i++) {
            // 1.257 is about a fifth of a turn. The pieces start on a wide ring, each 4 higher
            // than the one before: piece 2 begins near x -24.3, y -28, z 31.7.
            double th = 1.257 * i, x = 30 * std::cos(th), y = -4.0 * i - 20, z = 20 * std::sin(th) + 20;
            double row = model(numbered("palace_p", i), numbered("Palace piece ", i), x, y, z, 10, 3.1416, pal(i));
            // The first key repeats the placed position, and the second is the same for all five
            // pieces: 0, 1, 10 at 60% of the scene. With the shared final ry, the parts come
            // together there as one palace.
            keys(row, "px", {{0, x, "linear"}, {0.6 * len, 0, "cubic_in_out"}});
            keys(row, "py", {{0, y, "linear"}, {0.6 * len, 1, "cubic_in_out"}});
            keys(row, "pz", {{0, z, "linear"}, {0.6 * len, 10, "cubic_in_out"}});
            keys(row, "ry", {{0, 2.0 * i, "linear"}, {0.6 * len, 3.1416, "cubic_in_out"}});
        }
        double daemon = prim("sphere", "Daemon", 0, -4, 4, 0.9, 0.9, 0.9, rgb({95, 30, 85}));
        keys(daemon, "py", {{0, -4, "linear"}, {1, -4.6, "sine_in_out"}, {2, -4, "sine_in_out"}});
        ov_knot(text("Letter choir"), 0, -6, 6, 30, 5, 2, 0.08, 0.3);
    }
    void finale(std::string_view id) const {
        rt::sc_set("bg", rgb({6, 4, 12}));
        ground_set("vis", num(0));
        model("palace_p0", "Palace floor", 0, 2, 6, 10, 3.1416, Value::none());
        // Lies 0.1 above the floor's y of 2, so the black strip shows on top of it.
        prim("box", "The gap", 0, 1.9, 6, 6, 0.08, 1.5, rgb({0, 0, 0}));
        orbit(prim("sphere", "Coda", 3, -2, 4, 0.4, 0.4, 0.4, rgb({255, 250, 160})), 0, -2.5, 4, 4, 1, 6);
        prim("sphere", "Daemon", -3, -2, 3, 0.8, 0.8, 0.8, rgb({95, 30, 85}));
        swarm("Stars", 0, -20, 20, 0.06, {200, 210, 255}, 200, 60, 1, 0.02, "");
        // The finales build on one another: finale1 has the base set, other ids add the two
        // spirits, and finale3 also gets the knot and the flash.
        if (id != "finale1") {
            orbit(prim("torus", "Water spirit", 4, -3, 2, 1.2, 0.5, 1.2, rgb({80, 180, 255})), 0, -3, 4, 5, 1.2, 2);
            orbit(prim("cone", "Fire spirit", -4, -3, 2, 0.9, 1.4, 0.9, rgb({255, 120, 40})), 0, -3, 4, 5, 1.2, -2);
        }
        if (id == "finale3") {
            ov_knot(text("Final chord"), 0, -5, 6, 36, 6, 2.4, 0.1, 0.3);
            fx("flash", len - 2.5, 1, "1");
        }
        light("Lamp", 0, -6, 2, {255, 200, 150}, 2, 40);
    }
    void bonus() const {
        rt::sc_set("bg", rgb({4, 4, 10}));
        ground_set("col", rgb({10, 14, 30}));
        // The pair is hidden, not deleted, because the dialogue clips still refer to their ids.
        rt::nd_set(king, "vis", num(0));
        rt::nd_set(queen, "vis", num(0));
        double loop = prim("torus", "Loop-de-loop", 0, -8, 10, 8, 8, 8, rgb({80, 220, 255}));
        rt::nd_set(loop, "rx", num(1.5708));
        for (int i = 0; i < 6; i++) {
            double row = prim("torus", numbered("Rail ", i + 1), 0, -2, 4.0 * i - 10, 2.5, 2.5, 2.5, pal(i));
            rt::nd_set(row, "rx", num(1.5708));
        }
        double coda = prim("sphere", "Coda", 0, -2, 0, 0.5, 0.5, 0.5, rgb({255, 250, 160}));
        double coda_id = id_of(coda);
        // 24 steps cover two full turns, 30 degrees a step, on a circle of radius 8 around y -8, z
        // 10, the centre of the torus above. At k = 3 the angle is 90 degrees, giving px 0.5, py
        // -8 and pz 18. Linear easing between close keys approximates the curve.
        for (int k = 0; k <= 24; k++) {
            double u = k / 24.0, t = len * u, a = u * 6.2831853 * 2;
            rt::key_add(coda_id, "px", t, 0.5 * std::sin(a), text("linear"));
            rt::key_add(coda_id, "py", t, 8 * std::cos(a) - 8, text("linear"));
            rt::key_add(coda_id, "pz", t, 8 * std::sin(a) + 10, text("linear"));
        }
        Value follow = text("follow");
        // With the King and Queen hidden, all camera clips are turned to follow Coda instead.
        cameras(&follow, "0,-1.5,6,0.2", coda_id);
        swarm("Sparks", 0, -6, 8, 0.1, {255, 240, 160}, 80, 16, 1, 2, "rainbow=1");
        fx("flash", len - 2, 1.2, "1");
    }
};

}  // namespace

// Picks the dressing by story id. An id that matches no branch is left with the builder's plain
// look.
void ov_decorate(std::string_view dir, std::string_view id, double king, double queen, double len) {
    // The values fill the fields in declaration order. Four of them are doubles, so a swapped pair
    // would still compile. The ground is looked up here because the caller passes only the cast's
    // rows.
    Dresser d{dir, king, queen, len, rt::nd_find_name(text("Ground"))};
    if (id == "intro") d.intro();
    else if (id == "post_level1") d.post_level1();
    else if (id == "chapter1") d.chapter1();
    else if (id == "chapter2") d.chapter2();
    else if (id == "chapter3") d.chapter3();
    else if (id == "chapter4") d.chapter4();
    else if (id == "chapter5") d.chapter5();
    else if (id == "chapter6") d.chapter6();
    else if (id == "chapter7") d.chapter7();
    else if (id == "chapter8") d.chapter8();
    else if (id.starts_with("finale")) d.finale(id);
    else if (id == "bonus") d.bonus();
}

}  // namespace editor
