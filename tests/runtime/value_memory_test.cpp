/*
 * Compares heap bytes in use before and after work on strings and lists, to show that values give
 * their memory back once nothing reaches them. Three tests take a baseline, build and drop values,
 * then compare; the last asks for more than the heap can give and turns the halt into a C++
 * exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/host_board.h"
#include "kernel/heap.h"
#include "runtime/value.h"

using namespace board;
using namespace kernel;
using namespace runtime;

namespace {

Value num_list(int i) { return list_append(list_new(), Value::number(i)); }

TEST(ValueMemory, DroppedValuesGoBackToTheHeap) {
    Value keep = make_string("kept");
    Value kept_list = list_append(list_append(list_new(), keep), Value::number(1));
    Value newest = list_append(kept_list, keep);  // from now on appends to kept_list copy
    // Taken once the long-lived values exist, so a difference at the end can come only from the
    // loop.
    const uint64_t before = heap_bytes_in_use();
    for (int i = 0; i < 1000000; i++) {
        Value s = string_concat(make_string("item "), Value::number(i));
        Value l = list_append(list_new(), s);
        l = list_append(l, num_list(i));
        Value older = list_append(kept_list, s);
        l = list_index_set(l, older, 0);
    }
    EXPECT_EQ(heap_bytes_in_use(), before);
    EXPECT_EQ(value_to_text(keep), "kept");
    EXPECT_EQ(value_to_text(kept_list), "[kept, 1]");
}

TEST(ValueMemory, ReachableValuesOutliveTheirMakers) {
    const uint64_t before = heap_bytes_in_use();
    {
        Value inner;
        Value outer;
        {
            Value s = make_string("deep");
            inner = list_append(list_new(), s);
            outer = list_append(list_new(), inner);
        }
        inner = Value();  // only outer reaches the list now
        Value item = list_index_get(list_index_get(outer, 0), 0);
        EXPECT_EQ(value_to_text(item), "deep");
        Value copy = outer;
        outer = Value();
        EXPECT_EQ(value_to_text(copy), "[[deep]]");
    }
    EXPECT_EQ(heap_bytes_in_use(), before);
}

TEST(ValueMemory, DeeplyNestedListDisplaysAndFreesWithoutRecursion) {
    const uint64_t before = heap_bytes_in_use();
    {
        constexpr int kDepth = 1000000;
        Value v = list_new();
        for (int i = 0; i < kDepth; i++) v = list_append(list_new(), v);
        std::string text = value_to_text(v);
        // The innermost list shows as "[]" and each wrap adds two brackets: 2 × 1,000,001 =
        // 2,000,002 characters.
        ASSERT_EQ(text.size(), 2u * (kDepth + 1));
        EXPECT_EQ(text.substr(0, 3), "[[[");
        EXPECT_EQ(text.substr(text.size() - 3), "]]]");
    }
    EXPECT_EQ(heap_bytes_in_use(), before);
}

TEST(ValueMemory, ExhaustedHeapStopsTheSystem) {
    struct Panic : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    host_console_echo(false);
    // Drops text captured earlier; the panic message is compared whole, so leftovers would fail
    // the test.
    host_console_take();
    // Throwing carries control out of make_string back to the test, with the console text as the
    // exception's message.
    host_set_halt_handler([] { throw Panic(host_console_take()); });
    std::string huge(100u << 20, 'x');  // larger than the heap's biggest block
    try {
        make_string(huge);
        ADD_FAILURE() << "no panic";
    } catch (const Panic& p) {
        EXPECT_EQ(std::string(p.what()), "KERNEL PANIC: out of memory (heap allocator exhausted)\n");
    }
    // The handler and the echo setting outlive this test, so both are put back for the tests that
    // follow.
    host_set_halt_handler(nullptr);
    host_console_echo(true);
}

}  // namespace
