#include "runtime/state_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "runtime/number_text.h"
#include "runtime/run_context.h"

#include "builtin_test_util.h"

using namespace runtime;

namespace {

class StateStoreTest : public ::testing::Test {
protected:
    StateStore saved_store;
    GlobalTable saved_globals;
    void SetUp() override {
        saved_store.swap(state_store());
        saved_globals.swap(global_table());
    }
    void TearDown() override {
        saved_store.swap(state_store());
        saved_globals.swap(global_table());
    }
    std::string get(std::string_view key) { return describe(call("st_get", {S(key)})); }
    uint64_t word_of(std::string_view key) { return state_lookup(key)->value.bits(); }
};

TEST_F(StateStoreTest, GetSetHasAdd) {
    EXPECT_EQ(describe(call("st_get", {S("missing")})), "0");
    EXPECT_EQ(describe(call("st_get", {S("missing"), S("x")})), "'x'");
    EXPECT_EQ(describe(call("st_has", {S("missing")})), "0");

    call("st_set", {N(5), S("a")});
    EXPECT_EQ(get("5"), "'a'");
    call("st_set", {S("k")});
    EXPECT_EQ(describe(call("st_has", {S("k")})), "1");
    EXPECT_EQ(get("k"), "()");
    call("st_set", {L({S("n"), N(1)}), N(3)});  // a list key is its display text
    EXPECT_EQ(get("[n, 1]"), "3");
    call("st_set", {});
    EXPECT_EQ(get(""), "()");

    EXPECT_EQ(describe(call("st_add", {S("n"), N(2)})), "2");
    EXPECT_EQ(describe(call("st_add", {S("n"), S("0.5")})), "2.5");
    EXPECT_EQ(describe(call("st_add", {S("n")})), "2.5");
    call("st_set", {S("t"), S("text")});
    EXPECT_EQ(describe(call("st_add", {S("t"), N(2)})), "2");
    EXPECT_FALSE(state_lookup("t")->shared);
}

TEST_F(StateStoreTest, ListOperationsOnAbsentAndNonListKeys) {
    call("st_lpush", {S("l"), N(1)});
    EXPECT_EQ(get("l"), "[1]");
    call("st_set", {S("m"), N(7)});
    call("st_lpush", {S("m"), N(1)});
    EXPECT_EQ(get("m"), "[1]");
    call("st_lpush", {S("p")});
    EXPECT_EQ(get("p"), "[()]");

    call("st_set", {S("s"), S("abc")});
    EXPECT_EQ(describe(call("st_lget", {S("s"), N(0)})), "0");
    EXPECT_EQ(describe(call("st_llen", {S("s")})), "0");
    EXPECT_EQ(describe(call("st_llen", {S("absent")})), "0");
    call("st_ldel", {S("absent"), N(0)});
    call("st_ldel", {S("s"), N(0)});
    EXPECT_EQ(describe(call("st_has", {S("absent")})), "0");
    EXPECT_EQ(get("s"), "'abc'");

    call("st_lclear", {S("l")});
    EXPECT_EQ(describe(call("st_llen", {S("l")})), "0");
    EXPECT_EQ(describe(call("st_has", {S("l")})), "1");
}

TEST_F(StateStoreTest, ListSetGetDelete) {
    call("st_lpush", {S("l"), N(1)});
    call("st_lset", {S("l"), N(3), N(9)});
    EXPECT_EQ(get("l"), "[1, 0, 0, 9]");
    call("st_lset", {S("l"), N(-2), S("a")});
    call("st_lset", {S("l"), S("nan"), S("b")});
    call("st_lset", {S("l"), N(2.9), S("c")});
    EXPECT_EQ(get("l"), "['b', 0, 'c', 9]");
    call("st_lset", {S("l"), N(1)});
    EXPECT_EQ(get("l"), "['b', (), 'c', 9]");

    call("st_lset", {S("big"), N(4194304), N(9)});
    call("st_lset", {S("big"), N(1e300), N(9)});
    EXPECT_EQ(describe(call("st_has", {S("big")})), "0");
    call("st_lset", {S("big"), N(4194303.5), N(9)});
    EXPECT_EQ(describe(call("st_llen", {S("big")})), "4194304");

    EXPECT_EQ(describe(call("st_lget", {S("l"), N(2.7)})), "'c'");
    EXPECT_EQ(describe(call("st_lget", {S("l"), N(-1)})), "0");
    EXPECT_EQ(describe(call("st_lget", {S("l"), N(4)})), "0");
    EXPECT_EQ(describe(call("st_lget", {S("l")})), "'b'");

    call("st_ldel", {S("l"), N(5)});
    call("st_ldel", {S("l"), N(-1)});
    EXPECT_EQ(get("l"), "['b', (), 'c', 9]");
    call("st_ldel", {S("l"), N(1.5)});
    EXPECT_EQ(get("l"), "['b', 'c', 9]");
    call("st_ldel", {S("l")});
    call("st_ldel", {S("l"), N(1)});
    EXPECT_EQ(get("l"), "['c']");
}

// C++ callers reach the list operations without making argument values; the store
// must come out as the names leave it, edges included.
TEST_F(StateStoreTest, DirectListOperationsLeaveWhatTheNamesLeave) {
    // The names read an index as a number would be; "nan" is how a program gives NaN.
    const std::pair<const char*, double> indexes[] = {
        {"3", 3}, {"-2", -2}, {"nan", NAN}, {"2.9", 2.9}, {"0", 0}, {"4194304", 4194304}, {"1e300", 1e300}, {"1", 1}};
    call("st_set", {S("by_name"), S("text")});
    state_set("direct", S("text"), 1);
    call("st_ldel", {S("by_name"), N(0)});
    state_list_delete("direct", 0);
    EXPECT_EQ(get("direct"), "'text'");
    for (const auto& [text, index] : indexes) {
        SCOPED_TRACE(text);
        call("st_lset", {S("by_name"), S(text), N(5)});
        state_list_set("direct", index, N(5));
        EXPECT_EQ(get("direct"), get("by_name"));
        call("st_lpush", {S("by_name"), N(7)});
        state_list_push("direct", N(7));
        call("st_ldel", {S("by_name"), S(text)});
        state_list_delete("direct", index);
        EXPECT_EQ(get("direct"), get("by_name"));
    }
    call("st_lclear", {S("by_name")});
    state_list_clear("direct");
    EXPECT_EQ(get("direct"), "[]");
    EXPECT_EQ(get("by_name"), "[]");
    state_list_delete("absent", 0);
    EXPECT_EQ(state_lookup("absent"), nullptr);
}

TEST_F(StateStoreTest, ListHandedOutIsCopiedOnceBeforeItChanges) {
    call("st_lpush", {S("l"), N(1)});
    call("st_lpush", {S("l"), N(2)});
    Value v = call("st_get", {S("l")});
    EXPECT_TRUE(state_lookup("l")->shared);
    uint64_t handed_out = word_of("l");

    call("st_lpush", {S("l"), N(3)});
    uint64_t copy = word_of("l");
    EXPECT_NE(copy, handed_out);
    EXPECT_FALSE(state_lookup("l")->shared);
    call("st_lpush", {S("l"), N(4)});
    call("st_lset", {S("l"), N(0), N(0)});
    call("st_ldel", {S("l"), N(1)});
    EXPECT_EQ(word_of("l"), copy);  // later changes work in place
    // Reading items and lengths neither copies nor marks the list shared.
    call("st_lget", {S("l"), N(0)});
    call("st_llen", {S("l")});
    call("st_lpush", {S("l"), N(5)});
    EXPECT_EQ(word_of("l"), copy);

    EXPECT_EQ(describe(v), "[1, 2]");
    EXPECT_EQ(get("l"), "[0, 3, 4, 5]");
}

TEST_F(StateStoreTest, StoredListIsNeverChangedUnderTheProgram) {
    Value v = L({N(1)});
    call("st_set", {S("l"), v});
    call("st_lpush", {S("l"), N(2)});
    call("st_lset", {S("l"), N(0), N(7)});
    EXPECT_EQ(describe(v), "[1]");
    EXPECT_EQ(get("l"), "[7, 2]");

    // An older view of a vector: the store copies what the view shows.
    Value a = L({N(1)});
    Value b = list_append(a, N(2));
    call("st_set", {S("a"), a});
    call("st_lpush", {S("a"), N(9)});
    EXPECT_EQ(get("a"), "[1, 9]");
    EXPECT_EQ(describe(b), "[1, 2]");
    EXPECT_EQ(describe(a), "[1]");
}

TEST_F(StateStoreTest, GlobalTable) {
    EXPECT_TRUE(call("__vesk_global", {S("x")}).is_none());
    EXPECT_TRUE(call("__vesk_global_set", {S("x"), N(3)}).is_none());
    EXPECT_EQ(describe(call("__vesk_global", {S("x")})), "3");
    call("__vesk_global_set", {S("x"), S("y")});
    EXPECT_EQ(describe(call("__vesk_global", {S("x")})), "'y'");
    // Names come only from strings: anything else is the empty name.
    call("__vesk_global_set", {N(5), N(1)});
    EXPECT_EQ(describe(call("__vesk_global", {S("")})), "1");
    EXPECT_EQ(describe(call("__vesk_global", {N(7)})), "1");
    EXPECT_EQ(describe(call("__vesk_global", {})), "1");
    call("__vesk_global_set", {S("z")});
    EXPECT_TRUE(global_lookup("z") && global_lookup("z")->is_none());
    size_t before = global_table().size();
    call("__vesk_global_set", {});
    EXPECT_EQ(global_table().size(), before);
}

TEST_F(StateStoreTest, MovedOutStoreComesBackUnchanged) {
    call("st_set", {S("keep"), N(1)});
    StateStore outer;
    outer.swap(state_store());
    EXPECT_EQ(get("keep"), "0");
    call("st_set", {S("keep"), N(2)});
    call("st_set", {S("run"), N(3)});
    state_store().swap(outer);
    outer.clear();
    EXPECT_EQ(get("keep"), "1");
    EXPECT_EQ(describe(call("st_has", {S("run")})), "0");
}

}  // namespace

