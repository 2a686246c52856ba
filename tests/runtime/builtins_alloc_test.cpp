// Builtin dispatch and state-store lookups run thousands of times per editor frame:
// they must not allocate. This binary counts every operator new and kernel-heap byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "builtin_test_util.h"
#include "kernel/heap.h"
#include "runtime/state_store.h"

using namespace board;
using namespace kernel;
using namespace runtime;

namespace {
// Counts calls to the replaced operator new and is never lowered, so a temporary that is freed
// again before the check still shows up.
uint64_t news;
}

void* operator new(size_t n) {
    ++news;
    // malloc(0) may return null, so a zero-size request asks for one byte; a null result then
    // means real exhaustion and becomes bad_alloc.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

TEST(BuiltinAllocations, LookupsAndMatchingAllocateNothing) {
    host_console_echo(false);
    call("st_set", {S("gd_hp"), N(10)});
    call("st_set", {N(42), N(1)});
    call("st_lpush", {S("n_px"), N(3)});
    call("net_status");  // first calls may set things up
    // Built ahead of the measured loop, since making a text value may itself allocate.
    Value gd_hp = S("gd_hp"), n_px = S("n_px"), num_key = N(42), zero = N(0), minus = N(-4);
    struct Call {
        const char* name;
        std::vector<Value> args;
    };
    const Call calls[] = {
        {"abs", {minus}},
        {"max", {minus, zero}},
        {"st_get", {gd_hp}},
        {"st_get", {num_key}},
        {"st_has", {gd_hp}},
        {"st_set", {gd_hp, zero}},
        {"st_add", {gd_hp, minus}},
        {"st_lget", {n_px, zero}},
        {"st_llen", {n_px}},
        {"st_lset", {n_px, zero, minus}},
        {"len", {n_px}},
        {"net_status", {}},
        {"\xEC\x97\xB0\xEA\xB2\xB0\xEC\xA2\x85\xEB\xA3\x8C", {}},  // a network alias
    };
    for (const Call& c : calls) {
        // Both baselines are taken anew for each case, so what gtest allocates between cases is
        // not charged to the next one. The heap figure is bytes in use, so it catches growth,
        // while the news counter also catches allocations that were released.
        uint64_t news_before = news, heap_before = heap_bytes_in_use();
        for (int i = 0; i < 100; ++i)
            builtin_call(c.name, strlen(c.name), c.args.data(), c.args.size());
        EXPECT_EQ(news - news_before, 0u) << c.name;
        EXPECT_EQ(heap_bytes_in_use(), heap_before) << c.name;
    }
}

}  // namespace
