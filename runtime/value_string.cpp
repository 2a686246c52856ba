// Strings: immutable byte runs behind TAG_STRING. Whether the bytes are valid UTF-8
// is decided once when the string is made and kept in the header, so reading a
// string as text costs nothing afterwards.
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "runtime/keyed_table.h"
#include "runtime/number_text.h"
#include "runtime/run_context.h"
#include "runtime/unicode.h"
#include "runtime/value.h"
#include "runtime/value_object.h"

using namespace base;

namespace runtime {

namespace {

const uint8_t* string_obj(const Value& v) {
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(v.payload()));
}

// Keys and labels are a few bytes: a byte loop beats a call into the library.
inline void copy_bytes(uint8_t* to, std::string_view from) {
    if (from.size() > 16) {
        memcpy(to, from.data(), from.size());
        return;
    }
    for (size_t i = 0; i < from.size(); i++) to[i] = static_cast<uint8_t>(from[i]);
}

// A string object of `count` bytes; the caller fills the bytes after the length.
// nullptr, leaving out none, when the memory is refused (see value_alloc).
uint8_t* string_new(uint64_t count, bool valid_utf8, Value& out) {
    if (count > UINT32_MAX) {
        value_refused();
        return nullptr;
    }
    auto* obj = static_cast<uint8_t*>(object_new(4 + count, valid_utf8 ? kStringValidUtf8 : 0));
    if (!obj) return nullptr;
    for (int i = 0; i < 4; i++) obj[i] = static_cast<uint8_t>(count >> (8 * i));
    out = Value::adopt(value_word(TAG_STRING, reinterpret_cast<uintptr_t>(obj)));
    return obj;
}

// A text and a number's text joined, the text first or last; valid UTF-8 as both are.
Value text_with_number(bool text_first, std::string_view text, std::string_view digits) {
    Value v;
    uint8_t* obj = string_new(uint64_t{text.size()} + digits.size(), true, v);
    if (!obj) return v;
    copy_bytes(obj + 4, text_first ? text : digits);
    copy_bytes(obj + 4 + (text_first ? text.size() : digits.size()), text_first ? digits : text);
    return v;
}

Value join_number(bool text_first, const Value& text, const Value& number) {
    double x = number.as_number();
    char whole[kWholeTextMax];
    if (size_t n = whole_number_text(whole, x))
        return text_with_number(text_first, string_bytes(text), std::string_view(whole, n));
    std::string digits;
    number_to_text(digits, x);
    return text_with_number(text_first, string_bytes(text), digits);
}

}  // namespace

char* string_alloc(uint64_t count, bool valid_utf8, Value& out) {
    uint8_t* obj = string_new(count, valid_utf8, out);
    return obj ? reinterpret_cast<char*>(obj + 4) : nullptr;
}

Value make_string(const char* bytes, uint64_t count) {
    Value v;
    std::string_view text(bytes, count);
    uint8_t* obj = string_new(count, utf8_valid(text), v);
    if (obj && count) memcpy(obj + 4, bytes, count);
    return v;
}

Value string_concat(const Value& a, const Value& b) {
    if (a.is_string() && b.is_string()) {
        std::string_view x = string_bytes(a), y = string_bytes(b);
        // Valid + valid is valid; anything else is checked afresh (an invalid tail can
        // complete an invalid head).
        bool valid = object_flags(string_obj(a)) & object_flags(string_obj(b)) & kStringValidUtf8;
        Value v;
        uint8_t* obj = string_new(uint64_t{x.size()} + y.size(), valid, v);
        if (!obj) return v;
        if (!x.empty()) memcpy(obj + 4, x.data(), x.size());
        if (!y.empty()) memcpy(obj + 4 + x.size(), y.data(), y.size());
        if (!valid && utf8_valid(string_bytes(v))) object_flags(obj) |= kStringValidUtf8;
        return v;
    }
    // Text and a number (building keys and labels): the number's text goes straight
    // into the new string, which is valid UTF-8 as both parts are.
    const Value& text_side = a.is_string() ? a : b;
    const Value& number_side = a.is_string() ? b : a;
    if (text_side.is_string() && number_side.is_number() &&
        (text_side.payload() == 0 || (object_flags(string_obj(text_side)) & kStringValidUtf8))) {
        bool text_first = a.is_string();
        RunContext& run = run_context();
        if (run.depth == 0) return join_number(text_first, text_side, number_side);
        if (!run.joins) run.joins.reset(new (std::nothrow) JoinMemo[kJoinSlots]);
        if (!run.joins) return join_number(text_first, text_side, number_side);
        uint64_t number = number_side.bits();
        JoinMemo& m = run.joins[key_mix(text_side.bits() ^ key_mix(number + text_first)) % kJoinSlots];
        if (m.text.bits() == text_side.bits() && m.number == number && m.text_first == text_first &&
            m.joined.is_string())
            return m.joined;
        Value joined = join_number(text_first, text_side, number_side);
        if (joined.is_string()) m = JoinMemo{text_side, number, text_first, joined};
        return joined;
    }
    std::string text;
    value_to_text(text, a);
    value_to_text(text, b);
    return make_string(text);
}

uint64_t char_count(std::string_view text) { return utf8_length(text); }

}  // namespace runtime
