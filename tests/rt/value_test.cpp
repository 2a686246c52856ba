/*
 * Pins down the rules of the runtime's value helpers: truth, coercion to a number, display text,
 * two kinds of equality, addition, and a few math and pointer functions. Truth and equality run
 * from tables of values beside their expected results, and SCOPED_TRACE names the failing row; the
 * other rules are single calls. Every test starts with kernel_ensure_init before it makes values.
 * The motion check also works on pointer state kept outside the test, so it sets the input source
 * to null before and after.
 */
#include "rt/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/kernel_init.h"
#include "rt/input_source.h"

using namespace kernel;
using namespace runtime;

namespace {

using rt::num;
using rt::text;

Value list_of(std::initializer_list<Value> items) { return list_value_new(items.begin(), items.size()); }
// NaN words: the default NaN is a stray word, one with the sign set is a number.
Value stray_nan() { return Value::adopt(0x7ff8000000000000ull); }
Value signed_nan() { return Value::adopt(0xfff8000000000000ull); }

struct Row {
    const char* name;
    Value v;
    bool truth;     // compiled condition
    double number;  // coercion
    std::string shown;
};

// Coercion takes a text only when the whole of it reads as a number: " 3 " gives 3 despite its
// blanks, "3px" gives 0. Display leaves the text untouched, blanks included.
TEST(RtValue, TruthCoercionAndDisplay) {
    kernel_ensure_init();
    const Row rows[] = {
        {"empty text", text(""), true, 0, ""},
        {"empty list", list_value_new(nullptr, 0), true, 0, "[]"},
        {"list", list_of({num(1), text("a")}), true, 0, "[1, a]"},
        {"zero", num(0), false, 0, "0"},
        {"negative zero", num(-0.0), false, -0.0, "0"},
        {"stray NaN", stray_nan(), true, 0, "<value>"},
        {"none", Value::none(), false, 0, "()"},
        {"false", Value::boolean(false), false, 0, "false"},
        {"true", Value::boolean(true), true, 1, "true"},
        {"text number", text(" 3 "), true, 3, " 3 "},
        {"text word", text("3px"), true, 0, "3px"},
        {"fraction", num(0.25), true, 0.25, "0.25"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rt::truth(r.v), r.truth);
        EXPECT_EQ(rt::to_num(r.v), r.number);
        EXPECT_EQ(rt::display(r.v), r.shown);
    }
    // Kept out of the table because a NaN never equals itself, so EXPECT_EQ on the coerced number
    // could not pass.
    EXPECT_TRUE(rt::truth(signed_nan()));
    EXPECT_TRUE(std::isnan(rt::to_num(signed_nan())));
    // The interpreter's own truth test differs on exactly the empty ones.
    EXPECT_FALSE(value_truthy(text("")));
    EXPECT_FALSE(value_truthy(list_value_new(nullptr, 0)));
}

struct Pair {
    const char* name;
    Value a, b;
    bool language_eq;  // `==` of the toolkit
    bool exact_eq;     // equality of the scene model
};

// The two equalities part on one row: numbers 1e-13 apart are equal for eq but not for eq_exact,
// while 1e-11 apart is too far for both. Neither converts between types, and two separately made
// empty lists are unequal.
TEST(RtValue, EqualityRules) {
    kernel_ensure_init();
    const Pair pairs[] = {
        {"1e-13 apart", num(1), num(1 + 1e-13), true, false},
        {"1e-11 apart", num(1), num(1 + 1e-11), false, false},
        {"same number", num(2.5), num(2.5), true, true},
        {"3 against \"3\"", num(3), text("3"), false, false},
        {"equal texts", text("ab"), text("ab"), true, true},
        {"texts differ", text("ab"), text("aB"), false, false},
        {"none", Value::none(), Value::none(), true, true},
        {"none against 0", Value::none(), num(0), false, false},
        {"none against empty text", Value::none(), text(""), false, false},
        {"true against 1", Value::boolean(true), num(1), false, false},
        {"false against false", Value::boolean(false), Value::boolean(false), true, true},
        {"NaN", signed_nan(), signed_nan(), false, false},
        {"stray NaN", stray_nan(), stray_nan(), false, false},
        {"empty lists", list_value_new(nullptr, 0), list_value_new(nullptr, 0), false, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(rt::eq(p.a, p.b), p.language_eq);
        // Asked again with the operands swapped, since eq has to give the same answer whichever
        // side holds the text, the none or the boolean.
        EXPECT_EQ(rt::eq(p.b, p.a), p.language_eq);
        EXPECT_EQ(rt::eq_exact(p.a, p.b), p.exact_eq);
    }
}

// One text operand is enough to make add join the display texts, so none becomes "()" in front of
// "!". Without a text, both sides must be numbers; a none or a boolean makes the result none.
TEST(RtValue, PlusJoinsTextsAndAddsNumbers) {
    kernel_ensure_init();
    EXPECT_EQ(rt::to_num(rt::add(num(2), num(0.5))), 2.5);
    EXPECT_EQ(rt::display(rt::add(text("x"), num(3))), "x3");
    EXPECT_EQ(rt::display(rt::add(num(0.1), text(""))), "0.1");
    EXPECT_EQ(rt::display(rt::add(Value::none(), text("!"))), "()!");
    EXPECT_TRUE(rt::add(Value::none(), num(1)).is_none());
    EXPECT_TRUE(rt::add(num(1), Value::boolean(true)).is_none());
    // Length counts characters, not bytes: the accented letter takes two bytes in UTF-8, yet the
    // result is 5. A number has length 0 however many digits it shows.
    EXPECT_EQ(rt::length(text("héllo")), 5);
    EXPECT_EQ(rt::length(num(12345)), 0);
    // to_number reads the display text: true is 0 there, unlike coercion
    EXPECT_EQ(rt::to_number(Value::boolean(true)), 0);
    EXPECT_EQ(rt::to_number(text(" 12.5 ")), 12.5);
    EXPECT_EQ(rt::to_number(text("12px")), 0);
    // A NaN gives way to the number. std::min(NaN, 3) would return the NaN, because its comparison
    // is false and it then keeps the first argument.
    EXPECT_EQ(rt::min(std::nan(""), 3), 3);
    EXPECT_EQ(rt::max(2, std::nan("")), 2);
}

TEST(RtValue, MathTrimAndMotion) {
    kernel_ensure_init();
    EXPECT_EQ(rt::atan2(0, 0), 0);
    // std::atan2 returns -pi for two negative zeros, so this case tells the helper apart from a
    // plain call to it.
    EXPECT_EQ(rt::atan2(-0.0, -0.0), 0);
    EXPECT_DOUBLE_EQ(rt::atan2(1, 0), M_PI / 2);  // heading toward +x
    EXPECT_DOUBLE_EQ(rt::atan2(0, -1), M_PI);
    EXPECT_DOUBLE_EQ(rt::atan2(30, 48), std::atan2(30.0, 48.0));
    EXPECT_DOUBLE_EQ(rt::tan(M_PI / 4), 1);
    EXPECT_EQ(rt::display(rt::trim(text(" \t a b\n"))), "a b");
    EXPECT_EQ(rt::display(rt::trim(num(7))), "7");

    rt::set_input_source(nullptr);
    EXPECT_EQ(rt::mouse_dx(), 0);
    rt::note_pointer(100, 50);
    EXPECT_EQ(rt::mouse_dx(), 0);  // first frame: no motion
    // Motion is the new position less the previous one: 103 - 100 = 3 and 46 - 50 = -4.
    rt::note_pointer(103, 46);
    EXPECT_EQ(rt::mouse_dx(), 3);
    EXPECT_EQ(rt::mouse_dy(), -4);
    // Taken as an ordinary position this would read as a motion of -10103, so the jump has to
    // count as none.
    rt::note_pointer(-10000, -10000);  // mouse gone
    EXPECT_EQ(rt::mouse_dx(), 0);
    rt::set_input_source(nullptr);
}

}  // namespace
