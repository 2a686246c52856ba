/*
 * Runs a dialog for opening a file, saving one or choosing a folder, with everything it remembers
 * held in a DialogState. dialog_open_state sizes the box and lists the first folder, then the
 * caller alternates dialog_step, which applies one round of input, with dialog_draw. A step
 * returns nothing while the dialog stays open, an empty string on Escape and a path on a choice.
 * The scroll position follows the selection only in dialog_draw, so a click is matched against the
 * rows as last painted.
 */
#include "desktop/file_dialog.h"

#include <algorithm>

#include "base/text.h"

#include "kernel/font8x8.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/unicode.h"

using namespace base;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace desktop {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHint = 0x8A82A0;
constexpr uint32_t kSelection = 0x3A2F5C;
// Row count, click position and drawing all use this height, so they stay in step when it changes.
constexpr int64_t kRowH = 18;
constexpr uint64_t kDoubleClickMs = 450;

// Takes a size but passes corners on. The sums are made in 64 bits and then limited to 32, so a
// far-off coordinate stops at the limit instead of wrapping round.
void rect(Surface& surface, const Pen& pen, int64_t x, int64_t y, int64_t w, int64_t h,
          uint32_t colour) {
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    Rgb rgb{(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
    fill_rect_alpha(surface, pen, clamp32(x), clamp32(y), clamp32(x + w), clamp32(y + h), rgb, 1.0f);
}

// Characters of a text: code points of valid UTF-8, bytes otherwise.
std::vector<std::string_view> characters(std::string_view text) {
    // The pieces are views into text and must not outlive it. Validity is decided once for the
    // whole text, so a single bad byte makes every byte count as a character.
    std::vector<std::string_view> out;
    bool valid = utf8_valid(text);
    for (size_t i = 0; i < text.size();) {
        size_t n = valid ? utf8_decode(text, i).length : 1;
        // Guarantees progress: a length of zero would loop forever.
        if (n == 0) n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Must follow every change of s.folder, since the selection and scroll position are indexes into
// the old listing.
void list_again(DialogState& s) {
    s.entries = dialog_list_folder(s.folder, s.mode, s.filters);
    s.selected = 0;
    s.first = 0;
}

// Gives 0 for an empty list so that clamping has valid bounds; callers still have to test for an
// empty list before indexing.
int64_t last_index(const DialogState& s) { return s.entries.empty() ? 0 : static_cast<int64_t>(s.entries.size()) - 1; }

// The string must not be empty, which dialog_step checks first. Removes a whole character, so a
// two-byte letter does not leave half of itself behind.
void drop_last_character(std::string& s) {
    auto chars = characters(s);
    s.resize(s.size() - chars.back().size());
}

// Typing "a/b" and a line feed appends "ab" and sets activate: separators and control characters
// are dropped, but the line feed still counts as Enter. Bytes that do not decode are stepped over
// one at a time and never reach the name.
void append_typed(DialogState& s, std::string_view typed, bool& activate) {
    for (size_t i = 0; i < typed.size();) {
        Utf8Char ch = utf8_decode(typed, i);
        size_t n = ch.length ? ch.length : 1;
        uint32_t cp = ch.length ? ch.cp : static_cast<uint8_t>(typed[i]);
        if (cp == '\n') activate = true;
        bool dropped = cp == '\r' || cp < 32 || (cp >= 127 && cp <= 159) || cp == '/' || cp == '\\';
        if (!dropped && ch.length) s.name.append(typed.substr(i, n));
        i += n;
    }
}

// A blank name sets the status and returns nothing, which keeps the dialog open.
std::optional<std::string> save(DialogState& s) {
    std::string_view name = s.name;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    if (name.empty()) {
        s.status = "Type a name first";
        return std::nullopt;
    }
    std::string chosen(name);
    // Only the name is lowered for the comparison, so the extension must be given in lower case.
    // With "json", "song" becomes "song.json" and "Song.JSON" stays as typed.
    if (s.default_ext && !ascii_lower(chosen).ends_with("." + *s.default_ext)) chosen += "." + *s.default_ext;
    return path_child(s.folder, chosen);
}

// A highlighted folder is entered in every mode, saving included; the typed name is used when the
// highlight is on a file or the list is empty.
std::optional<std::string> activate(DialogState& s) {
    if (s.entries.empty()) {
        if (s.mode == kDialogSave) return save(s);
        return std::nullopt;
    }
    const DialogEntry& e = s.entries[static_cast<size_t>(s.selected)];
    if (e.is_folder) {
        s.folder = path_child(s.folder, e.name);
        list_again(s);
        return std::nullopt;
    }
    if (s.mode == kDialogOpen) return path_child(s.folder, e.name);
    if (s.mode == kDialogSave) return save(s);
    return std::nullopt;
}

}  // namespace

// Ten characters allowed for a text of fourteen leaves seven plus the dots, taken from the end
// when keep_end is set. Below three the result is still the three dots, so it can be longer than
// n.
std::string elide_name(std::string_view text, size_t n, bool keep_end) {
    auto chars = characters(text);
    if (chars.size() <= n) return std::string(text);
    size_t keep = n > 3 ? n - 3 : 0;
    std::string out;
    if (keep_end) {
        out = "...";
        for (size_t i = chars.size() - keep; i < chars.size(); i++) out.append(chars[i]);
    } else {
        for (size_t i = 0; i < keep; i++) out.append(chars[i]);
        out += "...";
    }
    return out;
}

void canvas_text8(Surface& surface, int64_t x, int64_t y, uint32_t colour, std::string_view text) {
    for (size_t k = 0; k < text.size(); k++) {
        const uint8_t* rows = font8x8_glyph(static_cast<uint8_t>(text[k]));
        int64_t gx = x + 8 * static_cast<int64_t>(k);
        // Later glyphs lie further right, so drawing can stop here. Glyphs beyond the left edge
        // are cut pixel by pixel below, as their right part may still show.
        if (gx >= static_cast<int64_t>(surface.width)) break;
        for (int64_t r = 0; r < 8; r++) {
            int64_t py = y + r;
            if (py < 0 || py >= static_cast<int64_t>(surface.height)) continue;
            for (int64_t j = 0; j < 8; j++) {
                int64_t px = gx + j;
                // Bit 0 of a glyph row is its leftmost pixel.
                if ((rows[r] >> j & 1) && px >= 0 && px < static_cast<int64_t>(surface.width))
                    pixel_at(surface, px, py) = colour;
            }
        }
    }
}

// Folders pass in every mode so that the user can walk through them. Names are lowered but filters
// are not: "take.WAV" passes the filter "wav", while a file named just "wav" has no dot and does
// not.
std::vector<DialogEntry> dialog_list_folder(std::string_view folder, int mode, std::span<const std::string> filters) {
    std::vector<DialogEntry> out;
    for (const ListingEntry& e : list_dir(folder)) {
        bool keep = e.is_folder;
        if (!e.is_folder && mode != kDialogFolder) {
            if (filters.empty()) {
                keep = true;
            } else {
                std::string lower = ascii_lower(e.name);
                for (const std::string& f : filters) keep = keep || lower.ends_with("." + f);
            }
        }
        if (keep) out.push_back({e.name, e.is_folder != 0});
    }
    return out;
}

DialogState dialog_open_state(int mode, std::string_view title, std::span<const std::string> filters,
                              std::string_view start_folder, std::string_view default_name, uint64_t canvas_w,
                              uint64_t canvas_h) {
    DialogState s;
    s.mode = mode;
    s.title = title;
    s.filters.assign(filters.begin(), filters.end());
    // With several filters there is no single extension to add, so the saved name is then kept as
    // typed.
    if (filters.size() == 1) s.default_ext = filters[0];
    s.name = default_name;
    int64_t w = static_cast<int64_t>(std::min<uint64_t>(canvas_w, INT32_MAX));
    int64_t h = static_cast<int64_t>(std::min<uint64_t>(canvas_h, INT32_MAX));
    // On a 1280 by 800 canvas the box is 720 by 520 at x = 280, with (520 - 114) / 18 = 22 rows
    // and 86 characters across. On a canvas 200 wide the minimum of 240 wins and x becomes -20,
    // which the drawing helpers clip.
    s.dw = std::min<int64_t>(std::max<int64_t>(w - 40, 240), 720);
    s.dh = std::min<int64_t>(std::max<int64_t>(h - 40, 200), 520);
    s.x = (w - s.dw) / 2;
    s.y = (h - s.dh) / 2;
    s.rows = (s.dh - 114) / kRowH;
    s.chars = (s.dw - 28) / 8;
    s.folder = !start_folder.empty() && fs_is_dir(resolve_path(start_folder)) ? resolve_path(start_folder) : fs_home();
    list_again(s);
    return s;
}

std::optional<std::string> dialog_step(DialogState& s, const DialogInput& in) {
    if (in.escape) return std::string();
    const int64_t start_selection = s.selected;
    // Stays valid for all the moves below, because the listing changes only later, at backspace or
    // activation.
    const int64_t last = last_index(s);
    const int64_t R = s.rows;
    auto move = [&](int64_t to) { s.selected = std::clamp<int64_t>(to, 0, last); };
    if (in.down) move(s.selected + 1);
    if (in.up) move(s.selected - 1);
    if (in.page_down) move(s.selected + R);
    if (in.page_up) move(s.selected < R ? 0 : s.selected - R);
    if (in.wheel < 0) move(s.selected + 3);
    if (in.wheel > 0) move(s.selected - 3);
    bool activate_now = in.enter;

    if (in.mouse) {
        // Only the change from up to down counts, so holding the button does not click again.
        bool press = in.left_down && !s.left_was_down;
        s.left_was_down = in.left_down;
        int64_t top = s.y + 60;
        if (press && in.mouse_x >= s.x && in.mouse_x < s.x + s.dw && in.mouse_y >= top && in.mouse_y < top + kRowH * R) {
            // A pointer 40 pixels below the list top is on row 2; with the list scrolled to 5 that
            // is entry 7.
            int64_t row = (in.mouse_y - top) / kRowH;
            int64_t index = s.first + row;
            if (index < static_cast<int64_t>(s.entries.size())) {
                s.selected = index;
                // The first click only records its row and time. The times are unsigned, so now_ms
                // must not run backwards.
                if (s.last_click_row == row && in.now_ms - s.last_click_ms < kDoubleClickMs) activate_now = true;
                s.last_click_row = row;
                s.last_click_ms = in.now_ms;
            }
        }
    }

    if (!in.typed.empty()) {
        if (s.mode == kDialogSave) {
            std::string before = s.name;
            append_typed(s, in.typed, activate_now);
            if (s.name != before) s.status.clear();
        } else {
            // Outside save mode, typing jumps to the first entry that starts with this round's
            // text; earlier keys are not remembered.
            std::string prefix = ascii_lower(in.typed);
            for (size_t i = 0; i < s.entries.size(); i++) {
                if (ascii_lower(s.entries[i].name).starts_with(prefix)) {
                    s.selected = static_cast<int64_t>(i);
                    break;
                }
            }
        }
    }

    // Moving the highlight onto a file offers its name for saving. Comparing with the selection at
    // the start leaves a typed name alone when the highlight has not moved, and a folder never
    // replaces it.
    if (s.mode == kDialogSave && s.selected != start_selection && !s.entries.empty() &&
        !s.entries[static_cast<size_t>(s.selected)].is_folder) {
        s.name = s.entries[static_cast<size_t>(s.selected)].name;
    }

    if (in.backspace) {
        if (s.mode == kDialogSave && !s.name.empty()) {
            drop_last_character(s.name);
            s.status.clear();
        } else {
            // Going up cuts the last part: "a/b" becomes "a", and "a" becomes the empty root path.
            std::string norm = split_path(s.folder);
            size_t cut = norm.rfind('/');
            s.folder = cut == std::string::npos ? std::string() : norm.substr(0, cut);
            list_again(s);
        }
    }

    if (in.space && s.mode == kDialogFolder) return s.folder;
    if (activate_now) return activate(s);
    return std::nullopt;
}

void dialog_draw(DialogState& s, Surface& surface, const Pen& pen) {
    const int64_t x = s.x, y = s.y, dw = s.dw, dh = s.dh, bottom = y + dh;
    const size_t n = static_cast<size_t>(std::max<int64_t>(s.chars, 0));
    rect(surface, pen, x - 2, y - 2, dw + 4, dh + 4, 0x6C3AFF);
    rect(surface, pen, x, y, dw, dh, 0x1B1626);
    rect(surface, pen, x, y, dw, 26, 0x2A2140);
    canvas_text8(surface, x + 10, y + 9, kWhite, elide_name(s.title, n, false));
    canvas_text8(surface, x + 10, y + 38, 0xB8B0D0, elide_name("/" + s.folder, n, true));

    s.selected = std::clamp<int64_t>(s.selected, 0, last_index(s));
    if (s.selected < s.first) s.first = s.selected;
    // Scrolls just far enough to show the selection on the last row: with 22 rows, entry 25 gives
    // a first row of 4.
    if (s.selected >= s.first + s.rows) s.first = s.selected + 1 - s.rows;

    if (s.entries.empty()) {
        canvas_text8(surface, x + 14, y + 64, kHint, "(empty folder)");
    }
    for (int64_t i = s.first; i < static_cast<int64_t>(s.entries.size()) && i < s.first + s.rows; i++) {
        int64_t yi = y + 60 + kRowH * (i - s.first);
        const DialogEntry& e = s.entries[static_cast<size_t>(i)];
        if (i == s.selected) rect(surface, pen, x + 6, yi - 2, dw - 12, kRowH, kSelection);
        std::string label = e.is_folder ? e.name + "/" : e.name;
        canvas_text8(surface, x + 14, yi + 3, e.is_folder ? 0x8FD0FF : 0xE8E4F0, elide_name(label, n ? n - 1 : 0, false));
    }
    rect(surface, pen, x + 6, bottom - 48, dw - 12, 1, kSelection);

    if (s.mode == kDialogSave) {
        canvas_text8(surface, x + 10, bottom - 38, 0xB8B0D0, "Name:");
        rect(surface, pen, x + 58, bottom - 43, dw - 70, 18, 0x0F0C18);
        // The underscore marks the cursor. It is added before shortening, which keeps the end, so
        // a long name still shows where typing continues. The seven characters taken off make room
        // for the "Name:" label.
        canvas_text8(surface, x + 62, bottom - 38, kWhite, elide_name(s.name + "_", n > 7 ? n - 7 : 0, true));
        // The message takes the key-help line while it is set, so that it is seen.
        if (s.status.empty()) {
            canvas_text8(surface, x + 10, bottom - 18, kHint, "Enter: save   Backspace: edit / up   Esc: cancel");
        } else {
            canvas_text8(surface, x + 10, bottom - 18, 0xFF8080, elide_name(s.status, n, false));
        }
    } else {
        canvas_text8(surface, x + 10, bottom - 38, kHint,
                     s.mode == kDialogOpen ? "Enter: open   Backspace: up   Esc: cancel"
                                           : "Enter: into   Space: choose this folder   Esc: cancel");
        canvas_text8(surface, x + 10, bottom - 18, 0xFF8080, elide_name(s.status, n, false));
    }
}

}  // namespace desktop
