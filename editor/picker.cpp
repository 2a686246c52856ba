// The built-in file picker. It keeps no cache: the shown folder is listed again every
// frame, so what changes on disk shows at once. Only rows inside the box are drawn.
#include "editor/picker.h"

#include <cmath>
#include <vector>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "rt/widget_edit.h"
#include "runtime/builtins_window.h"
#include "runtime/paths.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

constexpr double kAccent = rt::theme::accent, kSelRow = rt::theme::picker_selected, kHotRow = rt::theme::field_hover, kFolder = rt::theme::folder;
// Row height and list box in pixels, the box relative to the content origin wx, wy. 12 + 736
// leaves a 12 px margin in the 760 px window.
constexpr double kRowH = 22, kListX = 12, kListY = 40, kListW = 736, kListH = 400;

struct Entry {
    std::string name;
    bool folder;
    double size;
};

// Entries of the folder that the mode and the filter let through, in listed order.
std::vector<Entry> pick_rows(std::string_view dir, std::string_view mode) {
    std::vector<Entry> rows;
    for (const ListingEntry& e : fs_list(dir)) {
        bool folder = e.is_folder;
        // Folders pass in every mode so that the user can walk through them; files are dropped in
        // folder mode and otherwise have to match the filter.
        if (folder || (mode != "folder" && pick_ext_ok(e.name)))
            rows.push_back({e.name, folder, static_cast<double>(e.size)});
    }
    return rows;
}

// Carries out the confirm button or Enter. Save joins the typed name to the shown folder, folder
// mode takes the selected folder or else the shown one, and open mode enters a selected folder or
// finishes with a selected file. A blank name or a missing selection leaves the picker open.
void accept(std::string_view mode, const std::string& dir) {
    std::string exts = get_text(keys::pick_exts);
    std::string sel = get_text(keys::pick_sel);
    if (mode == "save") {
        std::string name(uni_trim(get_text(keys::pick_name)));
        if (name.empty()) return;
        if (!exts.empty() && !pick_ext_ok(name)) {
            std::string_view first = std::string_view(exts).substr(0, exts.find(','));
            // Appends the first extension of the filter: with "vscene,json" the name "level"
            // becomes "level.vscene", and "level.txt" becomes "level.txt.vscene". A name ending in
            // either listed extension stays as typed.
            name.append(".").append(uni_trim(first));
        }
        pick_finish(rt::p_join(dir, name));
    } else if (mode == "folder") {
        pick_finish(!sel.empty() && is_dir(sel) ? sel : dir);
    } else if (!sel.empty()) {
        if (is_dir(sel))
            pick_go(sel);
        else
            pick_finish(sel);
    }
}

// Places the buttons from left to right with a running x. The Project button appears just while a
// project root is set, and the ones after it move left when it is absent.
void toolbar(double wx, double wy, const std::string& dir) {
    double x = wx + 12, y = wy + 6;
    if (rt::u_button("pk_home", x, y, 60, 24, "Home", 0)) pick_go(fs_home());
    x = wx + 76;
    std::string root = get_text(keys::proj_root);
    if (!root.empty()) {
        if (rt::u_button("pk_proj", x, y, 70, 24, "Project", 0)) pick_go(root);
        x += 74;
    }
    if (rt::u_button("pk_cwd", x, y, 70, 24, "VeskDev", 0)) pick_go(get_text(keys::app_root, cwd()));
    x += 74;
    if (rt::u_button("pk_up", x, y, 40, 24, "Up", 0)) {
        std::string up = fs_parent(path_text(dir));
        // At the top of the file system there is no other parent to go to, so an empty or
        // unchanged path is ignored.
        if (!up.empty() && up != dir) pick_go(up);
    }
    x += 48;
    // The path field takes the width that is left: with the Project button shown x is wx + 272, so
    // 760 - 272 - 12 gives 476.
    double w = wx + 760 - x - 12;
    rt::g_rrect(x, y, w, 24, 3, rt::theme::field);
    rt::g_text_fit(x + 8, wy + 12, w - 16, 12, rt::theme::text, dir);
}

}  // namespace

