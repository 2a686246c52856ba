#pragma once
// The toolkit's one edit buffer: the text being typed into the widget that has the
// keyboard focus, kept across frames so that nothing typed is lost. Taking it seeds it
// from the widget's text and throws away what was typed before; every frame after,
// the typed text is applied to it (printable characters append, Backspace removes the
// last character, line feeds are dropped: Enter arrives as a key).
#include <string>
#include <string_view>

#include "rt/widget_id.h"

namespace rt {

// Makes `id` the owner, seeded with `seed`; calls text_set and drains typed text.
void edit_take(const WidgetId& id, std::string_view seed);
// The buffer of `id` with this frame's typed text applied. A widget that does not hold
// the buffer takes it first with `seed`.
const std::string& edit_poll(const WidgetId& id, std::string_view seed);
// Whether a widget holds the buffer. Text typed while none does reaches no one: the
// next to take the buffer throws it away.
bool edit_held();
// Gives the buffer up when `id` holds it.
void edit_release(const WidgetId& id);
// Applies typed bytes to a text as the buffer does.
void edit_apply(std::string& text, std::string_view typed);
// At the start of a frame (u_begin): the buffer is given up once `focus` no longer
// names its owner, so that focus taken away and given back seeds it afresh.
void edit_frame_start();

}  // namespace rt
