#include "rt/widget_edit.h"

#include "rt/core_keys.h"
#include "rt/input_source.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

struct EditBuffer {
    std::string text;
    Value owner;
    bool owned = false;
};

EditBuffer& buffer() {
    static EditBuffer b;
    return b;
}

bool holds(const EditBuffer& b, const WidgetId& id) { return b.owned && id.equals(b.owner); }

void drop(EditBuffer& b) {
    b.owned = false;
    b.owner = Value();
    b.text.clear();
}

}  // namespace

bool edit_held() { return buffer().owned; }

void edit_frame_start() {
    EditBuffer& b = buffer();
    if (b.owned && !eq(b.owner, get_value(keys::focus))) drop(b);
}

void edit_apply(std::string& text, std::string_view typed) {
    for (char ch : typed) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte == 8 || byte == 127) {
            // Back over one whole UTF-8 character.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
            if (!text.empty()) text.pop_back();
        } else if (byte >= 32) {
            text.push_back(ch);
        }
    }
}

void edit_take(const WidgetId& id, std::string_view seed) {
    EditBuffer& b = buffer();
    b.text.assign(seed);
    b.owner = id.value();
    b.owned = true;
    InputSource& in = input_source();
    in.text_set(seed);
    in.text_poll();  // typed before the field had focus: shortcut keys, not text
}

const std::string& edit_poll(const WidgetId& id, std::string_view seed) {
    EditBuffer& b = buffer();
    if (!holds(b, id)) {
        edit_take(id, seed);
        return b.text;
    }
    edit_apply(b.text, input_source().text_poll());
    return b.text;
}

void edit_release(const WidgetId& id) {
    EditBuffer& b = buffer();
    if (holds(b, id)) drop(b);
}

}  // namespace rt
