#pragma once
// The Value word: every run-time value is one 64-bit word. Numbers are doubles stored
// in the word; none, false, true and function values are tagged words; strings and
// lists are tagged words whose low 48 bits address a heap object.
//
// `Value` is the C++ handle for such a word: it is exactly the word in memory
// (8 bytes, one member) and keeps the object it names alive by a reference count in
// the object's header. Copying adds a reference, destruction drops one; an object is
// returned to the heap when its last reference goes. Raw words (`uint64_t`) appear
// only at the machine-code boundary (runtime table) and inside list storage.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/byte_order.h"

namespace runtime {

// Tags: the top 16 bits of a non-number word.
constexpr uint64_t TAG_NONE = 0x7f00;
constexpr uint64_t TAG_FALSE = 0x7f01;
constexpr uint64_t TAG_TRUE = 0x7f02;
constexpr uint64_t TAG_STRING = 0x7f03;
constexpr uint64_t TAG_LIST = 0x7f04;
constexpr uint64_t TAG_FUNC = 0x7f0f;

constexpr uint64_t kPayloadMask = (uint64_t{1} << 48) - 1;

constexpr uint64_t value_word(uint64_t tag, uint64_t payload) {
    return (tag << 48) | (payload & kPayloadMask);
}
constexpr uint64_t kNoneWord = value_word(TAG_NONE, 0);
constexpr uint64_t kFalseWord = value_word(TAG_FALSE, 0);
constexpr uint64_t kTrueWord = value_word(TAG_TRUE, 0);

// A word whose top byte is not 0x7f is a number (negative infinity and NaNs with the
// sign bit set included). Positive infinity (0x7ff0...) and the default NaN
// (0x7ff8...) fall in the tag range without a tag: they are stray values.
constexpr bool word_is_number(uint64_t w) { return (w >> 56) != 0x7f; }
constexpr uint64_t word_tag(uint64_t w) { return w >> 48; }
constexpr uint64_t word_payload(uint64_t w) { return w & kPayloadMask; }
constexpr bool word_is_stray(uint64_t w) {
    if (word_is_number(w) || w == kNoneWord || w == kFalseWord || w == kTrueWord) return false;
    uint64_t t = word_tag(w);
    return t != TAG_STRING && t != TAG_LIST && t != TAG_FUNC;
}
// Strings and non-empty-payload lists own a heap object.
constexpr bool word_has_object(uint64_t w) {
    uint64_t t = word_tag(w);
    return (t == TAG_STRING || t == TAG_LIST) && word_payload(w) != 0;
}

inline double word_to_double(uint64_t w) {
    double d;
    memcpy(&d, &w, 8);
    return d;
}
// The raw bits of a double. A computed double becomes a Value through Value::number or
// number_word, never through these bits directly.
inline uint64_t double_to_word(double d) {
    uint64_t w;
    memcpy(&w, &d, 8);
    return w;
}

constexpr uint64_t kPosInfWord = 0x7ff0000000000000ull;
// The word of a computed double. Positive doubles from 2^1009 up share their top byte
// with the tags: a few of them would read as none, true, false, or as a string or list
// at a made-up address. Those become positive infinity, the stray value every other
// double of that range already is. Every double that becomes a Value goes through here.
constexpr uint64_t number_word(uint64_t w) {
    uint64_t t = w >> 48;
    return (t >= TAG_NONE && t <= TAG_LIST) || t == TAG_FUNC ? kPosInfWord : w;
}
inline uint64_t number_word(double d) { return number_word(double_to_word(d)); }

// Reference counting of the object behind a word; no-ops for words without one.
// The count is the first 32 bits of an 8-byte header just before the object.
void object_released(uint64_t w);  // the last reference went: reclaim
inline uint32_t& object_refs(uint64_t w) {
    return *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(word_payload(w)) - 8);
}
inline void word_retain(uint64_t w) {
    if (word_has_object(w)) object_refs(w)++;
}
inline void word_release(uint64_t w) {
    if (word_has_object(w) && --object_refs(w) == 0) object_released(w);
}

