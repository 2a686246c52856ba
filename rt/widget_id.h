#pragma once
// A widget id: any value, in practice a short text. Text ids given as C++ strings are
// compared with the active id without building a value each frame.
#include <string>
#include <string_view>

#include "rt/value.h"

namespace rt {

class WidgetId {
public:
    WidgetId(const char* text) : text_(text), is_text_(true) {}
    WidgetId(std::string_view text) : text_(text), is_text_(true) {}
    WidgetId(const std::string& text) : text_(text), is_text_(true) {}
    WidgetId(const Value& v) : value_(&v), is_text_(false) {}

    // The language's equality with a stored id.
    bool equals(const Value& stored) const;
    // The id as a value to store.
    Value value() const;

private:
    std::string_view text_;
    const Value* value_ = nullptr;
    bool is_text_;
};

}  // namespace rt
