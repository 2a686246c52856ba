#pragma once
#include <cstdint>

namespace board {

// Board seam: exceptions and interrupts.
// rpi: the vector table, the core-0 timer and the PL011 receive interrupt;
// host: no vectors and no interrupts (the serial ring is fed by polling).

// Points the processor at the exception vector table.
void board_vectors_install();
// Starts the 100 Hz tick and the serial receive interrupt and unmasks interrupts;
// false where the board runs without them.
bool board_interrupts_start(uint64_t counter_freq);

// One interrupt: the tick (ticks + 1, next one in 10 ms) and the serial receiver.
void board_irq_service();
// Waits for the next interrupt (the tick or a serial byte) where the board has them
// running; returns at once where it has not (the Pi 5 polls). The host sleeps 1 ms.
// Every idle wait goes through here, so an idle system leaves the processor asleep.
void board_idle();
// Lets interrupts in again inside an exception (system calls run with them on).
void board_irq_unmask();
// Holds interrupts off while the main flow changes what a handler changes too, and
// answers the state before for board_irq_restore, so that it nests. The host has no
// interrupts; its tests' stand-in (host_irq_raise) waits here the same way.
uint64_t board_irq_mask();
// Lets interrupts in again unless they were held off before board_irq_mask.
void board_irq_restore(uint64_t state);
// Loads a process's translation tables (TTBR0_EL1) and drops stale translations.
void board_set_ttbr0(uint64_t ttbr0);

}  // namespace board