// Stores the request in the pick_ keys, then either asks the platform's dialog or opens the
// built-in one. The platform's dialog answers within this call and the action runs at once; the
// built-in one answers in a later frame through pick_finish. Both leave the chosen path in
// pick_path before the action runs.
void picker_open(std::string_view mode, std::string_view title, std::string_view exts, std::string_view action,
                 std::string_view start, std::string_view name) {
    put_text(keys::pick_mode, mode);
    put_text(keys::pick_title, title);
    put_text(keys::pick_exts, exts);
    put_text(keys::pick_act, action);
    put_text(keys::pick_name, name);
    put_text(keys::pick_sel, "");
    rt::put(keys::pick_scroll, 0.0);
    std::string dir(start);
    // Falls back from the requested folder to the project root, and from there to the working
    // directory.
    if (dir.empty() || !is_dir(dir)) dir = proj_root();
    if (dir.empty() || !is_dir(dir)) dir = cwd();
    put_text(keys::pick_dir, rt::p_norm(dir));
    if (get_flag(keys::native_dialogs, 0) && rt::truth(rt::plat_has_dialogs())) {
        Value got = mode == "open"   ? rt::plat_dlg_open(title, exts, dir)
                    : mode == "save" ? rt::plat_dlg_save(title, name, exts, dir)
                                     : rt::plat_dlg_folder(title, dir);
        std::string path = rt::display(got);
        // An empty result means nothing was chosen, and the action does not run.
        if (!path.empty()) {
            put_text(keys::pick_path, rt::p_norm(path));
            do_action(action);
        }
        return;
    }
    modal_open("picker");
    if (mode == "save") {
        // Has to follow modal_open, which clears the focus.
        put_text(keys::focus, "pick_namef");
        rt::edit_take("pick_namef", name);
    }
}

