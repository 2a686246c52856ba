// The assets panel: the asset index kept fresh, filtered by kind and search text, one
// row per file that selects, opens on a double click and starts a drag into the views.
#include <span>
#include <string>
#include <vector>

#include "editor/assets.h"
#include "editor/commands.h"
#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/panels.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

namespace theme = rt::theme;

constexpr double kRowH = 20;
constexpr double kRescanSeconds = 8;
constexpr double kSelFill = rt::theme::list_selected_fill, kHoverFill = rt::theme::row_hover, kSelText = rt::theme::selected_text;
constexpr double kFolderText = rt::theme::list_dim_text, kButtonIcon = rt::theme::text;

// Labels and kinds pair up by position, and as_fi indexes both. A new filter needs an entry at the
// same place in each array, and the bound of 7 in assets_panel has to grow with them.
constexpr std::string_view kFilterLabels[] = {"ALL", "SCN", "MDL", "IMG", "SND", "MID", "SCR"};
constexpr std::string_view kFilterKinds[] = {"", "scene", "model", "image", "audio", "midi", "script"};

// Built on the first call and shared by every later frame. list_append hands back the list to go
// on with, so its result must be assigned.
const Value& filter_labels() {
    static const Value labels = [] {
        Value l = list_new();
        for (std::string_view s : kFilterLabels) l = list_append(l, make_string(s));
        return l;
    }();
    return labels;
}

// The index rows the kind filter and the lower-case query keep, in index order.
std::vector<size_t> kept_rows(std::span<const Value> rel, std::span<const Value> ext, std::string_view kind,
                              std::string_view query) {
    // The result holds positions in rel, which also serve for the path and extension lists. The
    // query has to arrive in lower case, because only the row's text is lowered here.
    std::vector<size_t> out;
    for (size_t i = 0; i < rel.size(); i++) {
        // A row with no matching extension entry passes only while no kind is chosen.
        if (!kind.empty() && (i >= ext.size() || assets_kind(rt::display(ext[i])) != kind)) continue;
        if (!query.empty() && uni_to_lower(rt::display(rel[i])).find(query) == std::string::npos) continue;
        out.push_back(i);
    }
    return out;
}

void asset_row(double x, double w, double ry, const std::string& path, const std::string& rel,
               const std::string& ext) {
    bool selected = get_text(keys::asset_sel) == path;
    bool hovered = rt::u_hot(x, ry, w - 12, kRowH);
    if (selected) rt::g_rect(x, ry, w - 1, kRowH, kSelFill);
    else if (hovered) rt::g_rect(x, ry, w - 1, kRowH, kHoverFill);
    rt::icon_draw(rt::ext_icon(ext), x + 16, ry + 10, 12, rt::ext_col(ext));
    std::string folder = rt::p_dir(rel), name = rt::p_base(rel);
    double nx = x + 30, room = w - 44;
    if (!folder.empty()) {
        folder += '/';
        double fw = rt::g_text_w(10, folder);
        // The folder is drawn only if it takes less than half of w - 60. With w = 260 the limit is
        // 100: a folder 90 wide is shown, the name starts at x + 120 and has 216 - 90 = 126 left.
        // A wider folder is left out and the name gets the full 216.
        if (fw < (w - 60) / 2) {
            rt::g_text(x + 30, ry + 5, 10, kFolderText, folder);
            nx += fw;
            room -= fw;
        }
    }
    rt::g_text_fit(nx, ry + 4, room, 11, selected ? kSelText : theme::text, name);
    if (!hovered) return;
    rt::u_tip(rt::text(rel));
    // A press selects the row and also records a possible drag with its starting point. drag_live
    // is reset to 0 so that a press alone does not count as a drag under way.
    if (rt::u_pressed()) {
        put_text(keys::asset_sel, path);
        put_text(keys::drag_path, path);
        rt::put(keys::drag_x, rt::u_mx());
        rt::put(keys::drag_y, rt::u_my());
        rt::put(keys::drag_live, 0);
        if (rt::u_double()) asset_activate(path);
    } else if (rt::u_rpressed()) {
        put_text(keys::asset_sel, path);
        ctx_open("asset", path, rt::u_mx(), rt::u_my());
    }
}

}  // namespace