// The hash index must follow the entries through moves (how runs are isolated) and
// through growth, and the table still iterates in key order.
TEST(KeyedTable, IndexFollowsEntriesThroughMovesAndGrowth) {
    KeyedTable<int> t;
    for (int i = 0; i < 2000; i++) t.get_or_insert("k" + std::to_string(i), i);
    t.get_or_insert("k7", -1) = 70;  // found, not replaced by the initial value
    KeyedTable<int> moved = std::move(t);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.find("k1"), nullptr);
    KeyedTable<int> back;
    back.get_or_insert("stale", 1);
    back = std::move(moved);
    EXPECT_EQ(back.find("stale"), nullptr);
    ASSERT_NE(back.find("k7"), nullptr);
    EXPECT_EQ(*back.find("k7"), 70);
    for (int i : {0, 999, 1999}) EXPECT_EQ(*back.find("k" + std::to_string(i)), i);
    EXPECT_EQ(back.find("k2000"), nullptr);
    EXPECT_EQ(back.size(), 2000u);
    std::string last;
    for (const auto& [key, value] : back) {
        EXPECT_LT(last, std::string_view(key));
        last = std::string_view(key);
    }
}

// Keys are hashed and compared a word at a time: texts of every length up to past two
// words, and pairs that differ in one byte anywhere (first, middle, last, in the
// overlap of the two words read), must find exactly their own entry.
TEST(KeyedTable, KeysOfEveryLengthDifferingInOneByte) {
    KeyedTable<int> t;
    std::vector<std::string> keys;
    for (size_t n = 0; n <= 40; n++) {
        std::string base(n, 'a');
        for (size_t i = 0; i < n; i++) base[i] = static_cast<char>('a' + (i * 7) % 26);
        keys.push_back(base);
        for (size_t at = 0; at < n; at++) {
            std::string other = base;
            other[at] = static_cast<char>(other[at] ^ 0x20);
            keys.push_back(other);
        }
    }
    keys.push_back(std::string("\0x", 2));  // a zero byte is part of the key
    keys.push_back(std::string("\0y", 2));
    for (size_t i = 0; i < keys.size(); i++) t.get_or_insert(keys[i], static_cast<int>(i));
    ASSERT_EQ(t.size(), keys.size());
    for (size_t i = 0; i < keys.size(); i++) {
        ASSERT_NE(t.find(keys[i]), nullptr) << keys[i];
        EXPECT_EQ(*t.find(keys[i]), static_cast<int>(i)) << keys[i];
        std::string longer = keys[i] + "!";
        EXPECT_EQ(t.find(longer), nullptr) << longer;
    }
}

