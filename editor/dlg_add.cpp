/*
 * Shows the node kinds that fit the edited scene as a grid of tiles and adds the one pressed. On
 * each call modal_addnode opens its window, picks the 2-D or 3-D list and lays out a tile per
 * kind; a press closes the window and hands the command "node.add:" plus the kind to do_action.
 * The tile text comes from a fixed table that serves both lists.
 */
#include "editor/dlg_add.h"

#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/menus.h"
#include "editor/modal.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace editor {

namespace {

struct Blurb {
    std::string_view kind, text;
};

constexpr Blurb kBlurbs[] = {
    {"box", "Solid block, wall, floor"},
    {"sphere", "Ball, planet, orb"},
    {"cylinder", "Pillar, tube"},
    {"cone", "Spike, roof"},
    {"capsule", "Character proxy"},
    {"torus", "Ring, donut"},
    {"plane", "Ground plane"},
    {"model", "glb / gltf / vmesh file"},
    {"actor", "Rigged model + controller"},
    {"light", "Point light"},
    {"camera", "Fixed, orbit, follow, dolly"},
    {"spawn", "Where the player starts"},
    {"trigger", "Zone that fires an event"},
    {"audio", "Positional sound"},
    {"music", "Background track"},
    {"midi", "MIDI notes track"},
    {"text3d", "Text in the world"},
    {"empty", "Group / pivot"},
    {"swarm", "Stars, wire cubes, orbs"},
    {"knot", "Rosette chain of lit cubes"},
    {"panel", "Backdrop rectangle"},
    {"label", "Text"},
    {"button", "Clickable, runs an action"},
    {"image", "Picture (png / jpg)"},
    {"bar", "Health / progress"},
};

// The pitch is the tile size plus a gap of 8 each way. Four columns end at 16 + 3 * 146 + 138 =
// 592, just inside the 600 wide window, so a wider tile or a fifth column needs a wider window.
constexpr double kTileW = 138, kTileH = 64, kPitchX = 146, kPitchY = 72;
constexpr double kTileBase = rt::theme::panel;  // the window body the tiles are tinted from

// One tile; true when it was pressed this frame.
bool tile(std::string_view kind, double x, double y) {
    double accent = rt::kind_col(kind);  // the kind's group colour
    bool hot = rt::u_hot(x, y, kTileW, kTileH);
    rt::Raster& r = rt::raster();
    r.rect(x, y, kTileW, kTileH, rt::c_mix(kTileBase, accent, hot ? 0.12 : 0.03), 1);
    if (hot) {
        rt::ds_hatch(x + 1, y + 1, kTileW - 2, kTileH - 2, accent, 45, 6, 0.16);
        rt::ds_hatch(x + 1, y + 1, kTileW - 2, kTileH - 2, accent, 135, 6, 0.16);
    }
    r.outline(x, y, kTileW, kTileH, hot ? accent : rt::c_mix(kTileBase, accent, 0.55), 0.8);
    rt::ds_brackets(x, y, kTileW, kTileH, hot ? 12 : 6, accent);
    rt::icon_draw(rt::kind_icon(kind), x + 26, y + 32, 26, accent);
    rt::g_text(x + 50, y + 18, 13, rt::theme::text, kind);
    rt::g_text_fit(x + 50, y + 36, 82, 10, rt::theme::muted_text, kind_blurb(kind));
    // u_pressed takes no position, so the hover test is what ties the press to this tile.
    return hot && rt::u_pressed();
}

}  // namespace

// A kind without an entry gives an empty text, so a new kind still gets its tile. The returned
// view points at a string literal and stays valid.
std::string_view kind_blurb(std::string_view kind) {
    for (const Blurb& b : kBlurbs)
        if (b.kind == kind) return b.text;
    return "";
}

void modal_addnode() {
    win_begin("Add to Scene", 600, 420);
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);
    // Any kind other than "2d" gets the 3-D list.
    bool flat = rt::display(rt::sc_get("kind", rt::text("3d"))) == "2d";
    rt::Value kinds = flat ? rt::nd_kinds_2d() : rt::nd_kinds_3d();
    double i = 0;
    for (const rt::Value& k : rt::list_items(kinds)) {
        std::string kind = rt::display(k);
        // Fills row by row, four to a row: i = 5 is column 1, row 1, at wx + 162, wy + 80. The
        // index is a double, hence fmod and floor.
        double x = wx + 16 + std::fmod(i, 4) * kPitchX, y = wy + 8 + std::floor(i / 4) * kPitchY;
        if (tile(kind, x, y)) {
            // Closed first, so a picker that the add opens for the node's file stays.
            modal_close();
            do_action("node.add:" + kind);
        }
        i++;
    }
    if (rt::u_button("an_cancel", wx + 250, wy + 346, 100, 26, "Cancel", 0)) modal_close();
}

}  // namespace editor
