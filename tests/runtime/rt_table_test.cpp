/*
 * Calls the runtime entries directly on value words, the 64-bit form in which most of them take
 * operands and return results, and compares text or exact bits. Operands stay owned by the Value
 * objects that lend their bits, while result words that may own memory are adopted by a new Value.
 * The last test runs in a separate process, because whether the kernel has started is state shared
 * by the whole process.
 */
#include "runtime/rt_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/kernel_init.h"
#include "runtime/value.h"

using namespace kernel;
using namespace runtime;

namespace {

Value num(double d) { return Value::number(d); }
Value str(std::string_view s) { return make_string(s); }
Value list(std::initializer_list<Value> items) { return list_value_new(items.begin(), items.size()); }
std::string show(uint64_t owned) { return value_to_text(Value::adopt(owned)); }

TEST(RuntimeTable, CoercingArithmeticAndComparison) {
    using Op = uint64_t (*)(uint64_t, uint64_t);
    struct Case {
        const char* name;
        Op op;
        Value a, b;
        const char* text;
    };
    // Arithmetic and ordering turn operands into numbers first: abc and none count as 0, so b <= a
    // is 0 <= 0 and true, and text 2 is below text 10. add does not: it joins when a side is a
    // string, sums two numbers, and otherwise gives none, shown as (). Lists compare by identity.
    // Positive infinity and the default NaN print as a placeholder, and infinity minus 1 is -1.
    // The sum of 5e303 and 5e303 is finite, but its word begins with 0x7f0 and no longer prints as
    // a number.
    const Case cases[] = {
        {"sub", rt_sub, str("3"), num(1), "2"},
        {"mul", rt_mul, Value::boolean(true), num(5), "5"},
        {"div", rt_div, str("abc"), num(2), "0"},
        {"sub", rt_sub, Value(), Value(), "0"},
        {"div", rt_div, num(1), num(0), "<value>"},
        {"div", rt_div, num(-1), num(0), "-inf"},
        {"div", rt_div, num(0), num(0), "<value>"},
        {"div", rt_div, num(1), num(-0.0), "-inf"},
        {"mod", rt_mod, num(5), num(3), "2"},
        {"mod", rt_mod, num(-5), num(3), "-2"},
        {"mod", rt_mod, num(5), num(-3), "2"},
        {"mod", rt_mod, num(5.5), num(2), "1.5"},
        {"mod", rt_mod, num(5), num(0), "<value>"},
        {"sub", rt_sub, Value::adopt(rt_div(num(1).bits(), num(0).bits())), num(1), "-1"},
        {"lt", rt_lt, list({num(1)}), num(2), "true"},
        {"lt", rt_lt, str("2"), str("10"), "true"},
        {"lt", rt_lt, str("b"), str("a"), "false"},
        {"le", rt_le, str("b"), str("a"), "true"},
        {"gt", rt_gt, num(3), str(" 2.5 "), "true"},
        {"ge", rt_ge, Value::adopt(0xfff8000000000000ull), num(0), "false"},
        {"lt", rt_lt, Value::adopt(0xfff8000000000000ull), num(0), "false"},
        {"eq", rt_eq, num(1), num(1.0000000000001), "true"},
        {"eq", rt_eq, str("a"), str("a"), "true"},
        {"eq", rt_eq, list({num(1)}), list({num(1)}), "false"},
        {"eq", rt_eq, Value(), Value::boolean(false), "false"},
        {"ne", rt_ne, list({}), list({}), "true"},
        {"ne", rt_ne, str("1"), num(1), "true"},
        {"add", rt_add, num(1), num(2), "3"},
        {"add", rt_add, str("a"), num(1), "a1"},
        {"add", rt_add, num(1), str("a"), "1a"},
        {"add", rt_add, str("x"), Value(), "x()"},
        {"add", rt_add, str("n="), list({num(1), num(2)}), "n=[1, 2]"},
        {"add", rt_add, num(2), Value::boolean(true), "()"},
        {"add", rt_add, Value(), num(1), "()"},
        {"add", rt_add, list({num(1)}), list({num(2)}), "()"},
        {"add", rt_add, num(5e303), num(5e303), "<value>"},
        {"add", rt_add, Value::adopt(rt_div(num(1).bits(), num(0).bits())), num(1), "()"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.op(c.a.bits(), c.b.bits())), c.text) << c.name << " "
                                                                                   << value_to_text(c.a) << " "
                                                                                   << value_to_text(c.b);
    // Invalid operations give the Pi's default NaN on every host.
    EXPECT_EQ(rt_div(num(0).bits(), num(0).bits()), 0x7ff8000000000000ull);
    EXPECT_EQ(rt_mod(num(5).bits(), num(0).bits()), 0x7ff8000000000000ull);
    // Compared as bits because NaN never equals itself, and because x86 would produce the same NaN
    // with the sign bit set.
    EXPECT_EQ(double_to_word(rt_sqrt(-1)), 0x7ff8000000000000ull);
}

TEST(RuntimeTable, IndexLengthAndListEntries) {
    Value l = list({num(10), num(20)});
    EXPECT_EQ(show(rt_index(l.bits(), str("1").bits())), "20");
    EXPECT_EQ(show(rt_index(l.bits(), Value::boolean(true).bits())), "20");
    Value miss = Value::adopt(rt_index(l.bits(), num(2).bits()));
    EXPECT_TRUE(miss.is_string());
    EXPECT_EQ(value_to_text(miss), "");
    EXPECT_TRUE(Value::adopt(rt_index(str("ab").bits(), num(0).bits())).is_string());

    struct Len {
        Value v;
        double n;
    };
    // Text is counted in characters, so héllo is 5 although it takes 6 bytes, and a byte that is
    // not UTF-8 gives 0. The last entry is a list word with no list behind it.
    const Len lens[] = {
        {str("héllo"), 5}, {list({num(1), num(2), num(3)}), 3}, {num(42), 0}, {Value(), 0},
        {Value::boolean(true), 0}, {make_string("\xff", 1), 0}, {Value::adopt(value_word(TAG_LIST, 0)), 0},
    };
    for (const Len& c : lens) EXPECT_EQ(rt_len(c.v.bits()), double_to_word(c.n)) << value_to_text(c.v);

    Value a = Value::adopt(rt_new_list());
    EXPECT_TRUE(a.is_list());
    EXPECT_NE(a.payload(), 0u);
    // A push returns a new list and leaves its source alone: a is still empty when it is pushed
    // onto b, giving [1, []].
    Value b = Value::adopt(rt_list_push(a.bits(), num(1).bits()));
    Value c = Value::adopt(rt_list_push(b.bits(), a.bits()));
    EXPECT_EQ(value_to_text(c), "[1, []]");
    Value s1 = Value::adopt(rt_str_lit("lit", 3));
    Value s2 = Value::adopt(rt_str_lit("lit", 3));
    EXPECT_NE(s1.bits(), s2.bits());  // every evaluation makes a new string
    EXPECT_EQ(value_to_text(s1), "lit");
}

TEST(RuntimeTable, MathEntries) {
    struct Case {
        double (*f)(double);
        double x;
        double want;
    };
    // Halves round away from zero. 0.49999999999999994 catches rounding done by adding 0.5, which
    // would reach 1. 4503599627370497 catches the same addition where neighbouring doubles are 1
    // apart: it would land on 4503599627370498.
    const Case cases[] = {
        {rt_round, 2.5, 3},
        {rt_round, -2.5, -3},
        {rt_round, 0.5, 1},
        {rt_round, 0.49999999999999994, 0},
        {rt_round, -0.4, -0.0},
        {rt_round, 1.4999999999999998, 1},
        {rt_round, 4503599627370495.5, 4503599627370496},
        {rt_round, 4503599627370497.0, 4503599627370497},
        {rt_round, -INFINITY, -INFINITY},
        {rt_ceil, -0.5, -0.0},
        {rt_floor, -0.5, -1},
        {rt_abs, -0.0, 0},
        {rt_abs, -3, 3},
        {rt_sqrt, 16, 4},
        {rt_sin, 0, 0},
        {rt_cos, 0, 1},
    };
    // Comparing words tells -0.0 from 0, which == on doubles would not.
    for (const Case& c : cases) EXPECT_EQ(double_to_word(c.f(c.x)), double_to_word(c.want)) << c.x;
    EXPECT_TRUE(std::isnan(rt_round(NAN)));
}

// Calls every entry that must not start the kernel, then one that must; the exit code
// tells which start-up rule broke.
[[noreturn]] void entries_then_index() {
    // These operands are a plain number, true and none, so preparing them needs no allocation that
    // could start the kernel early.
    const uint64_t two = double_to_word(2), t = kTrueWord, n = kNoneWord;
    for (auto op : {rt_sub, rt_mul, rt_div, rt_mod, rt_add, rt_lt, rt_le, rt_gt, rt_ge, rt_eq, rt_ne})
        op(two, t), op(n, two);
    rt_len(two), rt_time();
    for (auto f : {rt_abs, rt_ceil, rt_floor, rt_round, rt_sin, rt_cos, rt_sqrt}) f(1.5);
    // Exit code 1 means an earlier entry started the kernel, 2 that rt_index did not, and 0 that
    // both rules hold.
    if (kinit_done) exit(1);
    Value::adopt(rt_index(two, two));
    exit(kinit_done ? 0 : 2);
}

// In a fresh process (the death-test child re-executes this binary), where the kernel
// has not started yet.
TEST(RuntimeTableDeathTest, OnlyAllocatingEntriesStartTheKernel) {
    // The fast style merely forks, and the child would inherit a kernel that earlier tests had
    // started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(entries_then_index(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
