#pragma once
// Argument readers shared by the builtin families. A missing argument (index >= count)
// takes the default; a present one is coerced, never replaced by the default.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace runtime {

// Number argument: the default only when missing; otherwise number coercion.
inline double arg_number(const Value* args, uint64_t count, uint64_t i, double dflt) {
    if (i >= count) return dflt;
    return args[i].is_number() ? args[i].as_number() : value_to_f64(args[i]);
}
// Value argument: none when missing.
inline Value arg_value(const Value* args, uint64_t count, uint64_t i) {
    return i < count ? args[i] : Value::none();
}
// Count argument: NaN and negative give 0, the rest truncated toward zero (saturating).
uint64_t arg_count(const Value* args, uint64_t count, uint64_t i, uint64_t dflt);
// Port argument: truncated toward zero, limited to 0..65535.
uint16_t arg_port(const Value* args, uint64_t count, uint64_t i, uint16_t dflt);

// Text argument: the display text, "" when missing. A string argument is viewed in
// place; anything else is rendered into the reader's own buffer (short texts stay
// inside it without touching the heap). Valid while the arguments live.
class TextArg {
public:
    TextArg(const Value* args, uint64_t count, uint64_t i) {
        if (i < count && args[i].is_string()) view_ = string_text(args[i]);
        else if (i < count) render(args[i]);
    }
    TextArg(const TextArg&) = delete;
    TextArg& operator=(const TextArg&) = delete;
    std::string_view text() const { return view_; }
    operator std::string_view() const { return view_; }

private:
    void render(const Value& v);
    std::string buf_;
    std::string_view view_;
};

}  // namespace runtime