class Value {
public:
    constexpr Value() noexcept : w_(kNoneWord) {}
    Value(const Value& o) noexcept : w_(o.w_) { word_retain(w_); }
    Value(Value&& o) noexcept : w_(o.w_) { o.w_ = kNoneWord; }
    Value& operator=(const Value& o) noexcept {
        word_retain(o.w_);  // first: o may live inside what this releases
        uint64_t old = w_;
        w_ = o.w_;
        word_release(old);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            uint64_t old = w_;
            w_ = o.w_;
            o.w_ = kNoneWord;
            word_release(old);
        }
        return *this;
    }
    ~Value() { word_release(w_); }

    static Value none() { return Value(); }
    static Value boolean(bool b) { return adopt(b ? kTrueWord : kFalseWord); }
    // Any double; +inf, the default NaN and the largest positive doubles come out as
    // stray values (see number_word).
    static Value number(double d) { return adopt(number_word(d)); }
    // Takes over a reference the caller holds (a result of the runtime table).
    static Value adopt(uint64_t w) noexcept {
        Value v;
        v.w_ = w;
        return v;
    }
    // A new reference to a word held elsewhere (an argument from compiled code).
    static Value borrow(uint64_t w) noexcept {
        word_retain(w);
        return adopt(w);
    }

    uint64_t bits() const { return w_; }
    // Hands the reference to the caller (who must release it) and leaves none.
    uint64_t release_bits() noexcept {
        uint64_t w = w_;
        w_ = kNoneWord;
        return w;
    }

    bool is_number() const { return word_is_number(w_); }
    double as_number() const { return word_to_double(w_); }  // only for numbers
    uint64_t tag() const { return word_tag(w_); }
    uint64_t payload() const { return word_payload(w_); }
    bool is_none() const { return w_ == kNoneWord; }
    bool is_true() const { return w_ == kTrueWord; }
    bool is_false() const { return w_ == kFalseWord; }
    bool is_bool() const { return is_true() || is_false(); }
    bool is_string() const { return tag() == TAG_STRING; }
    bool is_list() const { return tag() == TAG_LIST; }
    bool is_func() const { return tag() == TAG_FUNC; }
    bool is_stray() const { return word_is_stray(w_); }

private:
    uint64_t w_;
};
static_assert(sizeof(Value) == 8, "a Value is exactly its word");

// ---- Strings --------------------------------------------------------------------
// StringObj: 32-bit little-endian byte length, then the bytes; never changed.

Value make_string(const char* bytes, uint64_t count);
inline Value make_string(std::string_view s) { return make_string(s.data(), s.size()); }
// Raw bytes of a string value (also when not valid UTF-8); empty for other kinds.
// Inline: every builtin that takes text reads its argument through these.
inline std::string_view string_bytes(const Value& v) {
    if (!v.is_string() || v.payload() == 0) return {};
    const auto* obj = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(v.payload()));
    return {reinterpret_cast<const char*>(obj + 4), base::get_le32(obj)};
}
// The text of a string value: empty for other kinds and for bytes that are not valid
// UTF-8 (header flag bit 0, the word before the object). Points into the object:
// valid while v (or another reference) lives.
inline std::string_view string_text(const Value& v) {
    if (!v.is_string() || v.payload() == 0) return {};
    const auto* obj = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(v.payload()));
    if (!(obj[-1] & 1)) return {};
    return string_bytes(v);
}
// Two strings: their raw bytes joined; otherwise the display texts of both.
Value string_concat(const Value& a, const Value& b);
// A new string of `count` bytes for the caller to write at the address returned before
// anything reads it; nullptr, out none, when refused as every value allocation is.
// `valid_utf8` is the caller's word on the bytes it will write.
char* string_alloc(uint64_t count, bool valid_utf8, Value& out);
// Code points of a valid UTF-8 text (bytes outside 0x80..0xBF).
uint64_t char_count(std::string_view text);

// ---- Lists ----------------------------------------------------------------------
// A list value names a ListCell (vector, visible length); cells share a ListVec
// (capacity, items, length). Appending to a cell that covers its whole vector extends
// the vector in place and makes a new cell; older cells keep showing what they showed.

// A new list holding copies of the items (capacity = count); list_new() is the empty
// list of rt_new_list (a vector with capacity 0).
Value list_value_new(const Value* items, uint64_t count);
inline Value list_new() { return list_value_new(nullptr, 0); }
// The visible items; empty for other kinds and for a list with payload 0. An append
// may move the shared item array: take the span again after appending.
std::span<const Value> list_items(const Value& v);
Value list_append(const Value& list, const Value& v);
// Appends to the list word itself when nothing else can see the change: the word is its
// cell's only reference, the cell is its vector's newest view and the item is not the
// list. False, with nothing changed, otherwise (list_append then makes a new list).
bool list_push_in_place(uint64_t list, uint64_t item);
// The item (shared, not copied), or a new empty string when out of range, negative,
// NaN or not a list.
Value list_index_get(const Value& list, double index);
// A copy with one item replaced (an unchanged copy when out of range); a new empty
// list when `list` is not a list.
Value list_index_set(const Value& list, const Value& v, double index);
Value index_store(const Value& list, const Value& index, const Value& v);

// ---- Value operations -----------------------------------------------------------

// Appends the display text of v ("()", "true", "[1, a]", numbers shortest, ...). In a
// run with a heap budget the text is bounded by it: past the budget, out is left as it
// was, the run is out of memory and the answer is false (the string form then gives
// an empty text).
bool value_to_text(std::string& out, const Value& v);
std::string value_to_text(const Value& v);
// Writes the display text to the console, no line break (nothing when refused).
void print_value(const Value& v);
// Number coercion: numbers as they are, true 1, strings trimmed and parsed (0 when
// they do not parse), everything else 0. Allocates nothing.
double value_to_f64(const Value& v);
double word_to_f64(uint64_t w);
bool value_truthy(const Value& v);
bool value_equal(const Value& a, const Value& b);
// Minus the coerced number (sign bit flipped, so strays and non-numbers give -0).
Value value_neg(const Value& v);

}  // namespace runtime
