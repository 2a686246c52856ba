/*
 * Runs builtins by name and pins their exact answers, above all for missing, mistyped and
 * out-of-range arguments. Most tests are tables: check_rows hands a row's name and arguments to
 * builtin_call and compares the answer in the text form that describe gives it. Console output is
 * checked separately, and since host_console_take empties what it returns, each take covers only
 * the text printed since the one before. Tests that depend on the argument list, the random state
 * or the clock set that shared state themselves first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "net/net_reset.h"
#include "builtin_test_util.h"
#include "kernel/kernel_init.h"
#include "runtime/builtin_args.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace runtime;

namespace {

// The expected text is in describe's form: text values stand in single quotes, numbers are bare
// and none is ().
struct Row {
    const char* name;
    std::vector<Value> args;
    const char* expected;
};

// The argument text is built only for the failure message. Name lengths come from strlen, so a row
// cannot carry a name with a zero byte inside.
void check_rows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        Value got = builtin_call(r.name, strlen(r.name), r.args.data(), r.args.size());
        std::string args;
        for (const Value& a : r.args) args += describe(a) + " ";
        EXPECT_EQ(describe(got), r.expected) << r.name << "(" << args << ")";
    }
}

// Taking the console in SetUp discards whatever an earlier test left there, which the exact
// comparisons of printed text rely on.
class Builtins : public ::testing::Test {
protected:
    void SetUp() override {
        host_console_echo(false);
        host_console_take();
    }
};

// A missing argument counts as 0, hence cos, exp and pow answer 1 with none. Text is trimmed and
// parsed, other text and lists count as 0, and true counts as 1. min and max read two arguments,
// so the -9 in the last min row is ignored, and a NaN loses to the other operand. Halves round
// away from zero; 0.49999999999999994 must give 0, though adding 0.5 and flooring would give 1.
TEST_F(Builtins, Maths) {
    check_rows({
        {"abs", {N(-3)}, "3"},
        {"abs", {}, "0"},
        {"abs", {S(" -2.5 ")}, "2.5"},
        {"abs", {N(-6.6e303)}, "<stray>"},  // would land in the tag range
        {"sqrt", {N(9)}, "3"},
        {"sqrt", {N(-1)}, "<stray>"},
        {"sqrt", {}, "0"},
        {"sin", {}, "0"},
        {"cos", {}, "1"},
        {"exp", {}, "1"},
        {"pow", {}, "1"},
        {"pow", {N(2), N(10)}, "1024"},
        {"pow", {N(-8), N(1.0 / 3)}, "<stray>"},
        {"log10", {}, "0"},
        {"log10", {N(1000)}, "3"},
        {"log10", {N(0)}, "-inf"},
        {"log10", {N(-1)}, "<stray>"},
        {"floor", {N(-1.5)}, "-2"},
        {"ceil", {N(1.2)}, "2"},
        {"round", {N(2.5)}, "3"},
        {"round", {N(-2.5)}, "-3"},
        {"round", {N(0.49999999999999994)}, "0"},
        {"min", {N(3)}, "0"},
        {"max", {}, "0"},
        {"min", {S("nan"), N(2)}, "2"},
        {"max", {N(5), S("nan")}, "5"},
        {"max", {N(1), S("x")}, "1"},
        {"min", {Value::boolean(true), N(5), N(-9)}, "1"},
        {"abs", {L({N(1)})}, "0"},
    });
}

// Lengths are in characters, not bytes: the first row has six bytes and five characters, and
// invalid UTF-8 measures 0. Case mapping may change the length (one sharp s becomes SS) and
// depends on position, as a sigma ending a word takes its final form. Some literals are split in
// two because a hex escape swallows every hex digit after it: without the split, \x80 followed by
// 4 would be read as one escape.
TEST_F(Builtins, TextConversions) {
    check_rows({
        {"len", {S("h\xC3\xA9llo")}, "5"},
        {"len", {N(3)}, "0"},
        {"len", {}, "0"},
        {"str_len", {L({N(1), N(2)})}, "2"},
        {"str_len", {S("\xFF")}, "0"},
        {"num_str", {N(3)}, "'3'"},
        {"num_str", {N(0.25)}, "'0.25'"},
        {"num_str", {}, "'()'"},
        {"num_str", {L({S("a"), Value()})}, "'[a, ()]'"},
        {"to_number", {S(" 12.5 ")}, "12.5"},
        {"to_number", {S("12px")}, "0"},
        {"to_number", {Value::boolean(true)}, "0"},
        {"to_number", {N(7)}, "7"},
        {"to_number",
         {S("\xE3\x80\x80"
            "4\xC2\xA0")},
         "4"},
        {"str_trim", {S("\xE3\x80\x80 a b\n")}, "'a b'"},
        {"str_trim", {}, "''"},
        {"str_upper", {N(12)}, "'12'"},
        {"str_lower", {L({N(1)})}, "'[1]'"},
        {"str_upper",
         {S("stra\xC3\x9F"
            "e")},
         "'STRASSE'"},
        {"str_lower",
         {S("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3")},
         "'\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82'"},
        {"str_lower", {Value::boolean(false)}, "'false'"},
    });
}

// Positions count characters, so the first l after the two-byte letter is at 2. Slice bounds are
// clamped: -2 and NaN start at 0, a huge or missing end means the end of the text, and an end
// before the start gives empty text. Replacement goes left to right without overlap, so aaa with
// aa replaced by b is ba. An empty separator or search text leaves the input whole.
TEST_F(Builtins, SearchingAndSlicing) {
    check_rows({
        {"str_find", {S("h\xC3\xA9llo"), S("l")}, "2"},
        {"str_find", {S("abc"), S("z")}, "-1"},
        {"str_find", {S("abc"), S("")}, "0"},
        {"str_find", {S("abc")}, "0"},
        {"str_find", {N(1234), N(3)}, "2"},
        {"str_slice", {S("h\xC3\xA9llo"), N(1), N(3)}, "'\xC3\xA9ll'"},
        {"str_slice", {S("abc"), N(5)}, "''"},
        {"str_slice", {S("abc"), N(-2), N(2)}, "'ab'"},
        {"str_slice", {S("abc"), N(1)}, "'bc'"},
        {"str_slice", {S("abc"), S("nan"), N(1e300)}, "'abc'"},
        {"str_slice", {S("abc"), N(1), N(-1)}, "''"},
        {"str_split", {S("a\nb")}, "['a', 'b']"},
        {"str_split", {S("a b"), S("")}, "['a b']"},
        {"str_split", {S(""), S(",")}, "['']"},
        {"str_split", {S("a,,b"), S(",")}, "['a', '', 'b']"},
        {"str_split", {S("a,"), S(",")}, "['a', '']"},
        {"str_split", {S("x--y--"), S("--")}, "['x', 'y', '']"},
        {"str_replace", {S("aaa"), S("aa"), S("b")}, "'ba'"},
        {"str_replace", {S("abc"), S(""), S("x")}, "'abc'"},
        {"str_replace", {S("abc")}, "'abc'"},
        {"str_replace", {S("a.b.c"), S("."), N(0)}, "'a0b0c'"},
        {"str_starts_with", {S("abc"), S("")}, "true"},
        {"str_starts_with", {S("abc"), S("ab")}, "true"},
        {"str_ends_with", {S("a"), S("abc")}, "false"},
        {"str_ends_with", {S("abc"), S("bc")}, "true"},
    });
}

// Pushing onto something that is not a list starts a new list, while setting in one gives an empty
// list. Indices are truncated, so 1.9 reads element 1. Reading out of range answers empty text,
// and writing out of range leaves the list as it was.
TEST_F(Builtins, Lists) {
    check_rows({
        {"list_new", {}, "[]"},
        {"list_push", {Value(), N(1)}, "[1]"},
        {"list_push", {S("x"), N(1)}, "[1]"},
        {"list_push", {L({N(1)}), S("a")}, "[1, 'a']"},
        {"list_push", {L({N(1)})}, "[1, ()]"},
        {"list_get", {L({N(1), N(2)}), N(5)}, "''"},
        {"list_get", {L({N(1), N(2)}), N(1.9)}, "2"},
        {"list_get", {L({N(1), N(2)})}, "1"},
        {"list_get", {N(4), N(0)}, "''"},
        {"list_set", {L({N(1), N(2)}), N(0), N(9)}, "[9, 2]"},
        {"list_set", {L({N(1), N(2)}), N(7), N(9)}, "[1, 2]"},
        {"list_set", {N(1), N(0), N(9)}, "[]"},
    });
    // list_set must return a changed copy while the caller still holds the original; writing in
    // place would alter a as well.
    Value a = L({N(1), N(2)});
    Value b = call("list_set", {a, N(0), N(9)});
    EXPECT_EQ(describe(a), "[1, 2]");
    EXPECT_EQ(describe(b), "[9, 2]");
}

// Arguments are joined with no separator, none prints as (), and text inside a list prints without
// the quotes that describe would add.
TEST_F(Builtins, PrintWritesOneLine) {
    EXPECT_TRUE(call("print", {S("a"), N(1), Value(), L({N(2), S("b")})}).is_none());
    EXPECT_EQ(host_console_take(), "a1()[2, b]\n");
    call("println");
    EXPECT_EQ(host_console_take(), "\n");
    call("println", {N(0.5), Value::boolean(true)});
    EXPECT_EQ(host_console_take(), "0.5true\n");
}

TEST_F(Builtins, RandIsTheFixedXorshiftSequence) {
    // Restarting from the seed makes the three exact values independent of any earlier rand call.
    run_context().rand_state = kRandSeed;
    EXPECT_EQ(call("rand").as_number(), 0.8597941207808165);
    EXPECT_EQ(call("rand").as_number(), 0.39430133835633674);
    EXPECT_EQ(call("rand").as_number(), 0.48058787404949177);
    for (int i = 0; i < 1000; ++i) {
        // The argument does not widen the range: results stay at or above 0 and below 1.
        double r = call("rand", {N(5)}).as_number();
        ASSERT_TRUE(r >= 0 && r < 1) << r;
    }
}

TEST_F(Builtins, ProgramArguments) {
    std::vector<std::string> saved;
    // The swap leaves the argument list empty, the case in which get_args answers with a single
    // default name. The real list is swapped back at the end for later tests.
    saved.swap(run_context().args);
    EXPECT_EQ(describe(call("get_args")), "['veskstation']");
    run_context().args = {"main.vesk", "--fast", ""};
    EXPECT_EQ(describe(call("get_args")), "['main.vesk', '--fast', '']");
    run_context().args.swap(saved);
}

TEST_F(Builtins, TimeNowCountsSecondsSinceBoot) {
    kernel_ensure_init();
    // Multiplying before dividing keeps the half second; 5 / 2 on its own would be 2 in integer
    // arithmetic.
    host_clock_set(boot_count + counter_freq * 5 / 2);
    EXPECT_EQ(describe(call("time_now")), "2.5");
    host_clock_release();
}

// An unknown name answers none on each call, but only its first call prints the report, so the
// second take must be empty.
TEST_F(Builtins, UnknownNamesAreReportedOncePerName) {
    EXPECT_TRUE(call("atan2", {N(1), N(2)}).is_none());
    EXPECT_EQ(host_console_take(), "[veskrt] builtin not implemented: atan2\n");
    EXPECT_TRUE(call("atan2").is_none());
    EXPECT_EQ(host_console_take(), "");
    // Matching is exact: no case folding, no prefixes, no trailing bytes.
    const char* near_misses[] = {"Abs", "ab", "abss", "print ", "daw_plays", "net_hosts"};
    for (const char* n : near_misses) {
        EXPECT_TRUE(call(n, {N(-1)}).is_none());
        EXPECT_EQ(host_console_take(),
                  std::string("[veskrt] builtin not implemented: ") + n + "\n");
    }
    // A name with a zero byte inside is its own name.
    std::string zero("abs\0x", 5);
    Value arg = N(-2);
    // The explicit length of 5 is what keeps this name apart from abs: cut at the zero byte it
    // would match and answer 2.
    EXPECT_TRUE(builtin_call(zero.data(), zero.size(), &arg, 1).is_none());
    EXPECT_EQ(host_console_take(), "[veskrt] builtin not implemented: " + zero + "\n");
}

TEST_F(Builtins, NetworkNamesAndAliasesAreAnswered) {
    // Without a network the names answer like a network that is down, and never reach
    // the not-implemented report; an alias behaves as its English name.
    net::net_stack_reset();
    // Drops anything the reset printed, so the comparison after the table sees only output from
    // the rows. That exact match also shows that none of the rows' names was reported as not
    // implemented.
    host_console_take();
    check_rows({
        {"net_recv", {}, "''"},
        {"เน็ตรับ", {}, "''"},
        {"net_status", {}, "0"},
        {"เน็ตสถานะ", {}, "0"},
        {"net_client_count", {}, "0"},
        {"http_get_status", {}, "0"},
        {"net_send", {S("hi")}, "()"},
        {"เน็ตส่ง", {S("hi")}, "()"},
        {"연결종료", {}, "()"},
        {"net_join", {}, "()"},
    });
    // Joining starts the port once; the host has none without VESK_TAP.
    EXPECT_EQ(host_console_take(), "eth: no port (VESK_TAP names the TAP device on the host)\n");
    // A truncated alias is not an alias.
    call("\xE0\xB9\x80\xE0\xB8\x99");
    EXPECT_NE(host_console_take(), "");
}

// Ports are clamped to 0 to 65535, so 70000 becomes 65535 and -5 becomes 0. Counts drop the
// fraction, stop at 0 below and saturate at UINT64_MAX above. Defaults apply only when the index
// is at or past the count, as with index 9 of 6.
TEST(BuiltinArgs, Readers) {
    Value args[] = {N(70000), N(-5), S("nan"), S("8080"), N(1e30), N(2.9)};
    const uint64_t n = std::size(args);
    EXPECT_EQ(arg_port(args, n, 0, 7777), 65535);
    EXPECT_EQ(arg_port(args, n, 1, 7777), 0);
    EXPECT_EQ(arg_port(args, n, 2, 7777), 0);
    EXPECT_EQ(arg_port(args, n, 3, 7777), 8080);
    EXPECT_EQ(arg_port(args, n, 9, 7778), 7778);
    EXPECT_EQ(arg_count(args, n, 4, 0), UINT64_MAX);
    EXPECT_EQ(arg_count(args, n, 5, 0), 2u);
    EXPECT_EQ(arg_count(args, n, 1, 0), 0u);
    Value text = S("x");
    EXPECT_EQ(arg_number(&text, 1, 0, 5), 0);  // present but not a number: 0, not the default
    // arg_number passes a NaN through, whereas arg_port above turns the same argument into 0.
    EXPECT_TRUE(std::isnan(arg_number(args, n, 2, 5)));
    // With a count of 0 even index 0 is missing, whatever the array holds.
    EXPECT_EQ(arg_number(args, 0, 0, 5), 5);
    EXPECT_EQ(TextArg(args, n, 5).text(), "2.9");
    EXPECT_EQ(TextArg(args, n, 6).text(), "");
}

}  // namespace

namespace {

TEST_F(Builtins, SelfTestTranscriptMatchesTheImageFixture) {
    // The image prints the same script over serial (tests/qemu/builtins_test.py).
    const char* src = getenv("VESK_SOURCE");
    // Must be an ASSERT: it leaves the test before a null pointer reaches the std::string
    // constructor below.
    ASSERT_TRUE(src) << "run through ctest";
    std::ifstream f(std::string(src) + "/tests/runtime/builtins_selftest.expected");
    std::stringstream expected;
    // If the file cannot be opened nothing is inserted, so the expected text stays empty and any
    // transcript fails the comparison.
    expected << f.rdbuf();
    builtins_selftest();
    EXPECT_EQ(host_console_take(), expected.str());
}

}  // namespace

// A name resolved once runs as the call by name does, for each family; names no
// family knows do not resolve (the call by name reports them).
TEST_F(Builtins, ResolvedNamesRunAsTheCallByName) {
    struct Case {
        const char* name;
        std::vector<Value> args;
    } cases[] = {{"abs", {N(-3)}}, {"len", {S("héllo")}}, {"get_width", {}}, {"net_recv", {}},
                 {"url_decode", {S("a%20b")}}};
    for (const Case& c : cases) {
        BuiltinTarget t;
        ASSERT_TRUE(builtin_resolve(c.name, strlen(c.name), t)) << c.name;
        // Both routes get the same arguments, and their results are compared as text, which also
        // tells apart kinds such as a number and its text.
        EXPECT_EQ(describe(builtin_run(t, c.args.data(), c.args.size())), describe(builtin_call(c.name, strlen(c.name), c.args.data(), c.args.size())))
            << c.name;
    }
    // Resolving is as exact as calling: a different case, a near miss and the empty name all fail.
    for (const char* unknown : {"atan2", "Abs", "net_hosts", ""}) {
        BuiltinTarget t;
        EXPECT_FALSE(builtin_resolve(unknown, strlen(unknown), t)) << unknown;
    }
}
