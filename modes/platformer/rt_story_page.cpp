// Page start and stop: the scene's tagged nodes become solids, fruit, enemies and
// decorations, the page options and the hero's start values stand in the store; the
// fruit and sound tables and the egg supply that several rules share.
#include <string>
#include <string_view>

#include "base/f64_int.h"
#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "modes/platformer/rt_story_tags.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using rt::num;
using rt::text;

// A word's position is the fruit's code, which sy_draw_fruit and the glow test for melon (3) rely
// on. kFruitNames must keep the same order.
constexpr std::string_view kFruitWords[] = {"apple", "banana", "grapes", "melon", "heart"};
constexpr std::string_view kFruitNames[] = {"Apple", "Banana", "Grapes", "Melon", "Heart"};
// Each name serves twice, as the file name of the sample and as the end of its store key, so a
// renamed sound needs its file and its callers changed too.
constexpr std::string_view kSounds[] = {"jump", "flutter", "tongue", "nom",    "gulp",  "egg",   "throw",
                                        "pop",  "pound",   "chime",  "sparkle", "hurt", "spring", "bonk",
                                        "poof", "page",    "blip",   "heart",  "clear"};
// The position is stored as the solid's kind. The solid queries treat 1 as a cloud, and the
// drawing takes 2 as an egg block and 3 as a spring, so the order must hold.
constexpr std::string_view kSolidTags[] = {tags::ground, tags::cloud, tags::eggblock, tags::spring};
// The position is the enemy's kind: 1 is drawn with wings and 2 with spikes.
constexpr std::string_view kEnemyKinds[] = {"walker", "flyer", "spiky"};
constexpr std::string_view kDecorTags[] = {tags::flower, tags::tree, tags::cloudface};
// Used when the page has no player node.
constexpr double kStartX = 0, kStartY = -2;

// The position of the text in the table, -1 when it is not there.
template <size_t N>
double index_of(const std::string_view (&items)[N], std::string_view s) {
    for (size_t i = 0; i < N; i++)
        if (items[i] == s) return static_cast<double>(i);
    return -1;
}

bool is_text(const Value& v) { return v.is_string(); }

// Options come as text with a default each. The title falls back to the scene's name, and a lucky
// word missing from the fruit table becomes apple.
void read_options() {
    rt::put(k::sy_page, rt::to_number(rt::sc_ex("page", text("1"))));
    rt::put(k::sy_title, rt::sc_ex("title", rt::sc_get("name", text(""))));
    rt::put(k::sy_lucky, sy_fruit_code(rt::sc_ex("lucky", text("grapes"))));
    rt::put(k::sy_goal, rt::to_number(rt::sc_ex("goal", text("30"))));
    rt::put(k::sy_bpm, rt::to_number(rt::sc_ex("bpm", text("100"))));
    rt::put(k::sy_floor_death, rt::to_number(rt::sc_ex("death", text("12"))));
}

// Turns the tagged nodes into the page's objects; answers the hero's start position.
void scan_nodes(double& x0, double& y0) {
    double n = rt::nd_count();
    for (double r = 0; r < n; r++) {
        Value tag_value = rt::nd_get(r, "tag");
        // A tag that is not text is replaced by an empty string before the comparisons, so its
        // displayed form cannot match a tag.
        std::string tag = is_text(tag_value) ? rt::display(tag_value) : std::string();
        auto col = [r](std::string_view c) { return rt::nd_get(r, c); };
        if (double kind = index_of(kSolidTags, tag); kind >= 0) {
            // The lists of one group run in parallel: index i in each describes the same object.
            // Every branch must therefore push to all of its lists, and a new list needs a push
            // here as well.
            rt::list_push(k::sd_x, col("px"));
            rt::list_push(k::sd_y, col("py"));
            rt::list_push(k::sd_hw, col("sx"));
            rt::list_push(k::sd_hh, col("sy"));
            lists::push(k::sd_k, kind);
            lists::push(k::sd_n, r);
            lists::push(k::sd_bump, 0);
            // Every solid gets a charge, not just egg blocks, to keep the indices in step.
            lists::push(k::sd_charge, rt::to_number(rt::nd_ex(r, "eggs", text("3"))));
        } else if (tag == tags::fruit) {
            rt::list_push(k::fr_x, col("px"));
            rt::list_push(k::fr_y, col("py"));
            lists::push(k::fr_k, sy_fruit_code(rt::nd_ex(r, "kind", text("apple"))));
            // A random phase of up to about one full turn, so the fruit do not bob in unison.
            lists::push(k::fr_ph, rt::rand01() * 6.28);
            lists::push(k::fr_on, 1);
        } else if (tag == tags::puff) {
            rt::list_push(k::en_x, col("px"));
            rt::list_push(k::en_y, col("py"));
            lists::push(k::en_vx, rt::rand01() < 0.5 ? -1.6 : 1.6);  // the speed's draw comes first
            lists::push(k::en_vy, 0);
            Value kind = rt::nd_ex(r, "kind", text("walker"));
            lists::push(k::en_k, is_text(kind) ? index_of(kEnemyKinds, rt::display(kind)) : -1);
            rt::list_push(k::en_x0, col("px"));
            rt::list_push(k::en_y0, col("py"));
            lists::push(k::en_on, 1);
            lists::push(k::en_t, rt::rand01() * 6.28);
        } else if (double kind = index_of(kDecorTags, tag); kind >= 0) {
            rt::list_push(k::dc_x, col("px"));
            rt::list_push(k::dc_y, col("py"));
            rt::list_push(k::dc_z, col("pz"));
            lists::push(k::dc_k, kind);
            rt::list_push(k::dc_s, col("sx"));
            rt::list_push(k::dc_c, col("col"));
        } else if (tag == "player") {
            // With several player nodes the last one decides the start.
            x0 = rt::to_num(col("px"));
            y0 = rt::to_num(col("py"));
        }
    }
}

