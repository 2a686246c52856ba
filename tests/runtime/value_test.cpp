/*
 * Pins down how a value packs into one 64-bit word and what the runtime does with it: display,
 * conversion to a number, truth, equality, negation, joining, and list reads and appends. Small
 * helpers build the inputs, and Value::adopt takes a raw word so that odd bit patterns can be
 * tested too. Expected results are display texts, or exact words where a double comparison would
 * hide a difference. Positive doubles from 2^1009 up collide with the tags and become stray
 * values, which show as "<value>".
 */
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "runtime/rt_table.h"

using namespace board;
using namespace runtime;

namespace {

Value num(double d) { return Value::number(d); }
Value str(std::string_view s) { return make_string(s); }
Value list(std::initializer_list<Value> items) { return list_value_new(items.begin(), items.size()); }
// Gets positive infinity from the runtime's own division, 1 / 0, so the stray word is one that
// running code can produce.
Value stray_inf() { return Value::adopt(rt_div(double_to_word(1), double_to_word(0))); }
// The byte 0xff cannot occur in UTF-8, so the string keeps three bytes that do not form a valid
// text.
Value invalid_utf8() { return make_string("ab\xff", 3); }

TEST(ValueWord, TagsAndStrayValues) {
    EXPECT_TRUE(Value().is_none());
    EXPECT_EQ(Value().bits(), 0x7f00000000000000ull);
    EXPECT_EQ(Value::boolean(true).bits(), 0x7f02000000000000ull);
    EXPECT_EQ(Value::boolean(false).bits(), 0x7f01000000000000ull);
    // The sign bit keeps negative infinity, 0xfff0000000000000, clear of the tags, which start at
    // 0x7f00000000000000. Positive infinity, 0x7ff0000000000000, lies above that start and is
    // therefore stray.
    EXPECT_TRUE(num(-INFINITY).is_number());
    EXPECT_TRUE(Value::adopt(0xfff8000000000000ull).is_number());  // a NaN with the sign set
    EXPECT_TRUE(num(INFINITY).is_stray());
    EXPECT_TRUE(Value::adopt(0x7ff8000000000000ull).is_stray());
    EXPECT_TRUE(Value::adopt(value_word(TAG_NONE, 1)).is_stray());  // none only as a whole word
    EXPECT_FALSE(str("x").is_stray());
}

TEST(ValueText, DisplayTexts) {
    struct Case {
        Value v;
        std::string text;
    };
    // Numbers display without an exponent, however long that gets: 5e-324 needs 323 zeros after
    // the point before its 5. Negative zero loses its sign, and strings inside lists appear
    // without quotes. 5e303 is just below 2^1009, about 5.49e303, so it still prints as a number.
    const Case cases[] = {
        {num(3), "3"},
        {num(-3), "-3"},
        {num(-0.0), "0"},
        {num(0.5), "0.5"},
        {num(1e14), "100000000000000"},
        {num(1e15), "1000000000000000"},
        {num(-1e15), "-1000000000000000"},
        {num(999999999999999), "999999999999999"},
        {num(123456789.25), "123456789.25"},
        {num(1e-7), "0.0000001"},
        {num(-2.5e-3), "-0.0025"},
        {num(1e21), "1000000000000000000000"},
        {num(0.1 + 0.2), "0.30000000000000004"},
        {num(5e-324), "0." + std::string(323, '0') + "5"},
        {num(5e303), "5" + std::string(303, '0')},
        {num(1.7976931348623157e308), "<value>"},  // positive words from 2^1009 up are tags
        {num(-INFINITY), "-inf"},
        {Value::adopt(0xfff8000000000000ull), "NaN"},
        {stray_inf(), "<value>"},
        {Value::adopt(0x7ff8000000000000ull), "<value>"},
        {Value::adopt(value_word(TAG_FUNC, 3)), "<value>"},
        {Value(), "()"},
        {Value::boolean(true), "true"},
        {Value::boolean(false), "false"},
        {str("héllo"), "héllo"},
        {invalid_utf8(), ""},
        {list({}), "[]"},
        {Value::adopt(value_word(TAG_LIST, 0)), "[]"},
        {list({str("a"), num(1), Value(), list({Value::boolean(true)})}), "[a, 1, (), [true]]"},
        {list({list({num(1), num(2)}), str("a")}), "[[1, 2], a]"},
        {list({list({}), list({list({})})}), "[[], [[]]]"},
    };
    // The word is printed in hex on failure because several cases share the text "<value>" and
    // could not be told apart by it.
    for (const Case& c : cases) EXPECT_EQ(value_to_text(c.v), c.text) << std::hex << c.v.bits();
}

TEST(ValueCoercion, NumbersFromEveryKind) {
    struct Case {
        Value v;
        uint64_t word;
    };
    auto w = double_to_word;
    // Text is trimmed of Unicode white space, then must be a number as a whole: one optional sign,
    // digits with an optional point, and an exponent that has digits. Thus "5." is 5, but "1e" and
    // "4 2" give 0. Inf, infinity and nan are accepted in mixed case. Text too large for a double
    // becomes infinity, while a stray infinity value converts to 0.
    const Case cases[] = {
        {str(" 42 "), w(42)},
        {str("+4.5e1"), w(45)},
        {str("  -.5"), w(-0.5)},
        {str("5."), w(5)},
        {str("\t\u00a01e3\u3000\n"), w(1000)},
        {str("1e400"), 0x7ff0000000000000ull},
        {str("-1e400"), 0xfff0000000000000ull},
        {str("1e-400"), w(0)},
        {str("Inf"), 0x7ff0000000000000ull},
        {str("-InFiNiTy"), 0xfff0000000000000ull},
        {str("nan"), 0x7ff8000000000000ull},
        {str("0.1"), w(0.1)},
        {str("2.2250738585072011e-308"), w(2.2250738585072011e-308)},
        {str(""), w(0)},
        {str("."), w(0)},
        {str("4 2"), w(0)},
        {str("0x10"), w(0)},
        {str("1_000"), w(0)},
        {str("abc"), w(0)},
        {str("1e"), w(0)},
        {str("1e+"), w(0)},
        {str("--1"), w(0)},
        {str("infinite"), w(0)},
        {invalid_utf8(), w(0)},
        {Value::boolean(true), w(1)},
        {Value::boolean(false), w(0)},
        {Value(), w(0)},
        {list({num(7)}), w(0)},
        {stray_inf(), w(0)},
        {num(-7.25), w(-7.25)},
    };
    // Words are compared instead of doubles because NaN is unequal to itself and 0 equals -0.0, so
    // a double comparison would fail on "nan" and miss a wrong sign of zero.
    for (const Case& c : cases)
        EXPECT_EQ(double_to_word(value_to_f64(c.v)), c.word) << value_to_text(c.v);
}

TEST(ValueOps, TruthEqualityNegation) {
    Value l = list({num(1)});
    struct Truth {
        Value v;
        bool truthy;
    };
    // Truth does not go through the number conversion: the string "0" is true although it converts
    // to 0. Text that is not valid UTF-8 counts as empty and so as false, while stray values and
    // functions are true.
    const Truth truths[] = {
        {num(0), false},    {num(-0.0), false},      {num(0.001), true},
        {Value::adopt(0xfff8000000000000ull), true}, {stray_inf(), true},
        {Value(), false},   {Value::boolean(false), false}, {Value::boolean(true), true},
        {str(""), false},   {str("0"), true},        {invalid_utf8(), false},
        {list({}), false},  {Value::adopt(value_word(TAG_LIST, 0)), false}, {l, true},
        {Value::adopt(value_word(TAG_FUNC, 0)), true},
    };
    for (const Truth& t : truths) EXPECT_EQ(value_truthy(t.v), t.truthy) << value_to_text(t.v);

    // Numbers are equal within a small tolerance: a gap of 1e-13 passes and one of 0.001 does not.
    EXPECT_TRUE(value_equal(num(0.1 + 0.2), num(0.3)));
    EXPECT_TRUE(value_equal(num(1), num(1.0000000000001)));
    EXPECT_FALSE(value_equal(num(1), num(1.001)));
    // Both sides have identical bits here, so equality must not take a shortcut on equal words.
    // The same holds for stray values and for a list compared with itself.
    EXPECT_FALSE(value_equal(Value::adopt(0xfff8000000000000ull), Value::adopt(0xfff8000000000000ull)));
    EXPECT_FALSE(value_equal(stray_inf(), stray_inf()));
    EXPECT_FALSE(value_equal(str("1"), num(1)));
    EXPECT_TRUE(value_equal(str("a"), str("a")));
    EXPECT_TRUE(value_equal(invalid_utf8(), str("")));
    EXPECT_FALSE(value_equal(l, l));
    EXPECT_FALSE(value_equal(Value(), Value::boolean(false)));
    EXPECT_TRUE(value_equal(Value(), Value()));
    EXPECT_TRUE(value_equal(Value::boolean(true), Value::boolean(true)));

    EXPECT_EQ(value_neg(num(2)).bits(), double_to_word(-2));
    EXPECT_EQ(value_neg(Value::boolean(true)).bits(), double_to_word(-1));
    EXPECT_EQ(value_neg(str(" 3 ")).bits(), double_to_word(-3));
    // Negation converts to a number first and then flips the sign, so unreadable text turns from 0
    // into -0.0. The word shows this, while the display text would be a plain "0".
    EXPECT_EQ(value_neg(str("x")).bits(), double_to_word(-0.0));
    EXPECT_EQ(value_neg(Value()).bits(), double_to_word(-0.0));
    EXPECT_EQ(value_to_text(value_neg(l)), "0");
}

TEST(ValueStrings, InvalidUtf8ReadsEmptyButJoinsRaw) {
    Value bad = invalid_utf8();
    EXPECT_EQ(string_text(bad), "");
    EXPECT_EQ(string_bytes(bad), "ab\xff");
    // Length follows the readable text, which is empty here, and not the three stored bytes.
    EXPECT_EQ(rt_len(bad.bits()), double_to_word(0));
    Value joined = string_concat(bad, str("cd"));
    EXPECT_EQ(string_bytes(joined), "ab\xff" "cd");
    EXPECT_EQ(string_text(joined), "");
    // An invalid head completed by its tail makes a valid text.
    Value half = make_string("\xc3", 1);
    EXPECT_EQ(string_text(string_concat(half, make_string("\xa9", 1))), "é");

    EXPECT_EQ(string_text(string_concat(str("x"), num(3))), "x3");
    // Values other than strings join by their display text, so none adds "()" and a list adds its
    // brackets.
    EXPECT_EQ(string_text(string_concat(str("x"), Value())), "x()");
    EXPECT_EQ(string_text(string_concat(str("n="), list({num(1), num(2)}))), "n=[1, 2]");
    EXPECT_EQ(string_text(string_concat(num(1), str("a"))), "1a");
    EXPECT_EQ(char_count("héllo"), 5u);
}

// Text and a number join in either order as the text of each would; an invalid text
// still reads as empty there, and a number's long text is kept whole.
TEST(ValueStrings, TextAndNumberJoinAsTheirTexts) {
    const Value texts[] = {str(""), str("k"), str("é…"), invalid_utf8(), Value::adopt(value_word(TAG_STRING, 0))};
    const double numbers[] = {0, -0.0, 7, -12, 0.1, -2.5e-7, 123456789012345678.0, 1e300, -INFINITY, NAN};
    for (const Value& t : texts) {
        for (double d : numbers) {
            Value n = num(d);
            // For the invalid text the expected result is the number alone, such as "7". Joining
            // with a number must therefore drop the bad bytes; keeping them, as a join of two
            // strings does, would make the whole result read as empty.
            std::string want = std::string(string_text(t)) + value_to_text(n);
            EXPECT_EQ(string_text(string_concat(t, n)), want) << want;
            want = value_to_text(n) + std::string(string_text(t));
            EXPECT_EQ(string_text(string_concat(n, t)), want) << want;
        }
    }
}

std::string show(const Value& v) { return value_to_text(v); }

TEST(ValueLists, AppendSharesOneVectorWithoutChangingOlderLists) {
    Value a = list({num(1), num(2)});
    Value b = list_append(a, str("x"));
    // a still shows two items, but b has already filled the third slot of the shared vector.
    // Writing y there would change b, so this append has to copy.
    Value c = list_append(a, str("y"));
    EXPECT_EQ(show(a), "[1, 2]");
    EXPECT_EQ(show(b), "[1, 2, x]");
    EXPECT_EQ(show(c), "[1, 2, y]");
    // b extended a's vector in place; c had to copy.
    EXPECT_EQ(list_items(a).data(), list_items(b).data());
    EXPECT_NE(list_items(a).data(), list_items(c).data());

    // A chain of appends through growth: every intermediate list keeps its items.
    std::vector<Value> views{list_new()};
    // Appends to the newest view every time, so views[n] holds the numbers 0 to n - 1 and the last
    // of the 41 views holds 40 items.
    for (int i = 0; i < 40; i++) views.push_back(list_append(views.back(), num(i)));
    for (int n = 0; n <= 40; n++) {
        auto items = list_items(views[n]);
        ASSERT_EQ(items.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; i++) EXPECT_EQ(items[i].as_number(), i);
    }
    // Appending to an older view after growth copies and leaves the newest intact.
    Value branch = list_append(views[5], str("z"));
    EXPECT_EQ(show(branch), "[0, 1, 2, 3, 4, z]");
    EXPECT_EQ(list_items(views[40]).size(), 40u);
    EXPECT_EQ(list_items(views[40])[5].as_number(), 5);

    // Appending to something that is not a list starts a new one, and the old value is not kept in
    // it.
    EXPECT_EQ(show(list_append(Value(), num(1))), "[1]");
    EXPECT_EQ(show(list_append(num(4), num(1))), "[1]");
    EXPECT_EQ(show(list_append(str("s"), num(1))), "[1]");
    EXPECT_EQ(show(list_append(Value::adopt(value_word(TAG_LIST, 0)), num(1))), "[1]");

    // A list appended to itself holds its older, shorter view: display ends.
    Value self = list({num(1)});
    Value grown = list_append(self, self);
    EXPECT_EQ(show(grown), "[1, [1]]");
}

TEST(ValueLists, ReadAndReplaceItems) {
    Value two = list({num(10), str("b")});
    struct Read {
        double index;
        const char* text;
        bool string;
    };
    // The fraction is cut off, so 1.9 reads item 1, but -0.5 must be refused before that, or it
    // would become 0 and read the first item. An index out of range, or NaN, yields an empty
    // string and not none.
    const Read reads[] = {
        {0, "10", false}, {1, "b", true}, {1.9, "b", true}, {2, "", true},
        {-1, "", true}, {-0.5, "", true}, {NAN, "", true}, {1e300, "", true}, {INFINITY, "", true},
    };
    for (const Read& r : reads) {
        Value got = list_index_get(two, r.index);
        EXPECT_EQ(show(got), r.text) << r.index;
        EXPECT_EQ(got.is_string(), r.string) << r.index;
    }
    EXPECT_TRUE(list_index_get(num(3), 0).is_string());
    EXPECT_EQ(list_index_get(list({two}), 0).bits(), two.bits());  // the item itself, shared

    Value three = list({num(1), num(2), num(3)});
    Value changed = list_index_set(three, str("x"), 1.5);
    // Index 5 is outside the three items, so nothing is replaced, yet the result is still a new
    // list with its own word.
    Value same = list_index_set(three, str("x"), 5);
    EXPECT_EQ(show(changed), "[1, x, 3]");
    EXPECT_EQ(show(same), "[1, 2, 3]");
    EXPECT_NE(same.bits(), three.bits());
    EXPECT_EQ(show(three), "[1, 2, 3]");
    EXPECT_EQ(show(list_index_set(num(1), str("x"), 0)), "[]");
    // index_store takes the index before the item, the reverse of list_index_set, and accepts a
    // value as index. It is converted to a number: " 2 " gives 2, true gives 1 and none gives 0.
    EXPECT_EQ(show(index_store(three, str(" 2 "), num(9))), "[1, 2, 9]");
    EXPECT_EQ(show(index_store(three, Value::boolean(true), num(9))), "[1, 9, 3]");
    EXPECT_EQ(show(index_store(three, Value(), num(9))), "[9, 2, 3]");
}

}  // namespace

