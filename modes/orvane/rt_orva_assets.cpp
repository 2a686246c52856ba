// The asset manifest under the project's "assets/" and the routines that reach it:
// paths, listings by extension, cached textures and text fonts, text lines, random
// picks, sound effects and the level-music shuffle bag.
#include <cmath>
#include <string>
#include <vector>

#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/core_keys.h"
#include "rt/store.h"
#include "runtime/files.h"
#include "runtime/unicode.h"

namespace modes {

using namespace orva;

namespace {

// A manifest row loaded with one operation.
enum class Load : unsigned char { Model, Texture };
// key is the store name that receives the handle; size is used for textures only, so models carry
// 0.
struct Row {
    std::string_view key;
    std::string_view path;
    Load load;
    double size;
};
constexpr Row kSingles[] = {
    {keys::ov_orb.name, "models/orb.vtm", Load::Model, 0},
    {keys::ov_orb_top.name, "textures/ball/ball_top.svgz", Load::Texture, 256},
    {keys::ov_orb_bot.name, "textures/ball/ball_bottom.svgz", Load::Texture, 256},
    {keys::ov_orb_mid.name, "textures/ball/ball_middle.svgz", Load::Texture, 256},
    {keys::ov_portal.name, "models/portal00.vtm", Load::Model, 0},
    {keys::ov_ptex_base.name, "textures/portals/base00.svgz", Load::Texture, 256},
    {keys::ov_ptex_flower.name, "textures/portals/effect01.svgz", Load::Texture, 256},
    {keys::ov_npc.name, "models/npc01.vtm", Load::Model, 0},
    {keys::ov_yinyang.name, "textures/monster/yinyang.svg", Load::Texture, 128},
    {keys::ov_ui_star.name, "textures/ui/star.svgz", Load::Texture, 512},
    {keys::ov_ui_star2.name, "textures/ui/star2.svgz", Load::Texture, 512},
    {keys::ov_logo.name, "textures/ui/OrvaneLogoCN.svgz", Load::Texture, 1024},
};

// key receives a list of bare file names, not handles. Fonts and music from these lists are loaded
// later, when one is picked.
struct Listing {
    std::string_view key;
    std::string_view folder;
    std::string_view ext;
};
constexpr Listing kListings[] = {
    {keys::ov_pat_floor, "textures/patterns/floor", "svgz"},
    {keys::ov_pat_wall, "textures/patterns/wall", "svgz"},
    {keys::ov_pat_ceil, "textures/patterns/ceiling", "svgz"},
    {keys::ov_faces, "textures/npc/faces", "svgz"},
    {keys::ov_emblems, "textures/npc/emblems", "svgz"},
    {keys::ov_music, "music", "ogg"},
    {keys::ov_text_fonts, "fonts/text", "ttf"},
};

struct TextList {
    std::string_view key;
    std::string_view path;
};
constexpr TextList kTexts[] = {
    {keys::ov_dialogs, "text/dialog.txt"},
    {keys::ov_names, "text/names.txt"},
    {keys::ov_portal_lines, "text/portal.txt"},
};

// The position becomes the suffix of the store key, 0 to 3, so reordering the names changes which
// font each key holds.
constexpr std::string_view kGlyphFonts[4] = {"Daemon.otf", "Chesilin.otf", "Note.otf", "Music.otf"};

// Each name is both the end of the sample's store key and the file name without ".wav"; "pickup"
// loads audio/pickup.wav. ov_sfx finds a sample only under a name loaded from here.
constexpr std::string_view kEffects[] = {
    "ball-jump", "ball_roll", "boing00", "boing01", "boing02", "boing03", "boing04",
    "hover", "pickup", "start-dialog", "warp", "orvane",
    "portal_loop", "portal_loop01", "portal_loop02", "portal_loop03", "portal_loop04",
    "portal_loop05", "portal_loop06",
};

// The extension as ov_files compares it: "" with fewer than two parts after a split at
// ".", else the last part in lower case.
std::string extension_of(std::string_view base) {
    // Only the last dot counts: "a.b.SVGZ" gives "svgz", and a name ending in a dot gives "".
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return {};
    return runtime::uni_to_lower(base.substr(dot + 1));
}

}  // namespace

// Takes a path relative to the asset folder; the loaders here go through it, so the prefix is
// written once.
std::string ov_p(std::string_view path) {
    std::string full = "assets/";
    full += path;
    return rt::game_path(full);
}

// Lists the files directly in the folder, without subfolders, in the order list_dir gives. Only
// the file's extension is lowered, so ext must be passed in lower case and without a dot. The
// names come back without the folder, which the caller has to add again before loading.
Value ov_files(std::string_view folder, std::string_view ext) {
    Value out = rt::list_new();
    for (const runtime::ListingEntry& e : runtime::list_dir(ov_p(folder))) {
        if (e.is_folder) continue;
        if (extension_of(rt::p_base(e.name)) == ext) out = rt::list_append(out, rt::text(e.name));
    }
    return out;
}

// Loads a texture once and keeps its handle under a key made from the path. The size is not part
// of that key: a later call for the same path with another size gets the handle of the first.
Value ov_tex(std::string_view path, double size) {
    std::string key = keyed(keys::ovt_, path);
    if (cached(key)) return rt::get_value(key, rt::num(-1));
    Value h = rt::plat_tex_load(ov_p(path), size);
    rt::put(key, h);
    return h;
}

// Returns the trimmed, non-blank lines of a text file. A missing or unreadable file gives an empty
// list, so callers need no separate error case.
Value ov_lines(std::string_view path) {
    Value out = rt::list_new();
    std::string full = ov_p(path);
    if (!runtime::file_exists(full)) return out;
    std::optional<std::vector<uint8_t>> bytes = runtime::read_file(full);
    if (!bytes) return out;
    // text and the pieces split from it point into bytes, which therefore has to live until the
    // loop is done.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::vector<std::string_view> pieces;
    rt::split_bytes(text, '\n', pieces);
    for (std::string_view piece : pieces) {
        std::string_view line = runtime::uni_trim(piece);
        if (!line.empty()) out = rt::list_append(out, rt::text(line));
    }
    return out;
}

Value ov_pick(const Value& list) {
    double n = rt::length(list);
    // Taking 0.001 off keeps the index below n even for a draw of exactly 1: with three items,
    // 2.999 floors to 2.
    double k = std::floor(rand01() * (n - 0.001));
    return item_value(list, k);
}

// Fills the store keys the rest of the mode reads: single models and textures, stars, file
// listings, text lines, glyph fonts and samples. ov_tex is used for the single textures, so a
// later request for the same path reuses them.
void ov_load_assets() {
    rt::put(keys::ov_assets, 1);
    for (const Row& r : kSingles) {
        Value h = r.load == Load::Model ? rt::plat_tm_load(ov_p(r.path)) : ov_tex(r.path, r.size);
        rt::put(r.key, h);
    }
    Value stars = ov_files("textures/stars", "svgz");
    double first = -1;
    std::span<const Value> names = rt::list_items(stars);
    for (size_t i = 0; i < names.size(); i++) {
        // Stars are loaded straight through the platform, not through ov_tex, so they get no cache
        // key of their own.
        double h = rt::to_num(rt::plat_tex_load(ov_p("textures/stars/" + rt::display(names[i])), 64));
        if (i == 0) first = h;
    }
    // Only the first handle and the count are kept, so the other stars can be reached only by
    // counting up from the first. Another texture load inside the loop would disturb that
    // numbering. With no star files this stores -1 and a count of 0.
    rt::put(keys::ov_star0, first);
    rt::put(keys::ov_nstars, static_cast<double>(names.size()));
    for (const Listing& l : kListings) rt::put(l.key, ov_files(l.folder, l.ext));
    for (const TextList& t : kTexts) rt::put(t.key, ov_lines(t.path));
    for (int i = 0; i < 4; i++)
        rt::put(keyed(keys::ov_gfont_, std::to_string(i)),
                rt::plat_font_load(ov_p(std::string("fonts/konnarian/") + std::string(kGlyphFonts[i]))));
    for (std::string_view name : kEffects) {
        // Without audio no sample key is written here; ov_sfx makes the same check before it looks
        // one up.
        if (!rt::truth(rt::plat_has_audio())) continue;
        rt::put(keyed(keys::ov_sfx_, name), rt::plat_sample_load(ov_p("audio/" + std::string(name) + ".wav")));
    }
}

// Returns 0 when the sample was started and -1 when there is no audio or no handle under that
// name, so a missing sound is silent rather than an error.
double ov_sfx(std::string_view name, double volume, double pitch) {
    if (!rt::truth(rt::plat_has_audio())) return -1;
    double h = rt::get(keyed(keys::ov_sfx_, name), -1);
    if (h >= 0) rt::plat_sample_play_pitch(h, volume, pitch);
    return h >= 0 ? 0 : -1;
}

// Picks a text font at random on each call, so a caller that wants steady lettering must keep the
// result. The file is loaded at its first pick and cached by name. An empty listing or a failed
// load falls back to the interface font.
double ov_text_font() {
    Value fonts = rt::get_value(keys::ov_text_fonts, rt::list_new());
    double n = rt::length(fonts);
    double ui = rt::get(rt::keys::font);
    if (!fonts.is_list() || n < 1) return ui;
    Value f = item_value(fonts, std::floor(rand01() * (n - 0.001)));
    std::string name = rt::display(f);
    std::string key = keyed(keys::ovf_, name);
    if (!cached(key)) rt::put(key, rt::plat_font_load(ov_p("fonts/text/" + name)));
    double h = rt::get(key, -1);
    return h >= 0 ? h : ui;
}

// Draws from a bag so that tracks do not repeat until the bag is used up: three names give three
// different tracks, then it is refilled. The last track of one bag can still be the first of the
// next. Without music it returns empty text, which ov_play_music ignores.
Value ov_next_track() {
    Value music = rt::get_value(keys::ov_music, rt::list_new());
    if (!music.is_list() || rt::length(music) < 1) return rt::empty_text();
    if (rt::list_len(keys::ov_mq) < 0.5) {
        for (const Value& name : rt::list_items(music))
            if (rt::display(name).find("标题") == std::string::npos) rt::list_push(keys::ov_mq, name);
    }
    double kx = std::floor(rand01() * (rt::list_len(keys::ov_mq) - 0.001));
    // The name has to be read before the deletion, after which this index no longer refers to it.
    Value t = rt::list_get(keys::ov_mq, kx);
    rt::list_del(keys::ov_mq, kx);
    return t;
}

// Expects a file name with its extension, as the music listing holds it. Without audio or with an
// empty name nothing changes, not even the recorded track.
void ov_play_music(const Value& name, double volume) {
    std::string n = rt::display(name);
    if (!rt::truth(rt::plat_has_audio()) || n.empty()) return;
    double h = rt::to_num(rt::plat_music_load(ov_p("music/" + n)));
    if (h >= 0) {
        // The volume is set first so that the track does not start at the previous loudness.
        rt::plat_music_volume(volume);
        rt::plat_music_play(h);
    }
    // Recorded even when the load failed, so ov_track tells what was last asked for, not what is
    // sounding.
    rt::put(keys::ov_track, name);
}

}  // namespace modes
