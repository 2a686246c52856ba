/*
 * Draws the contents of the About page and closes it on its button. The body opens no window
 * itself: it reads the origin from the wx and wy keys on each call and places everything relative
 * to it. The version line is built in a function of its own, so other code can show the same text.
 */
#include "editor/dlg_about.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/plat_os.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace editor {

namespace {

constexpr double kAccent = rt::theme::accent, kEmblem = rt::theme::accent;
constexpr std::string_view kNote =
    "Scenes are .vscene text files; games export with `vesk build` for Windows, Linux, macOS, the web, a "
    "Raspberry Pi kernel image or a VeskOS app. Written in Vesk, in the look of VeskStationX.";

}  // namespace

std::string about_version_line() {
    return "Engine: vesk " + get_text(keys::vesk_version, keys::kVeskVersion) + "   runtime: " + rt::display(rt::plat_name());
}

void about_dialog() {
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);
    rt::icon_draw("cube", wx + 48, wy + 44, 48, kEmblem);
    rt::ds_word(wx + 96, wy + 14, 16, "VESKDEV", rt::ds_col("call"), true);
    rt::g_text(wx + 96, wy + 40, 12, rt::theme::text, "A scene, timeline and cutscene editor for games written in Vesk.");
    rt::g_text(wx + 96, wy + 58, 12, rt::theme::text,
               "Runs on the desktop vesk runtime and as a VeskOS app (Raspberry Pi).");
    rt::g_text(wx + 16, wy + 100, 12, rt::theme::text, about_version_line());
    std::string root = get_text(keys::proj_root);
    // An empty project root is shown as "(none)" instead of leaving the line blank after the
    // label.
    rt::g_text(wx + 16, wy + 120, 12, rt::theme::text, "Project: " + (root.empty() ? std::string("(none)") : root));
    rt::g_text_wrap(wx + 16, wy + 150, 488, 11, rt::theme::text, kNote);
    // The button is the one way out handled here; unlike the basic dialogs, this body does not
    // check Enter.
    if (rt::u_button("ab_ok", wx + 16, wy + 220, 100, 26, "Close", kAccent)) modal_close();
}

}  // namespace editor
