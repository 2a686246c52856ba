#include "rt/widget_id.h"

namespace rt {

bool WidgetId::equals(const Value& stored) const {
    if (!is_text_) return value_equal(*value_, stored);
    return stored.is_string() && string_text(stored) == text_;
}

Value WidgetId::value() const { return is_text_ ? make_string(text_) : *value_; }

}  // namespace rt
