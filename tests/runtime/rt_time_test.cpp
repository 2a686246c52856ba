/*
 * Sets the host's counter by hand to check that uptime and rt_time turn ticks into time without
 * overflowing, then checks that the runtime table keeps its entries in a fixed order. The clock
 * test starts the kernel before it uses the counter frequency and the boot count, from which all
 * its times are measured, and it must release the clock at the end.
 */
#include <gtest/gtest.h>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "runtime/rt_table.h"
#include "runtime/value.h"

using namespace board;
using namespace kernel;
using namespace runtime;

namespace {

TEST(RuntimeClock, MicrosecondsSinceBootWithoutOverflow) {
    kernel_ensure_init();
    ASSERT_EQ(counter_freq, 62500000u);  // the host's counter runs at the Pi's rate
    // ticks × 10^6 ÷ frequency, worked out in 128 bits.
    auto exact_us = [](uint64_t ticks) {
        return static_cast<uint64_t>(static_cast<unsigned __int128>(ticks) * 1000000 / 62500000);
    };
    struct Case {
        uint64_t ticks;
        uint64_t us;
    };
    // 5.4 × 10^14 ticks times 10^6 is far above 2^64, about 1.8 × 10^19. The extra 125 ticks are
    // exactly 2 µs at 62.5 ticks each.
    const uint64_t hundred_days = 62500000ull * 86400 * 100 + 125;  // ticks × 10^6 passes 2^64
    // The last row puts the counter at exactly UINT64_MAX, the highest value it can take before
    // adding boot_count would wrap.
    const Case cases[] = {
        {0, 0},
        {62, 0},  // 0.992 µs
        {63, 1},
        {62500000, 1000000},
        {hundred_days, 8640000000000ull + 2},
        {uint64_t{1} << 63, exact_us(uint64_t{1} << 63)},
        {UINT64_MAX - boot_count, exact_us(UINT64_MAX - boot_count)},
    };
    for (const Case& c : cases) {
        host_clock_set(boot_count + c.ticks);
        EXPECT_EQ(uptime_us(), c.us) << c.ticks;
        EXPECT_EQ(uptime_ms(), c.us / 1000) << c.ticks;
        EXPECT_EQ(rt_time(), double_to_word(static_cast<double>(c.us) / 1000000.0)) << c.ticks;
    }
    // A counter behind the boot count must read as 0; a plain unsigned subtraction would wrap to a
    // huge time.
    host_clock_set(boot_count - 1);
    EXPECT_EQ(uptime_us(), 0u);
    host_clock_release();
}

TEST(RuntimeTable, SlotOrderIsFixed) {
    const void* expected[25] = {
        reinterpret_cast<const void*>(rt_index),    reinterpret_cast<const void*>(rt_mod),
        reinterpret_cast<const void*>(rt_le),       reinterpret_cast<const void*>(rt_mul),
        reinterpret_cast<const void*>(rt_div),      reinterpret_cast<const void*>(rt_lt),
        reinterpret_cast<const void*>(rt_sub),      reinterpret_cast<const void*>(rt_ge),
        reinterpret_cast<const void*>(rt_gt),       reinterpret_cast<const void*>(rt_builtin),
        reinterpret_cast<const void*>(rt_time),     reinterpret_cast<const void*>(rt_abs),
        reinterpret_cast<const void*>(rt_add),      reinterpret_cast<const void*>(rt_ceil),
        reinterpret_cast<const void*>(rt_cos),      reinterpret_cast<const void*>(rt_eq),
        reinterpret_cast<const void*>(rt_floor),    reinterpret_cast<const void*>(rt_new_list),
        reinterpret_cast<const void*>(rt_list_push), reinterpret_cast<const void*>(rt_ne),
        reinterpret_cast<const void*>(rt_round),    reinterpret_cast<const void*>(rt_sin),
        reinterpret_cast<const void*>(rt_sqrt),     reinterpret_cast<const void*>(rt_len),
        reinterpret_cast<const void*>(rt_str_lit),
    };
    // Slots are compared by address, so swapping two entries fails here even when their signatures
    // match.
    for (int i = 0; i < 25; i++) EXPECT_EQ(runtime_abi_table.entries[i], expected[i]) << "slot " << i;
}

}  // namespace
