// The value entries of the runtime table. Operands are borrowed words; coercion reads
// them in place and allocates nothing.
#include "runtime/rt_table.h"

#include <cmath>

#include "board/timer.h"
#include "kernel/kernel_init.h"
#include "runtime/value.h"

using namespace board;
using namespace kernel;

namespace runtime {

namespace {

constexpr uint64_t kDefaultNan = 0x7ff8000000000000ull;

// A borrowed view of an argument word: no reference is taken or dropped.
struct Borrowed {
    Value v;
    explicit Borrowed(uint64_t w) : v(Value::adopt(w)) {}
    // Gives the word up before v is destroyed, so v's destructor does not drop a reference that
    // belongs to the caller.
    ~Borrowed() { v.release_bits(); }
};

uint64_t truth(bool b) { return b ? kTrueWord : kFalseWord; }

}  // namespace

// Only a NaN born in the operation is replaced: 0 / 0 gives the default NaN, while NaN + 1 goes
// through number_word.
uint64_t fp_result(double r, double a, double b) {
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) return kDefaultNan;
    return number_word(r);
}

uint64_t rt_sub(uint64_t a, uint64_t b) {
    double x = word_to_f64(a), y = word_to_f64(b);
    return fp_result(x - y, x, y);
}
uint64_t rt_mul(uint64_t a, uint64_t b) {
    double x = word_to_f64(a), y = word_to_f64(b);
    return fp_result(x * y, x, y);
}
uint64_t rt_div(uint64_t a, uint64_t b) {
    double x = word_to_f64(a), y = word_to_f64(b);
    return fp_result(x / y, x, y);
}
// The result takes the sign of the dividend, so -7 mod 3 is -1. A zero divisor gives the default
// NaN.
uint64_t rt_mod(uint64_t a, uint64_t b) {
    double x = word_to_f64(a), y = word_to_f64(b);
    return fp_result(std::fmod(x, y), x, y);
}

uint64_t rt_lt(uint64_t a, uint64_t b) { return truth(word_to_f64(a) < word_to_f64(b)); }
uint64_t rt_gt(uint64_t a, uint64_t b) { return truth(word_to_f64(a) > word_to_f64(b)); }
// Not the negation of rt_gt: when either side is NaN, all four order comparisons are false.
uint64_t rt_le(uint64_t a, uint64_t b) { return truth(word_to_f64(a) <= word_to_f64(b)); }
uint64_t rt_ge(uint64_t a, uint64_t b) { return truth(word_to_f64(a) >= word_to_f64(b)); }

uint64_t rt_eq(uint64_t a, uint64_t b) { return truth(value_equal(Borrowed(a).v, Borrowed(b).v)); }
uint64_t rt_ne(uint64_t a, uint64_t b) { return truth(!value_equal(Borrowed(a).v, Borrowed(b).v)); }

uint64_t rt_add(uint64_t a, uint64_t b) {
    // Addition does not coerce as the other arithmetic does: two numbers add, a string on either
    // side makes a concatenation, and other pairs, such as a list and a number, give none.
    if (word_is_number(a) && word_is_number(b)) {
        double x = word_to_double(a), y = word_to_double(b);
        return fp_result(x + y, x, y);
    }
    if (word_tag(a) == TAG_STRING || word_tag(b) == TAG_STRING)
        return string_concat(Borrowed(a).v, Borrowed(b).v).release_bits();
    return kNoneWord;
}

uint64_t rt_index(uint64_t list, uint64_t index) {
    kernel_ensure_init();
    // The index is coerced to a double and passed on unrounded; release_bits then hands the
    // result's reference to the caller.
    return list_index_get(Borrowed(list).v, word_to_f64(index)).release_bits();
}

uint64_t rt_new_list() {
    kernel_ensure_init();
    return list_new().release_bits();
}

uint64_t rt_list_push(uint64_t list, uint64_t v) {
    kernel_ensure_init();
    return list_append(Borrowed(list).v, Borrowed(v).v).release_bits();
}

// What is not a list is measured through its string text.
uint64_t rt_len(uint64_t v) {
    Borrowed b(v);
    if (b.v.is_list()) return double_to_word(static_cast<double>(list_items(b.v).size()));
    return double_to_word(static_cast<double>(char_count(string_text(b.v))));
}

uint64_t rt_str_lit(const char* bytes, uint64_t len) {
    kernel_ensure_init();
    return make_string(bytes, len).release_bits();
}

double rt_abs(double x) { return std::fabs(x); }
double rt_ceil(double x) { return std::ceil(x); }
double rt_floor(double x) { return std::floor(x); }
// The single operand is passed twice to fit the two-operand NaN rule: sine of infinity gives the
// default NaN, while a NaN argument is not replaced by it. Cosine and square root do the same.
double rt_sin(double x) { return word_to_double(fp_result(std::sin(x), x, x)); }
double rt_cos(double x) { return word_to_double(fp_result(std::cos(x), x, x)); }
double rt_sqrt(double x) { return word_to_double(fp_result(std::sqrt(x), x, x)); }

// Microseconds become fractional seconds: 1500000 gives 1.5.
uint64_t rt_time() { return double_to_word(static_cast<double>(uptime_us()) / 1000000.0); }

}  // namespace runtime
