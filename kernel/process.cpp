#include "kernel/process.h"

#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "board/irq.h"
#include "kernel/console.h"

using namespace base;
using namespace board;

namespace kernel {

ProcessSlot process_slots[kProcessSlots];
uint64_t current_slot = 0;
extern "C" {
uint64_t kernel_sp_save = 0;
}

namespace {
constexpr uint64_t kTableMask = 0x0000FFFFFFFFF000ull;
constexpr uint64_t kValid = 1, kTable = 2, kEl0Access = 1u << 6;

uint64_t entry(uint64_t table, uint64_t va, int shift) {
    return reinterpret_cast<const uint64_t*>(table & kTableMask)[(va >> shift) & 511];
}

bool page_ok(uint64_t ttbr0, uint64_t p) {
    // Levels 0 and 1 must be tables: a block there has no next level to follow.
    uint64_t d = entry(ttbr0, p, 39);
    if (!(d & kValid) || !(d & kTable)) return false;
    d = entry(d, p, 30);
    if (!(d & kValid) || !(d & kTable)) return false;
    d = entry(d, p, 21);
    if (!(d & kValid)) return false;
    if (d & kTable) {
        d = entry(d, p, 12);
        if (!(d & kValid)) return false;
    }
    return d & kEl0Access;
}

int64_t sys_write(uint64_t fd, uint64_t buf, uint64_t len) {
    ProcessSlot& me = process_slots[current_slot];
    if (fd != 1 && fd != 2) return kEBADF;
    if (len > 4096) return kEFAULT;
    if (len == 0) return 0;
    if (!user_buffer_ok(me.ttbr0, buf, len)) return kEFAULT;
    console_write(reinterpret_cast<const char*>(buf), len);
    return static_cast<int64_t>(len);
}

int64_t sys_path(uint64_t text, uint64_t len) {
    if (len < 1 || len > 255) return kEINVAL;
    if (!user_buffer_ok(process_slots[current_slot].ttbr0, text, len)) return kEFAULT;
    char copy[256] = {};
    memcpy(copy, reinterpret_cast<const void*>(text), len);
    if (!utf8_valid(std::string_view(copy, len))) return kEFAULT;
    return kENOSYS;  // paths are not served to processes
}

int64_t sys_wait(uint64_t slot) {
    if (slot >= kProcessSlots || process_slots[slot].state == kSlotFree) return kEINVAL;
    if (process_slots[slot].state == kSlotExited) return process_slots[slot].exit_code;
    ProcessSlot& me = process_slots[current_slot];
    me.state = kSlotWaiting;
    me.wait_arg = slot;
    return 0;  // replaced by the exit code when the slot exits
}

int64_t sys_sleep(uint64_t ms) {
    ProcessSlot& me = process_slots[current_slot];
    // Rounded up without (ms + 9) / 10, which wraps a huge sleep around to "now".
    me.state = kSlotSleeping;
    me.wait_arg = ticks + ms / 10 + (ms % 10 != 0);
    return 0;
}
}  // namespace

TrapFrame* saved_frame(uint64_t slot) {
    return reinterpret_cast<TrapFrame*>(process_slots[slot].kstack_top - sizeof(TrapFrame));
}

bool user_buffer_ok(uint64_t ttbr0, uint64_t address, uint64_t length) {
    uint64_t end = address + length;
    if (end < address) return false;
    for (uint64_t p = address & ~4095ull; p < end; p += 4096) {
        if (!page_ok(ttbr0, p)) return false;
        if (p + 4096 < p) break;
    }
    return true;
}

void wake_sleepers() {
    for (int i = 0; i < kProcessSlots; i++) {
        ProcessSlot& s = process_slots[i];
        if (s.state == kSlotSleeping && s.wait_arg <= ticks) {
            saved_frame(i)->x[0] = 0;
            s.state = kSlotRunnable;
        } else if (s.state == kSlotWaiting && process_slots[s.wait_arg].state == kSlotExited) {
            saved_frame(i)->x[0] = static_cast<uint64_t>(static_cast<int64_t>(process_slots[s.wait_arg].exit_code));
            s.state = kSlotRunnable;
        }
    }
}

TrapFrame* schedule_next(TrapFrame* interrupted, bool from_irq) {
    uint64_t chosen = kProcessSlots;
    for (uint64_t i = 1; i <= kProcessSlots; i++) {
        uint64_t s = (current_slot + i) % kProcessSlots;
        if (process_slots[s].state == kSlotRunnable) {
            chosen = s;
            break;
        }
    }
    if (chosen == kProcessSlots) return nullptr;
    if (chosen == current_slot) return interrupted;
    TrapFrame* mine = saved_frame(current_slot);
    if (from_irq && mine != interrupted) memcpy(mine, interrupted, sizeof(TrapFrame));
    current_slot = chosen;
    board_set_ttbr0(process_slots[chosen].ttbr0);
    return saved_frame(chosen);
}

TrapFrame* syscall_run(TrapFrame* frame) {
    board_irq_unmask();
    uint64_t* x = frame->x;
    int64_t result;
    switch (x[8]) {
        case 0:
            process_slots[current_slot].state = kSlotExited;
            process_slots[current_slot].exit_code = static_cast<int32_t>(x[0]);
            result = static_cast<int64_t>(x[0]);  // never seen: the process is gone
            break;
        case 1: result = sys_write(x[0], x[1], x[2]); break;
        case 8: result = sys_path(x[0], x[1]); break;
        case 9: result = sys_wait(x[0]); break;
        case 10:
        case 13: result = 0; break;
        case 11: result = static_cast<int64_t>(current_slot); break;
        case 12: result = sys_sleep(x[0]); break;
        default: result = kENOSYS; break;
    }
    x[0] = static_cast<uint64_t>(result);
    wake_sleepers();
    return schedule_next(frame, false);
}

}  // namespace kernel
