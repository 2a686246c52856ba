#include "rt/theme.h"

#include <array>
#include <cmath>

#include "rt/core.h"

namespace rt {

namespace {

// A fixed-size kind list keeps the table constant data; unused places are empty.
struct KindColour {
    std::array<std::string_view, 5> kinds;
    double colour;
};

constexpr KindColour kKinds[] = {
    {{"camera"}, theme::kind_camera},
    {{"light"}, theme::kind_light},
    {{"model", "actor"}, theme::kind_model},
    {{"spawn"}, theme::kind_spawn},
    {{"trigger"}, theme::kind_trigger},
    {{"audio", "music", "midi"}, theme::kind_sound},
    {{"panel", "label", "button", "image", "bar"}, theme::kind_2d},
    {{"empty"}, theme::kind_empty},
    {{"swarm"}, theme::kind_swarm},
    {{"knot"}, theme::kind_knot},
};

}  // namespace

double kind_col(std::string_view kind) {
    for (const KindColour& row : kKinds)
        for (std::string_view k : row.kinds)
            if (!k.empty() && k == kind) return row.colour;
    return c_mix(theme::kind_fallback, theme::kind_fallback_mix, 0.35);
}

double kind_col(const Value& kind) {
    // No row names the empty text: a kind that is not text falls through.
    return kind_col(kind.is_string() ? string_text(kind) : std::string_view());
}

double c_pal(double i) {
    double r = std::fmod(std::floor(i), 7);
    for (int slot = 0; slot < 6; slot++)
        if (r < slot + 0.5) return theme::palette[slot];
    return theme::palette[6];
}

}  // namespace rt