// Resets what an earlier page left in the store. The safe position and the camera begin at the
// hero's start.
void hero_values(double x, double y) {
    struct Start {
        rt::NumKey key;
        double value;
    };
    const Start first[] = {{k::sy_px, x},     {k::sy_py, y},       {k::sy_vx, 0},         {k::sy_vy, 0},
                           {k::sy_safe_x, x}, {k::sy_safe_y, y},   {k::sy_face, 1},       {k::sy_ground, 0},
                           {k::sy_coyote, 0}, {k::sy_buffer, 0},   {k::sy_flutter, 0},    {k::sy_flutter_fuel, 1},
                           {k::sy_pound, 0},  {k::sy_tongue, 0},   {k::sy_full, 0},       {k::sy_eggs, 0},
                           {k::sy_petals, 8}, {k::sy_inv, 0},      {k::sy_fruits, 0},     {k::sy_melons, 0},
                           {k::sy_combo_note, 0}, {k::sy_squash, 0}};
    for (const Start& s : first) rt::put(s.key, s.value);
    // The state is a text value, so it cannot stand in the tables of numbers around it.
    rt::put(k::sy_state, text(k::page_intro));
    const Start rest[] = {{k::sy_state_t, 0}, {k::sy_time, 0},  {k::sy_shake, 0},
                          {k::sy_cam_x, x},   {k::sy_cam_y, y}, {k::sy_paused, 0}};
    for (const Start& s : rest) rt::put(s.key, s.value);
}

}  // namespace

bool story_on() { return rt::get(k::sy_on) > 0.5; }

double sy_fruit_code(const Value& word) {
    // Both an unknown word, where index_of gives -1, and a value that is no text end up as 0,
    // apple.
    return is_text(word) ? rt::max(0, index_of(kFruitWords, rt::display(word))) : 0;
}

Value sy_fruit_name(double index) {
    // The clamp keeps the index inside the five names: 7 gives Heart and -3 gives Apple.
    double i = rt::clampf(index, 0, 4);
    return text(kFruitNames[base::f64_to_int<size_t>(i)]);
}

Value sy_fruit_kinds() { return lists::text_list(kFruitWords); }
Value sy_sfx_names() { return lists::text_list(kSounds); }
Value sy_lists() { return lists::text_list(k::sy_lists); }

// The samples load once and stay for later pages, since story_leave does not clear the flag.
// Without audio the flag stays unset, so the next page asks again.
void sy_sfx_load() {
    // This system has no sound output, so the table is never loaded here.
    if (rt::get(k::sy_sfx_loaded) > 0.5 || !rt::truth(rt::plat_has_audio())) return;
    for (std::string_view n : kSounds) {
        std::string file = "assets/sfx/" + std::string(n) + ".wav";
        rt::put(lists::JoinedKey(k::sy_sfx_prefix, n), rt::plat_sample_load(rt::game_path(file)));
    }
    rt::put(k::sy_sfx_loaded, 1);
}

void sy_sfx(std::string_view name, double volume, double pitch) {
    if (rt::eq(rt::plat_has_audio(), rt::boolean(false))) return;
    // A sound without a stored handle reads as -1 and is skipped silently.
    double h = rt::get(lists::JoinedKey(k::sy_sfx_prefix, name), -1);
    if (h >= 0) rt::plat_sample_play_pitch(h, volume, pitch);
}

// The supply stops at six; a further egg changes nothing and makes no sound. The pitch climbs with
// the count, from 1.05 for the first egg to 1.3 for the sixth.
void sy_add_egg() {
    double eggs = rt::get(k::sy_eggs);
    if (!(eggs < 6)) return;
    rt::put(k::sy_eggs, eggs + 1);
    sy_sfx("egg", 0.7, 1 + 0.05 * (eggs + 1));
}

// The order matters: the lists are emptied before scan_nodes fills them, and hero_values needs the
// start position the scan may have changed.
void story_enter() {
    // Without this a new page would add its objects to those of the last one.
    for (std::string_view list : k::sy_lists) rt::list_clear(list);
    rt::put(k::sy_on, 1);
    sy_sfx_load();
    rt::plat_pfx_max(3000);
    read_options();
    bk_beats_load(rt::sc_ex("beats", text("")));
    rt::put(k::bk_last_pos, 0);
    double x = kStartX, y = kStartY;
    scan_nodes(x, y);
    hero_values(x, y);
    // Fills the whole trail with the start position, so the egg train has points to read before
    // the hero has moved.
    for (int i = 0; i < k::kTrailLength; i++) {
        lists::push(k::hx, x);
        lists::push(k::hy, y);
    }
    rt::plat_post(1, 1, 1.4, rt::c_rgb(92, 54, 70), 0.1);
    rt::plat_outline_threshold(0.6);
}

void story_leave() {
    // The effects are reset just when a page was running, so leaving twice, or without a page,
    // does not disturb another mode's picture.
    if (story_on()) {
        rt::plat_post(0, 0, 0, 0, 0);
        rt::plat_pfx_clear();
    }
    rt::put(k::sy_on, 0);
}

}  // namespace modes
