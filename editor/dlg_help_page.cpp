/*
 * Draws one frame of a scrollable text page and keeps its only state, the scroll offset, in the
 * store under the page's key. The scroll bar runs first and returns the offset that places the
 * rows of the same frame. The rows are drawn under a clip, which has to be lifted before the Close
 * button because that button lies below the area.
 */
#include "editor/dlg_help_page.h"

#include <algorithm>

#include "editor/editor_keys.h"
#include "editor/menus.h"
#include "editor/modal.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/store.h"

namespace editor {

double text_page_content_h(const TextPage& page) {
    return static_cast<double>(page.lines.size()) * page.line_h + 20;
}

// Content shorter than the area gives 0, never a negative offset.
double text_page_max_scroll(const TextPage& page) {
    return std::max(0.0, text_page_content_h(page) - page.area_h);
}

void text_page(const TextPage& page) {
    win_begin(page.title, page.width, page.height);
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);
    double offset = rt::u_scroll_y(page.bar_id, wx + 8, wy + 4, page.area_w, page.area_h,
                                   text_page_content_h(page), rt::get(page.scroll_key, 0));
    rt::put(page.scroll_key, offset);
    // The text stops short of the bar's track, which is already drawn.
    rt::u_clip(wx + 8, wy + 4, page.area_w - 8, page.area_h);
    double heading = rt::ds_col(page.category);
    double y = wy + 8 - offset;
    for (std::string_view text : page.lines) {
        if (text.starts_with('#'))
            rt::ds_word(wx + 16, y, 10, text.substr(1), heading, true);
        else
            page.line(wx + 16, y, text);
        // The step is the same for headings and rows, which text_page_content_h relies on.
        y += page.line_h;
    }
    rt::u_unclip();
    if (rt::u_button(page.close_id, wx + 16, wy + page.close_y, 100, 26, "Close", 0)) modal_close();
}

}  // namespace editor