// Text joined with a number inside a program run may hand out a string it made before
// for the same text: the results read exactly as fresh joins do, in either order, for
// more distinct keys than are remembered, and every string goes back when the run ends.
TEST(StringJoins, RepeatedKeysReadAsFreshJoins) {
    kernel::kernel_ensure_init();
    const double numbers[] = {0, -0.0, 7, -7, 42, 99, 1e15 - 1, -(1e15 - 1), 1e15, 0.5, -2.25, 1e300};
    uint64_t before = kernel::heap_bytes_in_use();
    {
        RunContext run;
        RunContextScope scope(run);
        for (int round = 0; round < 3; round++) {
            for (int i = 0; i < 700; i++) {  // more keys than the run remembers
                Value k = string_concat(make_string("k"), Value::number(i % 350));
                ASSERT_EQ(string_bytes(k), "k" + std::to_string(i % 350));
            }
            for (double x : numbers) {
                std::string digits;
                number_to_text(digits, x);
                EXPECT_EQ(string_text(string_concat(make_string("key"), Value::number(x))), "key" + digits);
                EXPECT_EQ(string_text(string_concat(Value::number(x), make_string("/n"))), digits + "/n");
            }
        }
    }
    EXPECT_EQ(kernel::heap_bytes_in_use(), before);
}
