// Level entry: the level mesh, collision, edges and torches (cached per level name),
// the pattern textures, the placement file ".marks" with its portals, characters,
// letters, monsters and start point, the ball, the run values and the sounds.
#include <cmath>
#include <string>
#include <vector>

#include "modes/common/rt_lists.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core_keys.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "runtime/unicode.h"

namespace modes {

using namespace orva;

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// The portals' looping hums, taken in turn.
constexpr std::string_view kPortalLoops[7] = {"portal_loop",   "portal_loop01", "portal_loop02", "portal_loop03",
                                              "portal_loop04", "portal_loop05", "portal_loop06"};
// Written to ov_rot on each level load, so the ball starts a level unturned.
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A texture picked from the file names under a manifest key, loaded from `folder`.
Value pick_texture(std::string_view list_key, std::string_view folder) {
    // An unset key falls back to a one-name list, so there is still a file name to try. The picked
    // name is then appended straight to the folder, which must therefore end in a slash.
    Value names = rt::get_value(list_key, texts({keys::ov_pick_default}));
    Value pick = ov_pick(names);
    std::string path(folder);
    rt::display(path, pick);
    return ov_tex(path, 256);
}

// Only the mesh key is tested, and it stands for all three entries: mesh, collision and floor
// edges have to be stored together, with the mesh loaded first because the other two are built
// from it. An entry that forget_caches set to none counts as absent and is loaded again.
void level_mesh(const std::string& name) {
    std::string mkey = keyed(keys::ovm_, name);
    if (cached(mkey)) return;
    Value mesh = rt::plat_tm_load(ov_p("levels/" + name + ".vtm"));
    rt::put(mkey, mesh);
    rt::put(keyed(keys::ovc_, name), rt::plat_coll_build({mesh, -1, 0, 0, 0, 1, 0, 24}));
    rt::put(keyed(keys::ove_, name), rt::plat_tm_edges(mesh, rt::plat_tm_group(mesh, "floor"), 3000));
}

// The four sp_ lists share one index per portal, so a voice is pushed even when nothing plays: -1
// then marks a portal that orva_leave has no sound to stop.
void add_portal(double x, double y, double z) {
    rt::list_push(keys::sp_x, rt::num(x));
    rt::list_push(keys::sp_y, rt::num(y));
    rt::list_push(keys::sp_z, rt::num(z));
    double voice = -1;
    if (rt::truth(rt::plat_has_audio())) {
        // The count already includes this portal, hence the minus 1: the first portal gets entry
        // 0, the seventh entry 6 and the eighth entry 0 again.
        double n = rt::list_len(keys::sp_x);
        std::string_view effect = kPortalLoops[static_cast<size_t>(std::fmod(n - 1, 7))];
        double s = rt::get(keyed(keys::ov_sfx_, effect), -1);
        if (s >= 0) voice = rt::to_num(rt::plat_sample_play(s, x, y, z, 0, 0.15, 1));
    }
    rt::list_push(keys::sp_v, rt::num(voice));
}

// Pushes one value to each of the eight sn_ lists on every path, since a character is found by the
// same index in all of them.
void add_character(double x, double y, double z) {
    rt::list_push(keys::sn_x, rt::num(x));
    rt::list_push(keys::sn_y, rt::num(y));
    rt::list_push(keys::sn_z, rt::num(z));
    rt::list_push(keys::sn_face, pick_texture(keys::ov_faces, "textures/npc/faces/"));
    rt::list_push(keys::sn_emb, pick_texture(keys::ov_emblems, "textures/npc/emblems/"));
    // A manifest that found no names leaves an empty list, whose pick is none: the tag
    // then shows nothing rather than the display text of none.
    Value name = ov_pick(rt::get_value(keys::ov_names, texts({keys::ov_name_default})));
    rt::list_push(keys::sn_name, name.is_none() ? rt::empty_text() : name);
    double dialogs = rt::length(rt::get_value(keys::ov_dialogs, rt::list_new()));
    // The line is drawn once here and kept, so a character repeats itself during a visit. With 3
    // dialogs the factor is 2.99, which gives 0, 1 or 2; with none or one it is held at 1.
    rt::list_push(keys::sn_dlg, rt::num(std::floor(rand01() * rt::max(1, dialogs - 0.01))));
    rt::list_push(keys::sn_ph, rt::num(rand01() * 6));
}

void add_letter(double x, double y, double z, bool hub) {
    rt::list_push(keys::sl_x, rt::num(x));
    rt::list_push(keys::sl_y, rt::num(y));
    rt::list_push(keys::sl_z, rt::num(z));
    // A hub draws only 2 or 3, other levels 0 to 3. The factors stay just under a whole number so
    // that even a draw of 1 cannot reach the next value.
    double f = hub ? 2 + std::floor(rand01() * 1.99) : std::floor(rand01() * 3.99);
    rt::list_push(keys::sl_f, rt::num(f));
    // At most 25, the index of "z".
    size_t letter = static_cast<size_t>(std::floor(rand01() * 25.99));
    rt::list_push(keys::sl_ch, rt::text(kAlphabet.substr(letter, 1)));
    rt::list_push(keys::sl_ph, rt::num(rand01() * 6));
}

// One line of the placement file: trimmed, split at single spaces, at least four fields.
void place(std::string_view raw, bool hub) {
    std::string_view line = runtime::uni_trim(raw);
    std::vector<std::string_view> f;
    rt::split_bytes(line, ' ', f);
    // Drops blank and short lines before fields 1 to 3 are read. Fields after the fourth are
    // ignored.
    if (f.size() < 4) return;
    std::string_view name = f[0];
    double x = rt::to_number(rt::text(f[1])), y = rt::to_number(rt::text(f[2])), z = rt::to_number(rt::text(f[3]));
    // Names are matched by their beginning, so a numbered name such as "portal2" counts as a
    // portal, and a name that fits no branch places nothing. Since y grows downward, the y - 4 for
    // a monster puts it above its mark. A later "playerStart" overwrites an earlier one.
    if (name.starts_with("portal"))
        add_portal(x, y, z);
    else if (name.starts_with("npc"))
        add_character(x, y, z);
    else if (name.starts_with("letter"))
        add_letter(x, y, z, hub);
    else if (name.starts_with("monster"))
        ov_add_monster(x, y - 4, z);
    else if (name.starts_with("playerStart"))
        rt::put(keys::ov_start, nums({x, y, z}));
}

// At least ten monsters near the letters, when the level has any.
void top_up_monsters() {
    double count = rt::list_len(keys::sm_x);
    // The letter test also guards the index below: without letters there is nothing to pick from,
    // and the level keeps the monsters it has.
    while (count < 10 && rt::list_len(keys::sl_x) > 0) {
        // With 5 letters the factor is 4.99, so the index is 0 to 4. The monster then appears up
        // to 10 units off in x and z and 6 above the letter.
        double kx = std::floor(rand01() * (rt::list_len(keys::sl_x) - 0.01));
        double x = lists::item(keys::sl_x, kx) + (rand01() - 0.5) * 20;
        double y = lists::item(keys::sl_y, kx) - 6;
        double z = lists::item(keys::sl_z, kx) + (rand01() - 0.5) * 20;
        ov_add_monster(x, y, z);
        count++;
    }
}

// Above a random portal, else above the last "playerStart" of the run, else (0, -10, 0).
void start_point(double out[3]) {
    double portals = rt::list_len(keys::sp_x);
    Value start = rt::get_value(keys::ov_start, rt::list_new());
    if (portals > 0) {
        // Reads the portals of the level just placed, so the placement file has to be processed
        // first. The 3 taken from y lifts the ball, as y grows downward.
        double kx = std::floor(rand01() * (portals - 0.01));
        out[0] = lists::item(keys::sp_x, kx);
        out[1] = lists::item(keys::sp_y, kx) - 3;
        out[2] = lists::item(keys::sp_z, kx);
    } else if (rt::length(start) > 2) {
        out[0] = item(start, 0);
        out[1] = item(start, 1) - 3;
        out[2] = item(start, 2);
    } else {
        for (int i = 0; i < 3; i++) out[i] = keys::ov_start_default[i];
    }
}

}  // namespace

