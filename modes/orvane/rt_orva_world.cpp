// The world through the native 3-D layer: fog, the level's three groups with their
// animated patterns, portals, torches and their lights, talking characters, letters,
// monsters, the ball and the particles; on the title screen the ring of glyphs under
// a circling camera. This system's own target never takes the native pass.
#include <cmath>
#include <string>

#include "modes/common/rt_lists.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_data.h"
#include "rt/store.h"

namespace modes {

using namespace orva;

namespace {

constexpr double kDeg = 0.0174533;
// Squared distances, which spare a square root per test: 300 units for torches and 220 for
// letters.
constexpr double kTorchReach2 = 90000, kLetterReach2 = 48400;
constexpr int kMaxTorchLights = 24;
constexpr double kFog[5] = {6, 3, 14, 110, 560};
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void fog() {
    Value list = rt::nums_parse(option_text(keys::opt_fog));
    double f[5];
    // An entry absent from the option falls back to the kFog value at the same position, so a
    // scene may give a shorter list.
    for (int i = 0; i < 5; i++) f[i] = rt::to_num(rt::nums_get(list, i, rt::num(kFog[i])));
    rt::plat_fog(f[0], f[1], f[2], f[3], f[4]);
}

double ambient() { return rt::to_number(option(keys::opt_ambient)); }

void level_groups(double mesh) {
    double clock = rt::get(keys::ov_clock);
    // These four values animate the patterns: a swings between -0.5 and 0.5 at a sixth of the
    // others' speed, b stays within 2.45 to 2.55, c runs from 0.5 to 1.5 and d from 0.25 to 0.75.
    // The first and third groups take b twice; the second takes c and d.
    double a = 0.5 * std::sin(clock / 6), b = 2.5 + 0.05 * std::sin(clock);
    double c = 1 + 0.5 * std::sin(clock), d = 0.5 + 0.25 * std::sin(clock);
    rt::plat_tm_draw_lit({mesh, rt::get(keys::ov_gf), rt::get(keys::ov_tf), 0, 0, 0, 1, 0, ov_strobe(0), 0.82, a, a, b, b,
                          0.25, 0, 0, ambient()});
    rt::plat_tm_draw_lit({mesh, rt::get(keys::ov_gw), rt::get(keys::ov_tw), 0, 0, 0, 1, 0, ov_strobe(2), 0.62, a, a, c, d,
                          0.25, 0, 0, ambient()});
    rt::plat_tm_draw_lit({mesh, rt::get(keys::ov_gc), rt::get(keys::ov_tc), 0, 0, 0, 1, 0, ov_strobe(4), 0.38, a, a, b, b,
                          0.25, 0, 0, ambient()});
}

void portals(double t) {
    double model = rt::get(keys::ov_portal);
    for (double i = 0; i < rt::list_len(keys::sp_x); i++) {
        double x = lists::item(keys::sp_x, i), y = lists::item(keys::sp_y, i), z = lists::item(keys::sp_z, i);
        double base = rt::get(keys::ov_ptex_base), flower = rt::get(keys::ov_ptex_flower);
        // Adding i to the phase keeps neighbouring portals out of step. The value after the
        // position swings between 0.8 and 2 here, and between 0 and 2 for the flower below.
        rt::plat_tm_draw({model, 0, base, x, y, z, 1.4 + 0.6 * std::sin(2 * t + i), ov_hpr(-60 * t, 0, 0),
                          ov_strobe(i + 3), 0.75, 0, 0, 1, 1, 0, 0, 0});
        rt::plat_tm_draw({model, 1, flower, x, y - 0.6, z, 1 + std::sin(5 * t + i), ov_hpr(90 * t, 90 * t, 90 * t),
                          ov_strobe(i + 5), 0.5 * (1 + std::sin(3.6 * t)), 0, 0, 1, 1, 0, 1, 0});
    }
}

void characters(double t) {
    double model = rt::get(keys::ov_npc);
    for (double i = 0; i < rt::list_len(keys::sn_x); i++) {
        double x = lists::item(keys::sn_x, i), z = lists::item(keys::sn_z, i);
        // The bob is 0.3 units either way with a period of two seconds, and sn_ph shifts it per
        // character.
        double y = lists::item(keys::sn_y, i) - std::sin(3.14159 * t + lists::item(keys::sn_ph, i)) * 0.05 * 6;
        rt::plat_tm_draw({model, 0, rt::list_get(keys::sn_face, i), x, y, z, 1, ov_hpr(60 * t, 0, 0), ov_strobe(i + 2),
                          1, 0, 0, 1, 1, 0, 0, 0});
        rt::plat_tm_draw({model, 1, rt::list_get(keys::sn_emb, i), x, y, z, 3, ov_hpr(-60 * t, 0, 0), ov_strobe(i + 6),
                          0.5, 0, 0, 1, 1, 0, 0, 0});
    }
}

void letters(double t, double bx, double bz) {
    double frame = rt::get(keys::ov_frame);
    for (double i = 0; i < rt::list_len(keys::sl_x); i++) {
        // The letter's font name completes the store key; a font that was not stored gives -1 and
        // the letter is skipped below.
        double font = rt::get(keyed(keys::ov_gfont_, rt::display(rt::list_get(keys::sl_f, i))), -1);
        double x = lists::item(keys::sl_x, i), y = lists::item(keys::sl_y, i), z = lists::item(keys::sl_z, i);
        double ex = x - bx, ez = z - bz;
        // Distance is measured in x and z alone, so height does not matter. At 200 units the sum
        // is 40000 and the letter is drawn; at exactly 220 it is 48400 and is not.
        if (!(font >= 0) || !(ex * ex + ez * ez < kLetterReach2)) continue;
        double g = 1.047 * t + lists::item(keys::sl_ph, i);
        rt::plat_color(ov_roygbiv(frame + i));
        // The angle grows by about 60 degrees a second. Stepping the anchor back 1.2 along the
        // same direction the text runs makes the letter turn about (x, z) instead of about its
        // anchor.
        rt::plat_text3d({font, x - 1.2 * std::cos(g), y, z - 1.2 * std::sin(g), std::cos(g), 0, std::sin(g), 0, -1, 0,
                         4, rt::list_get(keys::sl_ch, i)});
    }
}

void monsters(double t) {
    for (double i = 0; i < rt::list_len(keys::sm_x); i++) {
        // The sign sets the spin direction, so the two kinds turn opposite ways.
        double s = lists::item(keys::sm_yin, i) > 0.5 ? 3 : -3;
        rt::plat_tm_billboard({rt::get(keys::ov_yinyang), lists::item(keys::sm_x, i), lists::item(keys::sm_y, i), lists::item(keys::sm_z, i),
                               2 * lists::item(keys::sm_s, i), t * s, rt::c_rgb(255, 255, 255), 1, 0});
    }
}

void ball(double bx, double by, double bz) {
    double model = rt::get(keys::ov_orb);
    // Until a rotation is stored the ball is drawn unrotated.
    Value rot = rt::get_value(keys::ov_rot, nums(kIdentity, 9));
    double colour = ov_roygbiv(rt::get(keys::ov_frame) + 1);
    // The order must match the model's group numbers, since g picks both the group and its
    // texture.
    const rt::NumKey textures[3] = {keys::ov_orb_top, keys::ov_orb_bot, keys::ov_orb_mid};
    for (int g = 0; g < 3; g++)
        rt::plat_tm_draw({model, g, rt::get(textures[g]), bx, by, bz, 1, rot, colour, 1, 0, 0, 1, 1, 0.35, 0, 0});
}

// A torch k of the list near the ball: its place and facing.
struct Torch {
    double x, y, z, dx, dz;
};
// A torch takes six numbers in the flat list: the place at offsets 0 to 2 and the facing at 3 and
// 5. The result is filled in even when the torch is too far away, so callers must test the return
// value before using it.
bool near_torch(const Value& list, double i, double bx, double bz, Torch& out) {
    out.x = item(list, 6 * i);
    out.y = item(list, 6 * i + 1);
    out.z = item(list, 6 * i + 2);
    out.dx = item(list, 6 * i + 3);
    out.dz = item(list, 6 * i + 5);
    double ex = out.x - bx, ez = out.z - bz;
    return ex * ex + ez * ez < kTorchReach2;
}

}  // namespace

// Draws the world for one frame, or the glyph ring alone on the title. Fog and torch lights are
// set up before the first draw, and the particles come last, after the ball.
double orva_world_native() {
    if (!(rt::get(keys::ov_on) > 0.5)) return 0;
    double t = rt::get(keys::ov_t);
    if (ov_is_title()) {
        ov_title_world(t);
        return 0;
    }
    fog();
    ov_torch_lights(t);
    double mesh = rt::get(keys::ov_mesh);
    double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
    // Set around the ball for the level groups and zeroed right after them, so portals, characters
    // and the rest are not drawn with it in force.
    rt::plat_tm_hole(bx, by, bz, 7);
    level_groups(mesh);
    rt::plat_tm_hole(0, 0, 0, 0);
    portals(t);
    ov_draw_torches(t);
    characters(t);
    letters(t, bx, bz);
    monsters(t);
    ball(bx, by, bz);
    rt::plat_pfx_draw();
    return 0;
}

double ov_title_world(double t) {
    Value M = ov_hpr(3 * t, 1.5 * t, 3 * t);
    // The eye starts 127 to 129 units from the centre, pulsing with the sine, and this slowly
    // growing rotation carries it around the ring. The extra -6 in z is added after the rotation.
    Value e = ov_m3(M, 0, -128 - std::sin(10 * t), 0);
    rt::cam_look_at(item(e, 0), item(e, 1), item(e, 2) - 6, 0, 0, 0, 0.5);
    rt::cam_apply_native();
    rt::plat_tm_fov(40, rt::get(rt::keys::vp_w.name, keys::vp_w_default));
    double font = rt::get(keyed(keys::ov_gfont_, "0"), -1);
    // The camera is already applied by now, so a missing font costs the glyphs but not the view.
    if (font < 0) return 0;
    for (double i = 0; i < rt::list_len(keys::sg_r); i++) {
        double r = lists::item(keys::sg_r, i), c = lists::item(keys::sg_c, i);
        // Size shrinks with the row and also sets the ring's radius, pi times the size: row 0 has
        // size 32 and radius about 100.5, row 5 has size 22 and radius about 69.
        double size = 32 - 2 * r;
        Value Mi = ov_hpr(r * t, r * t, 0);
        // Columns are 22.5 degrees apart, so sixteen fill a circle: column 0 sits at -22.5 degrees
        // and column 15 at -360.
        double a = -((c + 1) * 22.5 * kDeg);
        // The roll drifts faster in later columns: column 10 has gained 10 degrees after 100
        // seconds.
        double u = a + lists::item(keys::sg_roll, i) + c * 0.01 * t * kDeg;
        // The position and both text directions go through the same rotation, so a glyph keeps its
        // place and pose within its tilted ring. The two directions stay at right angles for every
        // u.
        Value P = ov_m3(Mi, std::sin(a) * 3.14159 * size, 0, std::cos(a) * 3.14159 * size);
        Value R = ov_m3(Mi, std::cos(u), 0, -std::sin(u));
        Value U = ov_m3(Mi, std::sin(u), 0, std::cos(u));
        rt::plat_color(ov_strobe(i));
        rt::plat_text3d({font, item(P, 0), item(P, 1), item(P, 2), item(R, 0), item(R, 1), item(R, 2), item(U, 0),
                         item(U, 1), item(U, 2), size, rt::list_get(keys::sg_ch, i)});
    }
    return 0;
}

double ov_draw_torches(double t) {
    Value list = rt::get_value(keys::ov_torches, rt::list_new());
    // Rounding down ignores an incomplete last record: 13 numbers make two torches.
    double n = std::floor(rt::length(list) / 6);
    double bx = rt::get(keys::ov_bx), bz = rt::get(keys::ov_bz);
    Torch tc;
    for (double i = 0; i < n; i++) {
        if (!near_torch(list, i, bx, bz, tc)) continue;
        double yaw = rt::atan2(tc.dx, tc.dz);
        rt::plat_color(rt::c_rgb(40, 26, 18));
        rt::plat_shape({"box", tc.x + 0.6 * tc.dx, tc.y + 0.6, tc.z + 0.6 * tc.dz, 0.3, 0.3, 0.6, 0, yaw, 0, 0});
        // The holder stands 1.2 facing lengths out from the torch's place, and the flame and the
        // light use the same offset; change them together.
        rt::plat_shape({"cylinder", tc.x + 1.2 * tc.dx, tc.y, tc.z + 1.2 * tc.dz, 0.35, 1.4, 0.35, 0, 0, 0, 0});
        // The flicker runs from 0.6 to 1, so the outer glow spans 7.2 to 12 units; 2.1 * i keeps
        // torches from pulsing together.
        double f = 0.8 + 0.2 * std::sin(13 * t + 2.1 * i);
        double fx = tc.x + 1.2 * tc.dx, fz = tc.z + 1.2 * tc.dz, y = tc.y;
        rt::plat_tm_billboard({-1, fx, y - 2.4, fz, 12 * f, 0, rt::c_rgb(255, 110, 30), 0.6, 1});
        rt::plat_tm_billboard({-1, fx, y - 2.1, fz, 5.5 * f, 0, rt::c_rgb(255, 210, 90), 0.9, 1});
        rt::plat_tm_billboard({-1, fx, y - 1.7, fz, 1.6, 0, rt::c_rgb(255, 255, 220), 1, 1});
        // The chance is taken per near torch and per call, so sparks follow the frame rate: about
        // nine a second at 60 frames.
        if (rand01() < 0.15) {
            // Separate initializers fix the order of the draws. A spark uses five more numbers of
            // the shared sequence, which shifts what later callers of rand01 receive.
            double r1 = rand01(), r2 = rand01(), r3 = rand01(), r4 = rand01(), r5 = rand01();
            rt::plat_pfx_emit({fx + (r1 - 0.5) * 0.6, y - 2.4, fz + (r2 - 0.5) * 0.6, (r3 - 0.5) * 1.5, -4 - 3 * r4,
                               (r5 - 0.5) * 1.5, 1, 0.35, 0, rt::c_rgb(255, 200, 80), rt::c_rgb(255, 60, 10), 0, 0, 0,
                               1});
        }
    }
    return 0;
}

double ov_torch_lights(double t) {
    Value list = rt::get_value(keys::ov_torches, rt::list_new());
    double n = std::floor(rt::length(list) / 6);
    double bx = rt::get(keys::ov_bx), bz = rt::get(keys::ov_bz);
    int count = 0;
    Torch tc;
    // The cap keeps the first 24 near torches in list order, not the closest 24; distant ones do
    // not use up the count.
    for (double i = 0; i < n && count < kMaxTorchLights; i++) {
        if (!near_torch(list, i, bx, bz, tc)) continue;
        // A warm light at the flame, its strength flickering with two terms.
        double flicker = 1.6 + 0.25 * std::sin(11 * t + 1.7 * i) + 0.15 * std::sin(23 * t + i);
        rt::plat_light(tc.x + 1.2 * tc.dx, tc.y - 2.4, tc.z + 1.2 * tc.dz, 255, 150, 60, flicker, 40);
        count++;
    }
    return 0;
}

// Builds a 3x3 rotation, row by row, from angles in degrees. Applied to a vector it turns by r
// about z, then p about x, then h about y. Zero angles give the identity; h = 90 alone sends (0,
// 0, 1) to (-1, 0, 0).
Value ov_hpr(double h, double p, double r) {
    double ch = std::cos(h * kDeg), sh = std::sin(h * kDeg);
    double cp = std::cos(p * kDeg), sp = std::sin(p * kDeg);
    double cr = std::cos(r * kDeg), sr = std::sin(r * kDeg);
    return nums({ch * cr - sh * sp * sr, -(ch * sr + sh * sp * cr), -sh * cp, cp * sr, cp * cr, -sp,
                 sh * cr + ch * sp * sr, ch * sp * cr - sh * sr, ch * cp});
}

// Multiplies the matrix by a column vector, the layout ov_hpr writes. Elements absent from m read
// as 0 through item.
Value ov_m3(const Value& m, double x, double y, double z) {
    return nums({item(m, 0) * x + item(m, 1) * y + item(m, 2) * z, item(m, 3) * x + item(m, 4) * y + item(m, 5) * z,
                 item(m, 6) * x + item(m, 7) * y + item(m, 8) * z});
}

}  // namespace modes
