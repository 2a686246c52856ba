/*
 * Trades one message at a time with the VideoCore firmware, which writes its answer over the
 * request. A caller builds its request in mailbox_buffer, runs mailbox_call and reads the answer
 * from the same words, so it must be done with them before the next request is built.
 */
#include "drivers/mailbox.h"

#include "drivers/mailbox_messages.h"
#include "drivers/mmio.h"
#include "kernel/board.h"

using namespace kernel;

namespace drivers {

alignas(64) uint32_t mailbox_buffer[40];

namespace {
constexpr uint32_t kFull = 1u << 31;
constexpr uint32_t kEmpty = 1u << 30;
constexpr uint32_t kPolls = 10000001;

uint64_t mailbox_base() { return peri_base + (board_is_pi5 ? 0x13880 : 0xB880); }

// The firmware reads and writes memory behind the caches.
void flush_buffer() {
    uint64_t p = reinterpret_cast<uint64_t>(mailbox_buffer);
    // Three 64-byte steps cover the 160-byte buffer. The first flush pushes the request out to
    // memory; the one after the answer drops stale lines.
    for (int i = 0; i < 3; i++) asm volatile("dc civac, %0" ::"r"(p + 64 * i) : "memory");
    asm volatile("dsb sy" ::: "memory");
}
}  // namespace

bool mailbox_call() {
    // The test board has no VideoCore: every question goes unanswered.
    if (board_kind == kBoardVersalVirt) return false;
    uint64_t mb = mailbox_base();
    flush_buffer();
    uint32_t polls = 0;
    while (mmio_read(mb + 0x18) & kFull) {
        if (++polls >= kPolls) return false;
        asm volatile("isb");
    }
    // The 64-byte alignment leaves the low bits of the address free to carry channel 8.
    uint32_t word = static_cast<uint32_t>(reinterpret_cast<uint64_t>(mailbox_buffer)) | 8;
    mmio_write(mb + 0x20, word);
    polls = 0;
    for (;;) {
        if (mmio_read(mb + 0x18) & kEmpty) {
            if (++polls >= kPolls) return false;
            asm volatile("isb");
            continue;
        }
        // Any other word is taken out and ignored.
        if (mmio_read(mb) == word) break;
    }
    flush_buffer();
    return mailbox_buffer[1] == 0x80000000u;
}

void mailbox_get_edid(uint8_t* record) {
    mailbox_edid_request(mailbox_buffer);
    if (!mailbox_call()) {
        record[0] = 0;
        return;
    }
    mailbox_edid_answer(mailbox_buffer, record);
}

}  // namespace drivers
