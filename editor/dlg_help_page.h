#pragma once
// The text page that Help, Shortcuts and the Scripting Reference share: fixed lines in
// a clipped area that the wheel or the bar scrolls, "#" lines drawn as letter-tile
// headings, and a Close button. The offset lives under the page's own key, so each
// page reopens where it was left.
#include <span>
#include <string_view>

namespace editor {

struct TextPage {
    std::string_view title;
    double width, height;
    std::span<const std::string_view> lines;
    double line_h;
    std::string_view scroll_key, bar_id;
    double area_w, area_h;     // the scroll area at (wx + 8, wy + 4)
    std::string_view category;  // the headings' colour
    std::string_view close_id;
    double close_y;  // the Close button's offset below wy
    // Draws a line that is not a heading at (x, y).
    void (*line)(double x, double y, std::string_view text);
};

// The lines' height plus 20 px of margin.
double text_page_content_h(const TextPage& page);
// The offset at the bottom of the page.
double text_page_max_scroll(const TextPage& page);
// One frame of the page, window included.
void text_page(const TextPage& page);

}  // namespace editor
