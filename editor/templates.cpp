/*
 * Fills the current scene with starter content: nodes with preset columns, keyframes, and for the
 * cutscene a list of clips. A node is added first and gives back its row; keys and clips refer to
 * nodes by id, so the row is turned into an id before they are added. The HUD builder clears the
 * scene first and the cutscene builder removes the old clips, while the level and rhythm builders
 * add to the nodes already there. The rhythm builder also writes a script file, so the project
 * root must be set before it runs.
 */
#include "editor/templates.h"

#include <utility>

#include "editor/script_files.h"
#include "editor/project.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Template colours.
constexpr double kWallColour = 0x8C6D5A;
constexpr double kHintColour = 0xB8C2D1;
constexpr double kHeroColour = 0x3D7FD9;
constexpr double kSpiritColour = 0xF2C14E;

// The columns are set in list order after the row exists, so they replace whatever nd_add put
// there. The result is a row, not an id.
double add(std::string_view kind, std::string_view name,
           std::initializer_list<std::pair<std::string_view, Value>> cols) {
    double row = rt::nd_add(text(kind), text(name), 0);
    for (const auto& [col, v] : cols) rt::nd_set(row, col, v);
    return row;
}

// Needed wherever a key or clip has to name a node, since those calls take the id and not the row.
double id_of(double row) { return rt::to_num(rt::nd_id(row)); }

struct Key {
    std::string_view prop;
    double t, v;
    std::string_view ease;
};

void add_keys(double id, std::initializer_list<Key> keys) {
    for (const Key& k : keys) rt::key_add(id, k.prop, k.t, k.v, text(k.ease));
}

}  // namespace

void proj_tpl_level() {
    double ground = rt::nd_find_name(text("Ground"));
    // A scene without a node of this name is left as it is; the Camera below is treated the same
    // way.
    if (ground >= 0) {
        rt::nd_set(ground, "sx", num(16));
        rt::nd_set(ground, "sz", num(16));
    }
    add("actor", "Player", {{"py", num(-1)}, {"tag", text("player")}, {"scr", text("player")}});
    add("box", "Crate", {{"px", num(4)}, {"py", num(-1)}, {"pz", num(3)}, {"tag", text("solid")}});
    add("box", "Wall", {{"px", num(-6)}, {"py", num(-1.5)}, {"pz", num(-5)}, {"sx", num(4)}, {"sy", num(1.5)},
                        {"sz", num(0.5)}, {"tag", text("solid")}, {"col", num(kWallColour)}});
    double orb = add("sphere", "Orb", {{"px", num(-3)}, {"py", num(-2.5)}, {"pz", num(4)}, {"sx", num(0.6)},
                                       {"sy", num(0.6)}, {"sz", num(0.6)}});
    // The motion ends where it began, so a loop shows no jump: py is -2.5 at 0 s and at 2 s, and
    // ry goes from 0 to 6.2831853, one full turn in radians. The scene length set next must equal
    // the last key time, 2.
    add_keys(id_of(orb), {{"py", 0, -2.5, "linear"}, {"py", 1, -3.5, "sine_in_out"}, {"py", 2, -2.5, "sine_in_out"},
                          {"ry", 0, 0, "linear"}, {"ry", 2, 6.2831853, "linear"}});
    rt::sc_set("len", num(2));
    add("trigger", "Goal", {{"px", num(8)}, {"py", num(-1)}, {"pz", num(-8)}, {"tag", text("goal")},
                            {"txt", text("say:You found the goal!")}});
    double camera = rt::nd_find_name(text("Camera"));
    if (camera >= 0) {
        rt::nd_set(camera, "b", num(2));
        // This is the name given to the Player node added above; a rename there has to be made
        // here too.
        rt::nd_set(camera, "txt", text("Player"));
        rt::nd_set(camera, "d", num(9));
    }
}

void proj_tpl_hud() {
    // Must come first: a later clear would throw away the settings and nodes that follow.
    rt::sc_clear();
    rt::sc_set("name", text("HUD"));
    rt::sc_set("kind", text("2d"));
    rt::sc_set("bg", num(0));
    rt::sc_set("cw", num(1280));
    rt::sc_set("ch", num(720));
    rt::sc_set("fps", num(30));
    rt::sc_set("len", num(5));
    rt::sc_set("ex", text("overlay=1"));
    add("bar", "Health", {{"px", num(24)}, {"py", num(24)}, {"w", num(220)}, {"h", num(18)}, {"tag", text("health")}});
    // 1060 plus the width 200 ends at 1260, 20 short of the 1280 set above.
    add("label", "Score", {{"px", num(1060)}, {"py", num(22)}, {"w", num(200)}, {"txt", text("Score 0")},
                           {"tag", text("score")}, {"a", num(20)}});
    add("label", "Hint", {{"px", num(0)}, {"py", num(-60)}, {"w", num(400)},
                          {"txt", text("WASD move   Space jump   Esc stop")}, {"a", num(14)},
                          {"col", num(kHintColour)}, {"anc", text("bc")}});
}

