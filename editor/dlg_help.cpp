/*
 * Supplies the text and the layout of the Help page and leaves the drawing to text_page. The guide
 * is a compile-time array with one entry per screen row; kPage ties it to a scroll key, widget ids
 * and body_line, the callback text_page runs for rows that are not headings. help_dialog draws one
 * frame, and the two accessors hand out the same static data.
 */
#include "editor/dlg_help.h"

#include "rt/core.h"
#include "rt/theme.h"

namespace editor {

namespace {

// Nothing wraps, so a long sentence is split by hand over several entries. An empty entry is a
// blank row that still takes the full line height. Rows can be added without other changes, since
// text_page_content_h works from the array's size.
constexpr std::string_view kLines[] = {
    "#GETTING STARTED",
    "File > New Project creates a folder with scenes/, scripts/, assets/ and the runtime.",
    "The left column holds the Hierarchy (nodes of the open scene) and the Assets browser.",
    "The centre is the viewport: a 3D orbit view for levels and cutscenes, a canvas for 2D menus.",
    "The right column is the Inspector for the selected node; the dock below holds the",
    "Timeline, Cutscene, Script and Build editors.",
    "",
    "#SCENES",
    "A project is a set of .vscene files. Kinds: 3d (levels, worlds), 2d (menus, HUDs) and",
    "cutscene (3d + camera / dialog / fx tracks). A 3D scene can name a 2D HUD scene that is",
    "drawn on top of it, which is how a menu or HUD sits over a 3D background.",
    "Nodes nest: drag a row onto another in the Hierarchy. Children move with their parent.",
    "",
    "#VIEWPORT",
    "Right-drag orbits, middle-drag (or Shift + right-drag) pans, the wheel zooms, F focuses",
    "the selection, Shift+Home resets the camera. Hold the right button and use WASD to fly.",
    "Click selects, drag moves along the ground plane (Move tool) or around the up axis",
    "(Rotate tool) or scales (Scale tool). Drag an asset from the browser into the view.",
    "",
    "#TIMELINE",
    "Every node property with a diamond in the Inspector can be keyed. With Auto Key on,",
    "edits at the playhead write keys. Right-click a key for its easing. Space plays.",
    "",
    "#CUTSCENES",
    "Tracks: camera (moves, cuts, orbits, follow), dialog (subtitle lines with voice-over",
    "files), anim (model clips, move-to, show / hide), audio (sounds, music), fx (fade,",
    "letterbox, flash, shake) and event (go to scene, call a script hook, wait, end).",
    "Right-click a track to add a clip; drag clips; double-click to edit.",
    "",
    "#LEVELS & GAMEPLAY",
    "Spawn points place the player; an Actor with tag `player` is driven with WASD / gamepad.",
    "Boxes and planes with tag `solid` collide. Trigger zones fire their action when the",
    "player enters: goto:<scene>, call:<hook>, cutscene:<scene>, sound:<file>.",
    "Cameras: fixed, orbit (around a target node), follow (behind the player) and dolly",
    "(driven by the timeline / cutscene tracks).",
    "",
    "#SCRIPTS",
    "Scripts are .vesk files in scripts/. A node names its script in the Inspector; the",
    "generated game calls <script>_ready / _update / _draw / _input / _trigger / _net hooks.",
    "See Help > Scripting Reference.",
    "",
    "#BUILD & EXPORT",
    "Build > Build & Export writes main.vesk (the player + your scenes and scripts),",
    "Vesk.toml and build scripts for: Windows, Linux, macOS, Web, a Raspberry Pi kernel",
    "image and a VeskOS app. The Pi / VeskOS targets run the software renderer.",
    "",
    "#ORVANE",
    "File > Import Vesk Game turns ../orvane-vesk into a VeskDev project: its",
    "cutscenes become .vscene cutscenes with dialog + voice-over tracks, its models,",
    "music and images are indexed as assets, and a hub level + title menu are scaffolded.",
};

// Rows start at wx + 16 and the clip ends at wx + 624, so a fit width of 596 stops the text 12 px
// before the clip edge.
void body_line(double x, double y, std::string_view text) { rt::g_text_fit(x, y, 596, 12, rt::theme::text, text); }

// The values follow TextPage's field order. With 50 rows of 18 px the content is 50 * 18 + 20 =
// 920 px high, so the 400 px area scrolls by up to 520. The area ends at wy + 404, which leaves 12
// px above the Close button at wy + 416.
constexpr TextPage kPage{"Help", 640, 480, kLines, 18, "help_scroll", "help_sb", 624, 400, "call", "hp_ok", 416,
                         body_line};

}  // namespace

// The span views static storage, so callers may keep it.
std::span<const std::string_view> help_lines() { return kLines; }
const TextPage& help_page() { return kPage; }
void help_dialog() { text_page(kPage); }

}  // namespace editor
