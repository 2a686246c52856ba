/*
 * Maps a node kind or a file extension to an icon name, and an extension to a colour as well, by
 * scanning small constant tables row by row. The Value forms first turn their argument into text,
 * then take the same path as the text forms. Lookups cannot fail: an unmatched kind gets the cube
 * and an unmatched extension the plain file row.
 */
#include "rt/icons.h"

#include <array>

#include "rt/theme.h"

namespace rt {

namespace {

// Fixed-size name lists keep the tables constant data: nothing to build at start-up.
// Unused places are empty and never match.
struct Row {
    std::array<std::string_view, 5> names;
    std::string_view icon;
    double colour;  // file rows only
};

// Exact, case-sensitive match: "png" is found, "PNG" or ".png" is not. Skipping empty places keeps
// an empty text from matching a row's unused ones.
bool in(std::string_view s, const std::array<std::string_view, 5>& names) {
    for (std::string_view n : names)
        if (!n.empty() && n == s) return true;
    return false;
}

constexpr Row kKindRows[] = {
    {{"box", "cube"}, "cube", 0},
    {{"sphere", "cylinder", "cone", "capsule", "torus"}, "sphere", 0},
    {{"plane"}, "grid", 0},
    {{"model"}, "layers", 0},
    {{"actor"}, "actor", 0},
    {{"camera"}, "camera", 0},
    {{"light"}, "light", 0},
    {{"spawn"}, "spawn", 0},
    {{"trigger"}, "trigger", 0},
    {{"audio", "music"}, "audio", 0},
    {{"midi"}, "midi", 0},
    {{"text", "label", "text3d"}, "text", 0},
    {{"image"}, "image", 0},
    {{"panel"}, "panel", 0},
    {{"button"}, "button", 0},
    {{"bar"}, "bar", 0},
    {{"empty", "swarm"}, "dot", 0},
    {{"knot"}, "orbit", 0},
};

// Icon and colour share a row, so ext_icon and ext_col agree on what an extension is. A row holds
// at most five names.
constexpr Row kExtRows[] = {
    {{"glb", "gltf", "vmesh", "obj", "blend"}, "layers", theme::file_model},
    {{"png", "jpg", "jpeg", "bmp", "svg"}, "image", theme::file_image},
    {{"wav", "ogg", "mp3", "flac", "aac"}, "audio", theme::file_audio},
    {{"mid", "midi"}, "midi", theme::file_midi},
    {{"vesk"}, "script", theme::file_script},
    {{"vscene"}, "scene", theme::file_scene},
    {{"vcut"}, "film", theme::file_cutscene},
    {{"ttf", "otf"}, "text", theme::file_font},
};
constexpr Row kPlainFile = {{}, "file", theme::file_plain};

// The row returned lives in a static table, so the pointer stays valid; null means no match, and
// each caller supplies its own default.
template <size_t N>
const Row* find(const Row (&rows)[N], std::string_view s) {
    for (const Row& r : rows)
        if (in(s, r.names)) return &r;
    return nullptr;
}

const Row& ext_row(std::string_view ext) {
    const Row* r = find(kExtRows, ext);
    return r ? *r : kPlainFile;
}

// No row names the empty text, so it stands for a kind that is not text.
std::string_view key_of(const Value& v) { return v.is_string() ? string_text(v) : std::string_view(); }

}  // namespace

std::string_view kind_icon(std::string_view kind) {
    const Row* r = find(kKindRows, kind);
    return r ? r->icon : "cube";
}

std::string_view ext_icon(std::string_view ext) { return ext_row(ext).icon; }
double ext_col(std::string_view ext) { return ext_row(ext).colour; }
std::string_view kind_icon(const Value& kind) { return kind_icon(key_of(kind)); }
std::string_view ext_icon(const Value& ext) { return ext_icon(key_of(ext)); }
double ext_col(const Value& ext) { return ext_col(key_of(ext)); }

}  // namespace rt
