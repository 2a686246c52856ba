/*
 * Brings up an Ethernet MAC and its PHY, then moves frames by polling two descriptor rings in DMA
 * memory. gem_init has to succeed first: it resets the MAC, settles the address, negotiates the
 * link through the MDIO helpers, builds the rings, and only then enables traffic and fills
 * eth_device. Sending and receiving share that state; each works at its own head index and hands a
 * slot to the MAC by clearing a bit in its descriptor, with barriers ordering memory against
 * register writes. While no device is running, both return at once.
 */
#include "drivers/gem.h"

#include <cstring>

#include "board/cpu.h"
#include "kernel/console.h"
#include "kernel/dma_window.h"
#include "kernel/frames.h"
#include "kernel/phys.h"
#include "kernel/print.h"
#include "kernel/uptime.h"

using namespace board;
using namespace kernel;

namespace drivers {

EthDevice eth_device{};

namespace {

enum : uint32_t {
    kNcr = 0x000,
    kNcfgr = 0x004,
    kNsr = 0x008,
    kDmaCfg = 0x010,
    kTsr = 0x014,
    kRxQueue = 0x018,
    kTxQueue = 0x01C,
    kRsr = 0x020,
    kIsr = 0x024,
    kIntDisable = 0x02C,
    kPhyMaint = 0x034,
    kSpecAddrBottom = 0x088,
    kSpecAddrTop = 0x08C,
    kModuleId = 0x0FC,
    kDesignCfg6 = 0x294,
    kTxQueueQ = 0x440,
    kRxQueueQ = 0x480,
};

// Bit 1 selects full duplex: negotiated() answers the same value without it, 0x00162400, for a
// half-duplex gigabit link.
constexpr uint32_t kNcfgrGigabit = 0x00162402;
constexpr uint32_t kDmaConfig = 0x00180710;
// A set used bit marks a transmit slot the driver may fill. Wrap belongs on the last slot of the
// ring and has to be written again with each reuse of that slot.
constexpr uint32_t kTxUsed = 0x80000000u, kTxWrap = 0x40000000u, kTxLast = 0x8000u;
// These flags share a word with the buffer address, so receive buffers must start at multiples of
// 4. Owned set means the slot holds a frame for the driver; clear means the MAC may fill it.
constexpr uint32_t kRxOwned = 1, kRxWrap = 2;
constexpr uint8_t kFallbackMac[6] = {0x02, 0x56, 0x65, 0x73, 0x6B, 0x4F};

void barrier() {
#if defined(__aarch64__)
    asm volatile("dsb sy" ::: "memory");
#else
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
#endif
}

uint32_t* word_at(uint64_t address) { return reinterpret_cast<uint32_t*>(phys_ptr(address)); }

// Spins with the yield hint until NSR bit 2 (management idle) is set or `us` pass.
bool wait_mdio_idle(GemRegs& r, uint64_t us) {
    uint64_t deadline = uptime_us() + us;
    while (!(r.read(kNsr) & 4)) {
        if (uptime_us() >= deadline) return false;
        board_yield();
    }
    return true;
}

// A failed read counts as 0, so negotiated() sees a timeout as "ability not offered" and falls
// towards the slowest mode.
uint16_t read_or_zero(GemRegs& r, uint32_t phy, uint32_t reg) {
    MdioRead m = mdio_read(r, phy, reg);
    return m.ok ? m.value : 0;
}

void print_mac(const uint8_t mac[6]) {
    console_write("  MAC ");
    for (int i = 0; i < 6; i++) {
        if (i) console_write(":");
        char d[2] = {"0123456789abcdef"[mac[i] >> 4], "0123456789abcdef"[mac[i] & 15]};
        console_write(d, 2);
    }
    console_write("\n");
}

void choose_mac(GemRegs& r, uint8_t mac[6]) {
    uint32_t bottom = r.read(kSpecAddrBottom), top = r.read(kSpecAddrTop);
    // The first address byte sits in the lowest bits: a bottom word of 0x44332211 gives
    // 11:22:33:44.
    for (int i = 0; i < 4; i++) mac[i] = static_cast<uint8_t>(bottom >> (8 * i));
    mac[4] = static_cast<uint8_t>(top);
    mac[5] = static_cast<uint8_t>(top >> 8);
    bool zero = true, ones = true;
    for (int i = 0; i < 6; i++) {
        zero = zero && mac[i] == 0;
        ones = ones && mac[i] == 0xFF;
    }
    // Bit 0 of the first byte marks a group address, which no station may use as its own. The
    // replacement takes the low 24 bits of the board serial, so it stays the same across boots.
    if (zero || ones || (mac[0] & 1)) {
        uint32_t serial = 0;
        if (r.board_serial(serial)) {
            const uint8_t fixed[6] = {0xD8, 0x3A, 0xDD, static_cast<uint8_t>(serial >> 16),
                                      static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
            memcpy(mac, fixed, 6);
        } else {
            memcpy(mac, kFallbackMac, 6);
        }
    }
    r.write(kSpecAddrBottom, uint32_t{mac[0]} | uint32_t{mac[1]} << 8 | uint32_t{mac[2]} << 16 |
                                 uint32_t{mac[3]} << 24);
    // The top word goes last because a GEM address filter is switched off by a write to the bottom
    // word and on again by one to the top.
    r.write(kSpecAddrTop, uint32_t{mac[4]} | uint32_t{mac[5]} << 8);
    print_mac(mac);
}

// The first MDIO address whose register 2 reads as neither 0 nor 0xFFFF; -1 if none.
int find_phy(GemRegs& r, uint16_t& id1) {
    for (uint32_t a = 0; a < 32; a++) {
        MdioRead m = mdio_read(r, a, 2);
        // An address where nothing answers usually reads as all ones, since the MDIO line is
        // pulled up.
        if (m.ok && m.value != 0x0000 && m.value != 0xFFFF) {
            id1 = m.value;
            return static_cast<int>(a);
        }
    }
    return -1;
}

// Clock-delay set-up of the gigabit PHYs with shadow registers.
void phy_clock_delays(GemRegs& r, uint32_t phy) {
    // Both registers are windows onto shadow registers: the first write selects what the next read
    // returns, and the modified value then goes back. A failed read skips the write, so no made-up
    // bits reach the PHY.
    mdio_write(r, phy, 0x18, 0x7007);
    MdioRead misc = mdio_read(r, phy, 0x18);
    if (misc.ok) mdio_write(r, phy, 0x18, static_cast<uint16_t>(misc.value | 0x8107));
    mdio_write(r, phy, 0x1C, 0x0C00);
    MdioRead clk = mdio_read(r, phy, 0x1C);
    // Keeps the low nine bits and forces bits 9, 10, 11 and 15: a read of 0x0C55 is written back
    // as 0x8E55.
    if (clk.ok) mdio_write(r, phy, 0x1C, static_cast<uint16_t>(0x8E00 | (clk.value & 0x01FF)));
}

bool link_bit(GemRegs& r, uint32_t phy) {
    // The link bit latches low, so the first read may still report an earlier drop; it is thrown
    // away and the second gives the present state.
    mdio_read(r, phy, 1);
    MdioRead second = mdio_read(r, phy, 1);
    return second.ok && (second.value & 4);
}

// Prints the speed line and answers the NCFGR value and the speed.
uint32_t negotiated(GemRegs& r, uint32_t phy, uint32_t& speed) {
    uint16_t stat1000 = read_or_zero(r, phy, 10), ctrl1000 = read_or_zero(r, phy, 9);
    console_write("  link up: ");
    // A gigabit mode counts only if the partner offers it (register 10) and this side advertised
    // it (register 9).
    if ((stat1000 & (1u << 11)) && (ctrl1000 & (1u << 9))) {
        console_write("1000 Mb/s");
        console_write(" full duplex\n");
        speed = 1000;
        return kNcfgrGigabit;
    }
    if ((stat1000 & (1u << 10)) && (ctrl1000 & (1u << 8))) {
        console_write("1000 Mb/s");
        console_write(" half duplex\n");
        speed = 1000;
        return 0x00162400;
    }
    // Modes both sides offer, tried from fastest to slowest. A partner value of 0x45E1 against our
    // 0x01E1 leaves 0x01E1; bit 8 is set, so the result is 100 Mb/s full duplex and NCFGR
    // 0x00162003.
    uint16_t common = read_or_zero(r, phy, 5) & read_or_zero(r, phy, 4);
    bool full;
    if (common & (1u << 8)) {
        speed = 100, full = true;
    } else if (common & (1u << 7)) {
        speed = 100, full = false;
    } else {
        speed = 10, full = (common & (1u << 6)) != 0;
    }
    console_write(speed == 100 ? "100 Mb/s" : "10 Mb/s");
    console_write(full ? " full duplex\n" : " half duplex\n");
    console_write("  (10/100: the transmit clock is still at the gigabit rate -- sending may not work yet)\n");
    return (speed == 100 ? 0x00162001u : 0x00162000u) | (full ? 2u : 0u);
}

struct DmaPieces {
    uint64_t desc, rx, tx, dummy;
};

bool take_dma(DmaPieces& p) {
    // The descriptor piece is one page for each ring; receive needs 32 * 1536 = 49152 bytes and
    // transmit 8 * 1536 = 12288. The frame orders round up to powers of two, so order 4 gives
    // 65536 bytes for receive. Keep these in step with the counts in the header.
    constexpr uint64_t kSizes[4] = {8192, 49152, 12288, 4096};
    constexpr uint64_t kOrders[4] = {1, 4, 2, 0};
    uint64_t* out[4] = {&p.desc, &p.rx, &p.tx, &p.dummy};
    for (int i = 0; i < 4; i++) {
        if (dma_window.end != 0) {
            if (dma_window.next + kSizes[i] > dma_window.end) return false;
            *out[i] = dma_window.next;
            dma_window.next += kSizes[i];
        } else {
            FrameAlloc f = frame_alloc(kOrders[i]);
            if (!f.ok) return false;
            *out[i] = f.address;
        }
        memset(phys_ptr(*out[i]), 0, kSizes[i]);
    }
    return true;
}

}  // namespace

void eth_print_hex32(const char* label, uint32_t value) {
    console_write(label);
    print_hex(value, 8);
    console_write("\n");
}

MdioRead mdio_read(GemRegs& r, uint32_t phy, uint32_t reg) {
    if (!wait_mdio_idle(r, 50000)) return {false, 0};
    // Phy 1, register 2 gives 0x608A0000. The second wait lets the transfer finish, as the same
    // register then holds the answer in its low 16 bits.
    r.write(kPhyMaint, 0x60020000u | (phy & 31) << 23 | reg << 18);
    if (!wait_mdio_idle(r, 50000)) return {false, 0};
    return {true, static_cast<uint16_t>(r.read(kPhyMaint))};
}

void mdio_write(GemRegs& r, uint32_t phy, uint32_t reg, uint16_t value) {
    if (!wait_mdio_idle(r, 50000)) return;
    // Differs from the read command in the operation bits, and carries the value in the low half.
    // A timeout is not reported, so callers that care must read the register back.
    r.write(kPhyMaint, 0x50020000u | phy << 23 | reg << 18 | value);
    wait_mdio_idle(r, 50000);
}

bool gem_init(GemRegs& r, bool rp1_found) {
    if (!rp1_found) {
        console_write("eth: no RP1 (the wired port is a Pi 5 feature)\n");
        return true;
    }
    console_write("Ethernet (RP1 GEM):\n");
    uint32_t id = r.read(kModuleId);
    eth_print_hex32("  module id=", id);
    if (id == 0 || id == 0xFFFFFFFFu) {
        console_write("  no GEM at the RP1 address\n");
        return true;
    }
    // Everything is stopped and old status cleared before any set-up, so leftovers from an earlier
    // user of the MAC are not taken for new events.
    r.write(kNcr, 0);
    r.write(kNcr, 0x20);
    r.write(kTsr, 0xFF);
    r.write(kRsr, 0x0F);
    r.write(kIntDisable, 0xFFFFFFFFu);
    r.read(kIsr);

    uint8_t mac[6];
    choose_mac(r, mac);
    r.write(kNcfgr, kNcfgrGigabit);
    // Enables the management port; the PHY search below depends on it. The final NCR value 0x1C
    // still contains this bit, so MDIO keeps working afterwards.
    r.write(kNcr, 0x10);

    uint16_t id1 = 0;
    int found = find_phy(r, id1);
    if (found < 0) {
        console_write("  no PHY answered on the MDIO bus\n");
        return true;
    }
    uint32_t phy = static_cast<uint32_t>(found);
    uint16_t id2 = read_or_zero(r, phy, 3);
    console_write("  PHY at address ");
    char digits[2] = {static_cast<char>('0' + phy / 10), static_cast<char>('0' + phy % 10)};
    console_write(digits, 2);
    eth_print_hex32(", id=", uint32_t{id1} * 65536 + id2);
    if (id1 == 0x0362 || id1 == 0xAE02 || id1 == 0x600D) phy_clock_delays(r, phy);
    mdio_write(r, phy, 4, 0x01E1);
    mdio_write(r, phy, 9, 0x0300);
    // Restarts autonegotiation, after registers 4 and 9 so that the new advertisement is the one
    // sent.
    mdio_write(r, phy, 0, 0x1200);

    uint64_t deadline = uptime_us() + 6000000;
    bool link = false;
    while (!(link = link_bit(r, phy)) && uptime_us() < deadline) board_yield();
    uint32_t speed = 0;
    // A missing link is not a failure: set-up goes on with the gigabit NCFGR written above and a
    // speed of 0.
    if (!link) {
        console_write("  no link (no cable, or the partner is still negotiating)\n");
    } else {
        r.write(kNcfgr, negotiated(r, phy, speed));
    }

    DmaPieces p{};
    if (!take_dma(p)) return true;
    uint64_t rx_ring = p.desc, tx_ring = p.desc + 4096;
    for (uint32_t i = 0; i < kGemRxCount; i++) {
        uint32_t* d = word_at(rx_ring + 8 * i);
        // Owned stays clear, so all 32 slots start out free for the MAC to fill.
        d[0] = static_cast<uint32_t>(p.rx + i * kGemBufferSize) | (i == kGemRxCount - 1 ? kRxWrap : 0);
        d[1] = 0;
    }
    for (uint32_t i = 0; i < kGemTxCount; i++) {
        uint32_t* d = word_at(tx_ring + 8 * i);
        d[0] = static_cast<uint32_t>(p.tx + i * kGemBufferSize);
        // Used is set in every slot, so the MAC finds nothing to send until gem_send_frame clears
        // it.
        d[1] = i == kGemTxCount - 1 ? kTxUsed | kTxWrap : kTxUsed;
    }
    // Priority queues that exist still need a valid descriptor address. These two are marked used
    // and wrap onto themselves, so such a queue neither sends nor stores anything.
    uint32_t* dummy_tx = word_at(p.dummy);
    uint32_t* dummy_rx = word_at(p.dummy + 64);
    dummy_tx[0] = 0, dummy_tx[1] = kTxUsed | kTxWrap;
    dummy_rx[0] = kRxOwned | kRxWrap, dummy_rx[1] = 0;
    // The descriptors must be in memory before the MAC learns where they are.
    barrier();

    r.write(kRxQueue, static_cast<uint32_t>(rx_ring));
    r.write(kTxQueue, static_cast<uint32_t>(tx_ring));
    uint32_t queues = r.read(kDesignCfg6);
    for (uint32_t q = 1; q <= 7; q++) {
        if (!(queues & (1u << q))) continue;
        // Queue 1 uses offsets 0x440 and 0x480, queue 7 uses 0x458 and 0x498.
        r.write(kTxQueueQ + 4 * (q - 1), static_cast<uint32_t>(p.dummy));
        r.write(kRxQueueQ + 4 * (q - 1), static_cast<uint32_t>(p.dummy + 64));
    }
    r.write(kDmaCfg, kDmaConfig);
    // Receive and transmit are enabled last, once ring addresses and DMA configuration are in
    // place.
    r.write(kNcr, 0x1C);

    eth_device = EthDevice{true, rx_ring, tx_ring, p.rx, p.tx, p.dummy, 0, 0, phy, speed, {}};
    memcpy(eth_device.mac, mac, 6);
    console_write("  MAC running\n");
    return false;
}

bool gem_send_frame(GemRegs& r, const uint8_t* frame, size_t length) {
    EthDevice& e = eth_device;
    if (!e.running || length > kGemBufferSize) return false;
    uint32_t* d = word_at(e.tx_ring + 8 * e.tx_head);
    // With the ring full, the oldest slot gets up to 20 ms to come free. On a timeout tx_head is
    // unchanged, so a later call tries the same slot.
    if (!(d[1] & kTxUsed)) {
        uint64_t deadline = uptime_us() + 20000;
        while (!(__atomic_load_n(&d[1], __ATOMIC_ACQUIRE) & kTxUsed)) {
            if (uptime_us() >= deadline) return false;
            board_yield();
        }
    }
    memcpy(phys_ptr(e.tx_buffers + uint64_t{e.tx_head} * kGemBufferSize), frame, length);
    barrier();
    // This write clears used and gives the slot to the MAC, so the frame must already be in
    // memory. A 60-byte frame in slot 7 yields 0x4000803C.
    d[1] = static_cast<uint32_t>(length) | kTxLast | (e.tx_head == kGemTxCount - 1 ? kTxWrap : 0);
    barrier();
    // Bit 9 starts transmission; the other NCR bits are kept, as they hold the enables.
    r.write(kNcr, r.read(kNcr) | (1u << 9));
    e.tx_head = (e.tx_head + 1) % kGemTxCount;
    return true;
}

int gem_rx_next(GemRegs& r, uint8_t* buffer) {
    EthDevice& e = eth_device;
    if (!e.running) return -1;
    barrier();
    uint32_t* d = word_at(e.rx_ring + 8 * e.rx_head);
    if (!(d[0] & kRxOwned)) {
        uint32_t rsr = r.read(kRsr);
        // Status bits are cleared by writing them back, here only when the ring has no frame
        // waiting.
        if (rsr & 5) r.write(kRsr, rsr);
        return -1;
    }
    uint32_t length = d[1] & 0x1FFF;
    // Caps the copy at one slot, which is also what the caller's buffer must hold.
    if (length > kGemBufferSize) length = kGemBufferSize;
    memcpy(buffer, phys_ptr(e.rx_buffers + uint64_t{e.rx_head} * kGemBufferSize), length);
    // Returns the slot only after the copy, since the MAC may overwrite it at once. Address and
    // wrap bit stay as they were.
    d[0] &= ~kRxOwned;
    barrier();
    e.rx_head = (e.rx_head + 1) % kGemRxCount;
    return static_cast<int>(length);
}

bool gem_link_up(GemRegs& r) { return link_bit(r, eth_device.phy); }

void gem_dump(GemRegs& r) {
    if (!eth_device.running) {
        console_write("eth: not initialised\n");
        return;
    }
    eth_print_hex32("eth: NCR=", r.read(kNcr));
    eth_print_hex32("eth: NCFGR=", r.read(kNcfgr));
    eth_print_hex32("eth: NSR=", r.read(kNsr));
    eth_print_hex32("eth: RSR=", r.read(kRsr));
    eth_print_hex32("eth: TSR=", r.read(kTsr));
    eth_print_hex32("eth: ISR=", r.read(kIsr));
    eth_print_hex32("eth: rx head desc w0=", *word_at(eth_device.rx_ring + 8 * eth_device.rx_head));
    console_write(gem_link_up(r) ? "eth: link up\n" : "eth: link down\n");
}

// Resets only the driver's record; the MAC's registers and the DMA memory are left alone.
void gem_forget() { eth_device = EthDevice{}; }

}  // namespace drivers