namespace {

TEST(ValueWord, LargestPositiveDoublesNeverPoseAsTaggedWords) {
    // 2^1009 × 19/16 has the top 16 bits of a string word; × 17/16 those of false.
    const double string_like = std::ldexp(19.0 / 16, 1009);
    const double false_like = std::ldexp(17.0 / 16, 1009);
    // 2^1009 has the biased exponent 1009 + 1023 = 2032, or 0x7f0, so its raw word would be
    // 0x7f00000000000000, exactly none. Value::number must replace such words; the text "<value>"
    // instead of "()" shows that it did.
    for (double d : {string_like, false_like, std::ldexp(1.0, 1009)}) {
        Value v = Value::number(d);
        EXPECT_TRUE(v.is_stray()) << d;
        EXPECT_EQ(value_to_text(v), "<value>");
        // d / 4 is below 2^1009 and thus an ordinary number, and multiplying by 4 gives d back
        // exactly. The product reaches the tag range inside rt_mul, so arithmetic results need the
        // same check as Value::number.
        Value product = Value::adopt(rt_mul(double_to_word(d / 4), double_to_word(4)));
        EXPECT_TRUE(product.is_stray()) << d;
        EXPECT_EQ(value_to_text(string_concat(make_string("x"), product)), "x<value>");
        // -d is a valid number thanks to its sign bit; negating it clears that bit and lands among
        // the tags.
        EXPECT_TRUE(value_neg(Value::number(-d)).is_stray());
    }
    // The largest double below the limit has the word 0x7effffffffffffff, one less than none, and
    // must stay a number.
    EXPECT_TRUE(Value::number(std::nextafter(std::ldexp(1.0, 1009), 0)).is_number());
}

}  // namespace

namespace {

TEST(ValueText, PrintValueWritesTheDisplayTextWithoutLineBreak) {
    Value v = list_append(list_append(list_new(), make_string("a")), Value::number(0.5));
    host_console_echo(false);
    host_console_take();
    print_value(v);
    // Printed straight after the list, so a line break added by either call would show up in the
    // captured text.
    print_value(Value());
    EXPECT_EQ(host_console_take(), "[a, 0.5]()");
    host_console_echo(true);
}

}  // namespace
