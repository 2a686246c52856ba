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

struct Setting {
    std::string_view key;
    double dflt;
    bool is_text;
};
// In the order the file is read and written.
constexpr Setting kSettings[] = {
    {"native_dialogs", 0, false}, {"theme_black", 0, false}, {"load_last", 1, false},
    {"ui_sounds", 0, false},      {"grid_step", 1, false},   {"orbit_speed", 1, false},
    {"autosave", 3, false},       {"vesk_exe", 0, true},     {"left_w", 260, false},
    {"insp_w", 300, false},       {"dock_h", 240, false},
};
constexpr std::string_view kHeader = "# VeskDev settings\n";

}  // namespace

std::string settings_path() {
    std::string root = get_text(keys::app_root, ".");
    if (root.empty()) return "settings.txt";
    root = rt::p_norm(root);
    return root.ends_with('/') ? root + "settings.txt" : root + "/settings.txt";
}

void settings_load() {
    rt::list_clear(keys::recent);
    std::string text = rt::display(rt::plat_read(settings_path()));
    if (text.empty()) return;
    Value all = rt::cfg_all(text, "recent");
    std::span<const Value> lines = list_items(all);
    // Paths are read back trimmed, as a line is.
    for (size_t i = 0; i < lines.size() && i < kRecentMax; i++) rt::list_push(keys::recent, rt::trim(lines[i]));
    for (const Setting& s : kSettings) {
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
    for (double i = 0; i < n; i++) out += "recent=" + rt::display(rt::list_get(keys::recent, i)) + "\n";
    for (const Setting& s : kSettings) {
        std::string v = s.is_text ? get_text(s.key, "") : rt::display(rt::num(rt::get(s.key, s.dflt)));
        out += std::string(s.key) + "=" + v + "\n";
    }
    return out;
}

double settings_save() {
    if (!rt::truth(rt::plat_can_write())) return 0;
    rt::plat_write(settings_path(), settings_text());
    return 0;
}

}  // namespace editor