// Matches the extension of the last path segment against the comma-separated filter, where an
// empty filter accepts every name. The name's extension is lowered but the filter's pieces are
// not, so they must be written in lower case: "png, jpg" accepts "A.JPG", while "JPG" in the
// filter would match nothing.
bool pick_ext_ok(std::string_view name) {
    std::string list = get_text(keys::pick_exts);
    if (list.empty()) return true;
    std::string path = rt::p_norm(name);
    std::string file;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty segments are skipped, so "art//b.png/" still yields "b.png".
        if (slash > start) file = path.substr(start, slash - start);
        start = slash + 1;
    }
    size_t dot = file.rfind('.');
    // Just the part after the last dot counts, so "a.tar.gz" gives "gz". A name without a dot
    // gives "", which matches no ordinary piece.
    std::string ext = dot == std::string::npos ? "" : uni_to_lower(std::string_view(file).substr(dot + 1));
    for (size_t start = 0;;) {
        size_t comma = list.find(',', start);
        std::string_view piece = std::string_view(list).substr(start, comma == std::string::npos ? comma : comma - start);
        if (uni_trim(piece) == ext) return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

// Selection and scroll position belong to the folder being left, so both are reset.
void pick_go(std::string_view dir) {
    put_text(keys::pick_dir, rt::p_norm(dir));
    put_text(keys::pick_sel, "");
    rt::put(keys::pick_scroll, 0.0);
}

// The order matters: the dialog closes first, so that an action which opens another dialog does
// not have it closed again, and pick_path is set before the action that reads it.
void pick_finish(std::string_view path) {
    std::string act = get_text(keys::pick_act);
    modal_close();
    put_text(keys::pick_path, rt::p_norm(path));
    do_action(act);
}

// The limits themselves stay in the smaller unit: 1024 bytes is shown in B and 1048576 in KB.
// Kilobytes are rounded down, so 1536 counts as 1.
std::string pick_size_text(double bytes) {
    if (bytes > 1048576) return rt::display(rt::fmt1(bytes / 1048576)) + " MB";
    if (bytes > 1024) return rt::display(rt::num(std::floor(bytes / 1024))) + " KB";
    return rt::display(rt::num(bytes)) + " B";
}

// Draws the picker and handles its input in one pass, inside the content area win_begin published.
// Mode, folder and rows are read at the start, so a folder change made during the pass shows in
// the next frame.
void picker_dialog() {
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);
    std::string mode = get_text(keys::pick_mode, "open");
    std::string dir = get_text(keys::pick_dir, ".");
    std::string exts = get_text(keys::pick_exts);
    toolbar(wx, wy, dir);

    rt::g_rect(wx + kListX, wy + kListY, kListW, kListH, rt::theme::edit_field);
    rt::g_frame(wx + kListX, wy + kListY, kListW, kListH, rt::theme::border);
    std::vector<Entry> rows = pick_rows(dir, mode);
    // The extra 8 px are the 4 px gaps above the first and below the last row: 30 rows need 668 px
    // in the 400 px box.
    double scroll = rt::u_scroll_y("pk_sb", wx + kListX, wy + kListY, kListW, kListH,
                                   static_cast<double>(rows.size()) * kRowH + 8, rt::get(keys::pick_scroll));
    rt::put(keys::pick_scroll, scroll);
    // One pixel inside the box on each side, so that scrolled rows do not paint over its frame.
    rt::u_clip(wx + 13, wy + 41, 734, 398);
    for (size_t r = 0; r < rows.size(); r++) {
        double y = wy + 44 + kRowH * static_cast<double>(r) - scroll;
        // Skips rows wholly outside the box and leaves partly visible ones to the clip. At scroll
        // 100 row 0 ends at wy - 34 and is skipped, while row 4 ends at wy + 54 and is drawn.
        if (y + kRowH < wy + kListY || y > wy + kListY + kListH) continue;
        const Entry& e = rows[r];
        std::string full = rt::p_join(dir, e.name);
        bool selected = get_text(keys::pick_sel) == full;
        bool hot = rt::u_hot(wx + 14, y, 720, kRowH);
        if (selected) rt::g_rect(wx + 14, y, 720, kRowH, kSelRow);
        else if (hot) rt::g_rect(wx + 14, y, 720, kRowH, kHotRow);
        std::string ext = rt::p_ext(e.name);
        if (e.folder) rt::icon_draw("folder", wx + 28, y + 11, 13, kFolder);
        else rt::icon_draw(rt::ext_icon(ext), wx + 28, y + 11, 13, rt::ext_col(ext));
        rt::g_text_fit(wx + 44, y + 5, 590, 12, selected ? rt::theme::list_current_text : rt::theme::text, e.name);
        if (!e.folder) rt::g_text_r(wx + 730, y + 6, 11, rt::theme::muted_text, pick_size_text(e.size));
        if (hot && rt::u_pressed()) {
            put_text(keys::pick_sel, full);
            if (!e.folder && mode == "save") {
                put_text(keys::pick_name, e.name);
                // A name field that has the focus is handed the new name as well, so its running
                // edit matches pick_name.
                if (get_text(keys::focus) == "pick_namef") rt::edit_take("pick_namef", e.name);
            }
            // A double click enters a folder in every mode but finishes with a file just in open
            // mode; saving over an existing file takes the Save button or Enter.
            if (rt::u_double()) {
                if (e.folder) pick_go(full);
                else if (mode == "open") pick_finish(full);
            }
        }
    }
    if (rows.empty()) rt::g_text(wx + 24, wy + 50, 12, rt::theme::muted_text, "(empty)");
    rt::u_unclip();

    if (mode == "save") {
        rt::g_text(wx + 12, wy + 454, 12, rt::theme::text, "Name");
        put_text(keys::pick_name, rt::u_textfield("pick_namef", wx + 56, wy + 448, 692, 26, get_text(keys::pick_name)));
    } else {
        std::string sel = get_text(keys::pick_sel);
        std::string line = !sel.empty() ? sel : "Filter: " + (exts.empty() ? std::string("all files") : exts);
        rt::g_text_fit(wx + 12, wy + 454, 736, 12, rt::theme::muted_text, line);
    }
    std::string_view label = mode == "save" ? "Save" : mode == "folder" ? "Choose Folder" : "Open";
    bool ok = rt::u_button("pk_ok", wx + 528, wy + 484, 110, 28, label, kAccent);
    bool cancel = rt::u_button("pk_cancel", wx + 644, wy + 484, 104, 28, "Cancel", 0);
    // A picker already closed in this frame (a double click, the close box) accepts
    // nothing more, so its command never runs twice.
    if (get_text(keys::modal) != "picker") return;
    // Enter accepts just while some field has the focus, which picker_open arranges for save mode.
    if (ok || (rt::input_source().key_pressed("enter") && !get_text(keys::focus).empty())) accept(mode, dir);
    else if (cancel) modal_close();
}

}  // namespace editor
