/*
 * Reads and writes the settings file, a text of key=value lines that holds the recent projects and
 * a fixed table of kept keys. Loading and saving walk the same table, so a key added there is
 * handled in both directions. Loading ends by rebuilding the recent menu from the list it read.
 */
#include "editor/settings.h"

#include <span>
#include <string_view>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/recent.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

// A kept key: a number read with the key's own default, or a text read with "".
struct Setting {
    std::string_view key;
    double dflt;
    bool is_text;
    // The constructors are implicit on purpose of the table below, which lists number and text
    // keys side by side.
    constexpr Setting(rt::NumKey k) : key(k.name), dflt(k.dflt), is_text(false) {}
    constexpr Setting(rt::TextKey k) : key(k.name), dflt(0), is_text(true) {}
};
// In the order the file is read and written.
constexpr Setting kSettings[] = {
    keys::native_dialogs, keys::theme_black, keys::load_last, keys::ui_sounds, keys::grid_step, keys::orbit_speed,
    keys::autosave,       keys::vesk_exe,    keys::left_w,    keys::insp_w,    keys::dock_h,
};
constexpr std::string_view kHeader = "# VeskDev settings\n";

}  // namespace

std::string settings_path() {
    std::string root = get_text(keys::app_root, ".");
    if (root.empty()) return "settings.txt";
    root = rt::p_norm(root);
    // A root that already ends in a slash, such as "/", must not get a second one.
    return root.ends_with('/') ? root + "settings.txt" : root + "/settings.txt";
}

void settings_load() {
    // Cleared before the file is read, so without a settings file the list is empty.
    rt::list_clear(keys::recent);
    std::string text = rt::display(rt::plat_read(settings_path()));
    if (text.empty()) return;
    Value all = rt::cfg_all(text, "recent");
    std::span<const Value> lines = list_items(all);
    // Paths are read back trimmed, as a line is.
    for (size_t i = 0; i < lines.size() && i < kRecentMax; i++) rt::list_push(keys::recent, rt::trim(lines[i]));
    for (const Setting& s : kSettings) {
        // cfg_get takes its default as text, so a number default is written out here and turned
        // back into a number with the value.
        std::string dflt = s.is_text ? "" : rt::display(rt::num(s.dflt));
        Value v = rt::cfg_get(text, s.key, rt::text(dflt));
        if (s.is_text) rt::put(s.key, rt::trim(v));
        else rt::put(s.key, rt::to_number(v));
    }
    recent_menu_rebuild();
}

std::string settings_text() {
    std::string out(kHeader);
    double n = rt::list_len(keys::recent);
    // Each project gets its own "recent" line in list order, which keeps the most recent first
    // when settings_load pushes them back.
    for (double i = 0; i < n; i++) out += "recent=" + rt::display(rt::list_get(keys::recent, i)) + "\n";
    for (const Setting& s : kSettings) {
        std::string v = s.is_text ? get_text(s.key, "") : rt::display(rt::num(rt::get(s.key, s.dflt)));
        out += std::string(s.key) + "=" + v + "\n";
    }
    return out;
}

double settings_save() {
    // Where the runtime cannot write, the settings are left unsaved without a message.
    if (!rt::truth(rt::plat_can_write())) return 0;
    rt::plat_write(settings_path(), settings_text());
    return 0;
}

}  // namespace editor
