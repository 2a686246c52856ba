// The mode's rainbow colours: seven-entry palettes read at floor(n) mod 7, and the
// frame-stepped strobe that makes neighbouring things show neighbouring colours.
#include <cmath>

#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/core.h"
#include "rt/store.h"

namespace modes {

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kRainbow[7] = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                             {0, 0, 255}, {74, 0, 130},  {143, 0, 255}};
constexpr Rgb kSecond[7] = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                            {0, 0, 255}, {128, 0, 255}, {255, 0, 255}};
constexpr Rgb kSpectrum[7] = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                              {0, 255, 255}, {0, 0, 255}, {143, 0, 255}};

// floor(n) mod 7, always 0 to 6 (negative n too). NaN reads as 0.
int index7(double n) {
    double i = std::floor(n);
    // For -1 the inner floor is -1, so k is -1 + 7 = 6; a plain remainder would be negative.
    double k = i - 7 * std::floor(i / 7);
    return k >= 0 && k < 7 ? static_cast<int>(k) : 0;
}

double pack(const Rgb& c) { return rt::c_rgb(c.r, c.g, c.b); }

}  // namespace

double ov_roygbiv(double n) { return pack(kRainbow[index7(n)]); }

// Offsets are counted in frames: ov_strobe(2) shows now what ov_strobe(0) will show when ov_frame
// is 2 higher.
double ov_strobe(double k) { return ov_roygbiv(rt::get(keys::ov_frame) + k); }

double ov_roygbiv_alt(double n) { return pack(kSecond[index7(n)]); }

// Mixes neighbouring entries linearly: 1.5 lies halfway between entries 1 and 2, giving green
// 191.5. After the last entry it blends back to the first, so there is no jump.
double ov_roygbiv_blend(double n, const Value& flag) {
    double i = std::floor(n), f = n - i;
    const Rgb* pal = rt::truth(flag) ? kSecond : kRainbow;
    const Rgb& a = pal[index7(i)];
    const Rgb& b = pal[index7(i + 1)];
    return rt::c_rgb(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f);
}

double ov_spectrum(double n) {
    // The period is 6, not 7: seven entries make six spans, and the last entry serves only as the
    // end of the sixth. At a multiple of 6 the colour therefore jumps back to red.
    double x = n - 6 * std::floor(n / 6);
    int i = static_cast<int>(std::floor(x));
    if (i < 0 || i > 5) i = 0;  // NaN
    double f = x - i;
    // A quarter sine instead of a straight mix: halfway through a span the factor is already about
    // 0.71.
    double t = std::sin(f * 1.5708);
    return rt::c_mix(pack(kSpectrum[i]), pack(kSpectrum[i + 1]), t);
}

}  // namespace modes
