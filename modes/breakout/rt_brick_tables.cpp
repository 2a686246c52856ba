// The breakout vocabulary: brick kinds, the row palette, the power-up tables, colour
// shading, the sound hook and the combo chime.
#include <cmath>
#include <string_view>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

constexpr double rgb(int r, int g, int b) { return r * 65536.0 + g * 256.0 + b; }

constexpr double kRowPalette[8] = {rgb(255, 70, 110), rgb(255, 150, 60), rgb(255, 220, 70),
                                   rgb(90, 230, 120), rgb(60, 200, 255), rgb(120, 120, 255),
                                   rgb(200, 100, 255), rgb(255, 110, 210)};

constexpr std::string_view kKindNames[6] = {"normal", "tough", "steel", "bomb", "crystal", "gold"};

constexpr std::string_view kPuLetters[9] = {"E", "M", "L", "S", "F", "C", "B", "1", "R"};
constexpr std::string_view kPuNames[9] = {"EXPAND", "MULTIBALL",  "LASER",  "SLOW",  "FIREBALL",
                                          "CATCH",  "SHIELD", "EXTRA LIFE", "SHRINK"};
constexpr double kPuColours[9] = {rgb(70, 150, 255), rgb(255, 80, 220), rgb(255, 60, 60),
                                  rgb(70, 230, 110), rgb(255, 140, 30), rgb(255, 225, 60),
                                  rgb(80, 240, 240), rgb(255, 255, 255), rgb(130, 130, 140)};

constexpr std::string_view kSfxNames[22] = {
    "bell", "bell_hi", "paddle", "wall",   "shatter", "clank",  "crack",    "pop",      "firework", "boom",
    "laser", "drop",   "powerup", "powerdown", "oneup", "lose", "launch", "clear", "gameover", "blip",
    "select", "stick"};

// The chime sample: the plain bell, so the combo climbs a scale of one timbre.
constexpr std::string_view kChimeSound = "bell";

constexpr double kMinorScale[5] = {0, 3, 5, 7, 10};
constexpr double kMajorScale[5] = {0, 2, 4, 7, 9};

// A shaded channel: limited to 0..255, then floored.
double channel(double v) { return std::floor(v < 0 ? 0 : v > 255 ? 255 : v); }

template <class F>
double shade(double c, F f) {
    double r = std::floor(c / 65536);
    double g = std::floor(c / 256) - 256 * std::trunc(std::floor(c / 256) / 256);
    double b = c - 256 * std::trunc(c / 256);
    return channel(f(r)) * 65536 + channel(f(g)) * 256 + channel(f(b));
}

}  // namespace

bool brick_on() { return rt::get(keys::bk_on) > 0.5; }

double bk_row_col(double row) {
    double f = std::floor(row);
    double i = f - 8 * std::floor(f / 8);
    // Only a row that is no finite number leaves 0..7; it reads as black, as an
    // index outside a list reads as "".
    return i >= 0 && i < 8 ? kRowPalette[static_cast<int>(i)] : 0;
}

double bk_type_code(std::string_view name) {
    for (int k = 0; k < 6; k++)
        if (name == kKindNames[k]) return k;
    return 0;
}

double bk_type_code(const Value& name) {
    return name.is_string() ? bk_type_code(rt::string_text(name)) : 0;
}

Value bk_pu_letters() { return lists::text_list(kPuLetters); }
Value bk_pu_names() { return lists::text_list(kPuNames); }
Value bk_sfx_names() { return lists::text_list(kSfxNames); }

double bk_pu_col(double k) {
    double i = std::trunc(rt::clampf(k, 0, 8));
    return i >= 0 && i <= 8 ? kPuColours[static_cast<int>(i)] : 0;  // NaN reads as black
}

double bk_bright(double colour, double f) {
    return shade(colour, [f](double ch) { return ch + (255 - ch) * f; });
}

double bk_dark(double colour, double f) {
    return shade(colour, [f](double ch) { return ch * f; });
}

void bk_sfx(std::string_view name, double volume, double pitch) {
    if (!rt::truth(rt::plat_has_audio())) return;
    double h = rt::get(lists::JoinedKey(keys::bk_sfx_prefix, name), -1);
    if (!(h >= 0)) return;
    rt::plat_sample_play_pitch(h, volume * rt::get(keys::bk_vol), pitch);
}

double bk_chime_pitch(double step) {
    const double* scale = rt::get(keys::bk_minor) > 0.5 ? kMinorScale : kMajorScale;
    double n = std::floor(step) + rt::get(keys::bk_combo);
    double o = std::floor(n / 5);
    double i = n - 5 * o;
    // For huge steps rounding can carry the index outside the scale: note 0 then.
    int note = i >= 0 && i < 5 ? static_cast<int>(i) : 0;
    double s = rt::get(keys::bk_key) + scale[note] + rt::min(o, 2) * 12;
    if (s > 14) s -= 12;
    return std::pow(2.0, (s - 5) / 12);
}

void bk_chime(double step, double volume) { bk_sfx(kChimeSound, volume, bk_chime_pitch(step)); }

}  // namespace modes