void assets_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kPanelColour);
    rt::g_rect(x + w - 1, y, 1, h, theme::ui_separator);
    rt::g_rect(x, y, w, 1, theme::ui_separator);
    rt::ds_word(x + 10, y + 8, 10, "ASSETS", rt::ds_col("lit"), true);

    if (rt::u_hot(x + w - 54, y + 5, 22, 20)) rt::u_tip(rt::text("Rescan the project folder"));
    if (rt::u_icon_button("as_refresh", x + w - 54, y + 5, 22, 20, "refresh", 11, kButtonIcon, false))
        assets_mark_stale();
    if (rt::u_hot(x + w - 30, y + 5, 22, 20)) rt::u_tip(rt::text("Import a file into assets/ (Ctrl+I)"));
    if (rt::u_icon_button("as_import", x + w - 30, y + 5, 22, 20, "plus", 11, kButtonIcon, false))
        do_action("asset.import");

    // as_stale reads as 1 while unset, so the first frame scans. The refresh button is handled
    // above this line, so its click rescans in the same frame.
    if (rt::get(keys::as_stale, 1) > 0.5 || rt::u_now() - rt::get(keys::as_scan_t) > kRescanSeconds) assets_scan();
    // Read again after the possible scan, which moves as_scan_t forward, so the wake-up counts
    // from the newest scan.
    rt::u_wake_at(rt::get(keys::as_scan_t) + kRescanSeconds);  // files may come and go meanwhile

    double fi = rt::get(keys::as_fi);
    // A negative pick means no choice this frame. A new filter changes the list's length, so the
    // scroll goes back to the top.
    double pick = rt::ds_selector("as_filter", x + 8, y + 30, 10, filter_labels(), fi, rt::ds_col("lit"), "Show");
    if (pick >= 0) {
        fi = pick;
        rt::put(keys::as_fi, fi);
        rt::put(keys::as_scroll, 0.0);
    }

    Value q = rt::u_textfield("as_q", x + 8, y + 46, w - 18, 22, rt::get_value(keys::as_q, rt::empty_text()));
    rt::put(keys::as_q, q);
    std::string query = uni_to_lower(rt::display(q));
    if (query.empty() && get_text(keys::focus) != "as_q")
        rt::g_text(x + 16, y + 51, 11, theme::muted_text, "search assets");

    // The stored index may be out of range, and anything outside 0 to 6 falls back to "ALL"
    // instead of reading past kFilterKinds.
    int f = fi >= 0 && fi < 7 ? int(fi) : 0;
    Value paths = rt::get_value(keys::as_path, Value::none()), rels = rt::get_value(keys::as_rel, Value::none()),
          exts = rt::get_value(keys::as_ext, Value::none());
    // The spans view the items of the three Values above, which therefore have to stay alive until
    // the rows are drawn.
    std::span<const Value> path_v = list_items(paths), rel_v = list_items(rels), ext_v = list_items(exts);
    std::vector<size_t> kept = kept_rows(rel_v, ext_v, kFilterKinds[f], query);

    double ly = y + 74, lh = h - 78;
    // The 8 extra units are the 4 above the first row and 4 below the last, so 50 rows make a
    // content height of 1008.
    double scroll = rt::u_scroll_y("as_sb", x, ly, w - 1, lh, kRowH * double(kept.size()) + 8, rt::get(keys::as_scroll));
    rt::put(keys::as_scroll, scroll);
    rt::u_clip(x, ly, w - 1, lh);
    for (size_t j = 0; j < kept.size(); j++) {
        double ry = ly + 4 + kRowH * double(j) - scroll;
        // Only rows touching the visible area are drawn. With scroll = 100, row 3 ends at ly - 16
        // and is skipped, while row 4 ends at ly + 4 and is drawn. Rows run downwards, so the
        // first one below the area ends the loop.
        if (ry + kRowH < ly) continue;
        if (ry > ly + lh) break;
        size_t i = kept[j];
        asset_row(x, w, ry, i < path_v.size() ? rt::display(path_v[i]) : "", rt::display(rel_v[i]),
                  i < ext_v.size() ? rt::display(ext_v[i]) : "");
    }
    // With no project open the scan walks the "projects" folder under app_root, so the first text
    // shows only when nothing there passes the filter either.
    if (kept.empty())
        rt::g_text_wrap(x + 12, ly + 8, w - 24, 11, theme::muted_text,
                        get_text(keys::proj_root).empty()
                            ? "Open a project to browse its files."
                            : "No files match. Import with the + button, or drop files into assets/.");
    rt::u_unclip();
}

}  // namespace editor