void proj_tpl_cutscene() {
    double hero = add("box", "Hero", {{"py", num(-1)}, {"sx", num(0.6)}, {"sy", num(1)}, {"sz", num(0.4)},
                                      {"col", num(kHeroColour)}});
    double spirit = add("sphere", "Spirit", {{"px", num(3)}, {"py", num(-2)}, {"sx", num(0.5)}, {"sy", num(0.5)},
                                             {"sz", num(0.5)}, {"col", num(kSpiritColour)}});
    // Both ids are taken before any key or clip is added, because the table below uses them for
    // the clips tied to a node.
    double h = id_of(hero), s = id_of(spirit);
    // The first keys repeat the px 3 and py -2 the node was given, so it starts the move from
    // where it stands.
    add_keys(s, {{"px", 0, 3, "linear"}, {"px", 6, -3, "sine_in_out"}, {"py", 0, -2, "linear"},
                 {"py", 3, -3.5, "sine_in_out"}, {"py", 6, -2, "sine_in_out"}});
    // The length of the namespace's c_track list is used as the clip count. Row 0 is deleted until
    // the list is empty, so each clip_del has to shorten it or the loop would not end.
    std::string track_key = rt::display(rt::ns()) + "c_track";
    while (rt::list_len(track_key) > 0.5) rt::clip_del(0);
    rt::sc_set("len", num(16));
    // The fields are in the order of clip_add's arguments; a clip tied to no node has 0 as its
    // node.
    struct Clip {
        std::string_view track;
        double t, d;
        std::string_view kind, a, b, c;
        double node;
        std::string_view ease;
    };
    // The times fit the length of 16: the camera clips run 0 to 6, 6 to 11 and 11 to 16 without a
    // gap, and the fade out starts at 14.5 and lasts 1.5. Changing one time means checking its
    // neighbours and "len".
    const Clip clips[] = {
        {"fx", 0, 1.5, "fade_in", "", "", "", 0, "linear"},
        {"fx", 0, 16, "letterbox", "", "", "", 0, "linear"},
        {"camera", 0, 6, "orbit", "", "", "0,-1.2,0,7,0.2", h, "linear"},
        {"camera", 6, 5, "move", "", "", "4,-2,-6,-0.6,0.15,2;-4,-1.5,-6,0.6,0.1,2", 0, "cubic_in_out"},
        {"camera", 11, 5, "follow", "", "", "0,-1,4,0.3", s, "linear"},
        {"dialog", 0.8, 3.5, "say", "Narrator", "Before form, there was vibration.", "", 0, "linear"},
        {"dialog", 4.6, 3.2, "say", "Hero", "Who is calling from the light?", "", h, "linear"},
        {"dialog", 8.2, 3.6, "say", "Spirit", "The song remembers you. Follow.", "", s, "linear"},
        {"anim", 11, 4, "moveto", "", "", "-6,-2,8", s, "cubic_in_out"},
        {"fx", 14.5, 1.5, "fade_out", "", "", "", 0, "linear"},
        {"event", 16, 0.1, "end", "", "", "", 0, "linear"},
    };
    for (const Clip& c : clips)
        rt::clip_add(text(c.track), c.t, c.d, text(c.kind), text(c.a), text(c.b), text(c.c), c.node, text(c.ease));
}

void proj_tpl_rhythm() {
    rt::sc_set("name", text("Rhythm"));
    add("midi", "Melody", {{"py", num(-3)}, {"src", text("assets/midi/song.mid")}, {"b", num(1)},
                           {"scr", text("rhythm")}});
    add("actor", "Player", {{"py", num(-1)}, {"tag", text("player")}, {"scr", text("player")}});
    // The base name matches the Melody node's "scr" value, so the two have to change together.
    rt::plat_write(rt::p_join(proj_root(), "scripts/rhythm.vesk"), script_template("rhythm"));
}

}  // namespace editor