// Runs in a fixed order: mesh and collision, then the torches that need both, then the marks, then
// the start point that needs the marks. The object lists are only appended to, so the caller must
// have emptied them, as orva_enter does; otherwise the objects of two levels would mix.
double ov_load_level(std::string_view level) {
    std::string name(level);
    rt::put(keys::ov_level, rt::text(name));
    level_mesh(name);
    Value mesh = rt::get_value(keyed(keys::ovm_, name), rt::num(-1));
    rt::put(keys::ov_mesh.name, mesh);
    rt::put(keys::ov_coll.name, rt::get_value(keyed(keys::ovc_, name), rt::num(-1)));
    // Group indices belong to one mesh, so they are looked up again for each level, cached or not.
    rt::put(keys::ov_gf.name, rt::plat_tm_group(mesh, "floor"));
    rt::put(keys::ov_gw.name, rt::plat_tm_group(mesh, "wall"));
    rt::put(keys::ov_gc.name, rt::plat_tm_group(mesh, "ceil"));
    rt::put(keys::ov_bounds, rt::plat_tm_bounds(mesh, -1));

    std::string tkey = keyed(keys::ovtorch_, name);
    // Torches have a cache entry of their own. The spacing option is read only when that entry is
    // absent, so another spacing has no effect on a level whose torches are already cached.
    if (!cached(tkey)) {
        double spacing = rt::to_number(option(keys::opt_torch_spacing));
        Value spots = rt::plat_tm_wall_spots(mesh, rt::plat_tm_group(mesh, "wall"), spacing, 7);
        rt::put(tkey, ov_torch_place(spots, rt::get_value(keyed(keys::ovc_, name), rt::num(-1))));
    }
    rt::put(keys::ov_torches, rt::get_value(tkey, rt::list_new()));

    // The patterns are drawn anew on each load, so the same level can come back with other
    // textures.
    rt::put(keys::ov_tf.name, pick_texture(keys::ov_pat_floor, "textures/patterns/floor/"));
    rt::put(keys::ov_tw.name, pick_texture(keys::ov_pat_wall, "textures/patterns/wall/"));
    rt::put(keys::ov_tc.name, pick_texture(keys::ov_pat_ceil, "textures/patterns/ceiling/"));
    rt::put(keys::ov_cphase, rand01() * 7);

    bool hub = option_text(keys::opt_hub) == "1";
    // Must run before start_point, which looks at the portals and the "playerStart" stored here.
    ov_place_marks(rt::display(rt::plat_read(ov_p("levels/" + name + ".marks"))), hub);

    double s[3];
    start_point(s);
    rt::put(keys::ov_bx, s[0]);
    rt::put(keys::ov_by, s[1]);
    rt::put(keys::ov_bz, s[2]);
    rt::put(keys::ov_vx, 0);
    rt::put(keys::ov_vy, 0);
    rt::put(keys::ov_vz, 0);
    // Kept apart from the moving position: a ball that runs out of hit points is put back here.
    rt::put(keys::ov_spawn, nums(s, 3));
    rt::put(keys::ov_rot, nums(kIdentity, 9));
    rt::put(keys::ov_spin, 0);
    rt::put(keys::ov_jumps, 0);
    rt::put(keys::ov_ground, 0);
    // Only the first level of a run sets score and hit points; later levels carry them over.
    if (rt::get(keys::ov_run) < 0.5) {
        rt::put(keys::ov_run, 1);
        rt::put(keys::ov_score, 0);
        rt::put(keys::ov_hp, 100);
    }
    rt::put(keys::ov_hurt_t, 0);
    rt::put(keys::ov_score_font, rt::get(rt::keys::font));
    rt::put(keys::ov_star_rot, 0);
    ov_play_music(ov_next_track(), 0.8);

    // Cleared first, so that without audio or without the sample orva_leave finds no voice to
    // stop.
    rt::put(keys::ov_roll_v, -1);
    double roll = rt::get(keyed(keys::ov_sfx_, "ball_roll"), -1);
    if (rt::truth(rt::plat_has_audio()) && roll >= 0) rt::put(keys::ov_roll_v.name, rt::plat_sample_play_flat(roll, 0, 1));
    return 0;
}

