// The Pi 3/4 interrupt sources: the core-0 physical timer (the 100 Hz tick) through the
// local interrupt controller, and the PL011 receiver through the legacy controller.
#include "board/irq.h"

#include "drivers/mmio.h"
#include "drivers/pl011.h"
#include "kernel/board.h"
#include "kernel/kernel_init.h"
#include "kernel/trap.h"

using namespace kernel;
using namespace drivers;

namespace board {

extern "C" char exception_vectors[];

namespace {
constexpr uint64_t kCore0TimerControl = 0x40000040;
constexpr uint64_t kCore0IrqSource = 0x40000060;
constexpr uint32_t kUartIrqBit = 1u << 25;  // IRQ 57 in the second bank

bool interrupts_on = false;

void timer_rearm() { asm volatile("msr cntp_tval_el0, %0" ::"r"(counter_freq / 100)); }
}  // namespace

void board_vectors_install() {
    asm volatile("msr vbar_el1, %0; isb" ::"r"(exception_vectors));
}

bool board_interrupts_start(uint64_t) {
    mmio_write(kCore0TimerControl, 2);              // non-secure physical timer -> IRQ
    mmio_write(peri_base + 0xB214, kUartIrqBit);    // enable IRQ 57
    timer_rearm();
    asm volatile("msr cntp_ctl_el0, %0" ::"r"(uint64_t{1}));
    asm volatile("msr daifclr, #3");
    interrupts_on = true;
    return true;
}

void board_idle() {
    if (interrupts_on) asm volatile("dsb sy\n wfi" ::: "memory");
}

void board_irq_service() {
    if (mmio_read(kCore0IrqSource) & 2) {
        ticks = ticks + 1;
        timer_rearm();
    }
    if (mmio_read(peri_base + 0xB208) & kUartIrqBit) {
        // Clear first, then drain all of it: a byte that lands after the last look at
        // the FIFO raises a new interrupt instead of waiting behind a cleared one.
        mmio_write(pl011_base() + kUartIcr, kUartRxInterrupts);
        if (!pl011_drain_rx()) pl011_rx_interrupts(false);  // full: board_serial_poll turns it back on
    }
}

void board_irq_unmask() { asm volatile("msr daifclr, #3"); }

uint64_t board_irq_mask() {
    uint64_t daif;
    asm volatile("mrs %0, daif" : "=r"(daif));
    asm volatile("msr daifset, #2" ::: "memory");
    return daif;
}

void board_irq_restore(uint64_t state) { asm volatile("msr daif, %0" ::"r"(state) : "memory"); }

void board_set_ttbr0(uint64_t ttbr0) {
    asm volatile(
        "msr ttbr0_el1, %0\n isb\n dsb ishst\n tlbi vmalle1is\n dsb ish\n isb" ::"r"(ttbr0)
        : "memory");
}

}  // namespace board