// The monsters are topped up after the last line, because both their count and the letters they
// are put near must be complete.
void ov_place_marks(std::string_view text, bool hub) {
    std::vector<std::string_view> lines;
    rt::split_bytes(text, '\n', lines);
    for (std::string_view line : lines) place(line, hub);
    top_up_monsters();
}

// Adds one entry to each of the nine sm_ lists, which must stay equally long. The random angle
// gives a level speed of 10 in any direction, for example (10, 0, 0) at angle 0, and the size is
// between 1 and 2.
double ov_add_monster(double x, double y, double z) {
    double a = rand01() * 6.283;
    rt::list_push(keys::sm_x, rt::num(x));
    rt::list_push(keys::sm_y, rt::num(y));
    rt::list_push(keys::sm_z, rt::num(z));
    rt::list_push(keys::sm_vx, rt::num(std::cos(a) * 10));
    rt::list_push(keys::sm_vy, rt::num(0));
    rt::list_push(keys::sm_vz, rt::num(std::sin(a) * 10));
    rt::list_push(keys::sm_s, rt::num(1 + rand01()));
    rt::list_push(keys::sm_yin, rt::num(rand01() < 0.5 ? 1 : 0));
    rt::list_push(keys::sm_cd, rt::num(0));
    return 0;
}

// Takes six numbers per wall spot, position then facing, and returns six per torch in the same
// layout. The facing's middle number is not read, since both probes run level. Numbers left over
// after the last full six are ignored.
Value ov_torch_place(const Value& spots, const Value& coll) {
    Value out = rt::list_new();
    double n = std::floor(rt::length(spots) / 6);
    for (double i = 0; i < n; i++) {
        double x = item(spots, 6 * i), y = item(spots, 6 * i + 1), z = item(spots, 6 * i + 2);
        double dx = item(spots, 6 * i + 3), dz = item(spots, 6 * i + 5);
        // Two probes from the spot, out along its facing and back against it, each
        // reaching 40 units from just below the spot's height.
        double py = y - 2;
        double d1 = item(rt::plat_coll_ray({coll, x, py, z, dx, 0, dz, 40}), 0);
        double d2 = item(rt::plat_coll_ray({coll, x, py, z, -dx, 0, -dz, 40}), 0);
        double dist = 0, sign = 0;
        if (d1 > 0) {
            dist = d1;
            sign = 1;
        }
        // The nearer hit wins. With d1 = 12 and d2 = 5 the torch takes 5 and the reversed facing;
        // with d1 = 12 and d2 = -1 it keeps 12 and the spot's own facing.
        if (d2 > 0 && (d1 < 0 || d2 < d1)) {
            dist = d2;
            sign = -1;
        }
        // Neither probe hit anything, so this spot gets no torch.
        if (sign == 0) continue;
        for (double v : {x, (y - 2) + dist - 7, z, dx * sign, 0.0, dz * sign}) out = rt::list_append(out, rt::num(v));
    }
    return out;
}

}  // namespace modes
