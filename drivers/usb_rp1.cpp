// The Pi 5's RP1: finding its PCIe window, identifying its two DWC3 xHCI cores and
// bringing each up to running rings and powered root ports.
#include "drivers/usb_rp1.h"

#include <initializer_list>

#include "drivers/dma_pages.h"
#include "drivers/xhci.h"
#include "drivers/xhci_memory.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace kernel;

namespace drivers {

// One record per running controller, shared with usb_poll and usb_hid_attached; an entry counts
// only while `present` is set.
XhciHost xhci_hosts[2] = {};
bool rp1_found = false;
uint64_t rp1_base = 0;

namespace {

void hex_line(const char* label, uint64_t value, int digits) {
    console_write(label);
    print_hex(value, digits);
    console_write("\n");
}

// Polls up to `limit` times, 50 us apart, until (read & mask) == want.
bool wait_for(XhciRegs& regs, uint64_t address, uint32_t mask, uint32_t want, uint32_t limit) {
    for (uint32_t i = 0; i < limit; i++) {
        if ((regs.read(address) & mask) == want) return true;
        regs.wait_us(50);
    }
    // One last read after the final pause, so that a condition met during it still counts. The
    // limit of 20000 used in this file comes to about one second.
    return (regs.read(address) & mask) == want;
}

bool take_pages(uint64_t* pages, int count) {
    for (int i = 0; i < count; i++) {
        DmaPage p = dma_page_alloc();
        if (!p.ok) return false;
        pages[i] = p.address;
    }
    return true;
}

}  // namespace

// Resets only the records, without touching registers or pages. Afterwards xhci_start no longer
// recognises a controller it had started and initialises it from the beginning.
void xhci_forget() {
    for (XhciHost& h : xhci_hosts) h = XhciHost{};
    rp1_found = false;
    rp1_base = 0;
}

bool xhci_identify(XhciRegs& regs, const char* name, uint64_t rp1, uint64_t bus_address) {
    // Bus address 0x40000000 corresponds to the start of the window, so 0x40200000 in the window
    // at 0x1f00000000 is found at 0x1f00200000. xhci_start has to be given this same address.
    uint64_t c = rp1 + bus_address - 0x40000000;
    console_write(name);
    hex_line(" @ phys=", c, 10);
    uint32_t cap = regs.read(c), params = regs.read(c + 4), gsnpsid = regs.read(c + 0xc120);
    // One register holds both values: 0x01100020 means a capability length of 0x20 and version
    // 0x0110.
    uint32_t caplength = cap & 0xff, version = cap >> 16;
    hex_line("  caplength=", caplength, 2);
    hex_line("  hciversion=", version, 4);
    hex_line("  max_slots=", params & 0xff, 2);
    hex_line("  max_ports=", params >> 24, 2);
    hex_line("  dwc3_gsnpsid=", gsnpsid, 8);
    // The upper half of the DWC3 id register is enough to accept the core; otherwise a plausible
    // capability length together with version 1.0 or 1.1 is accepted.
    if ((gsnpsid >> 16) == 0x5533) {
        console_write("  -> DesignWare USB3 (DWC3) core confirmed\n");
        return true;
    }
    if (caplength >= 0x18 && caplength <= 0x40 && (version == 0x0100 || version == 0x0110)) {
        console_write("  -> xHCI capability registers look valid\n");
        return true;
    }
    console_write("  -> no sane xHCI/DWC3 id (controller gated, or window wrong)\n");
    return false;
}

// Takes a controller from any state to running, records it in xhci_hosts and enumerates what is
// already plugged in. The order is fixed: halt, reset, tables in memory, registers, run, and only
// then the ports.
void xhci_start(XhciRegs& regs, uint64_t c, const char* name) {
    for (XhciHost& h : xhci_hosts) {
        // A controller that is already recorded is only reported on, so a repeated probe does not
        // reset it under its devices.
        if (!h.present || h.cap_base != c) continue;
        int devices = 0, endpoints = 0;
        for (const UsbDevice& d : h.devices) devices += d.present;
        for (const HidEndpoint& e : h.endpoints) endpoints += e.state != HidState::empty;
        console_write(name);
        console_write(": running; devices=");
        print_u64(devices);
        console_write(" keyboard/mouse endpoints=");
        print_u64(endpoints);
        console_write(" (hot-plug active)\n");
        return;
    }
    console_write(name);
    console_write(" xHCI init:\n");
    uint32_t caplength = regs.read(c) & 0xff, hcs1 = regs.read(c + 4), hcc1 = regs.read(c + 0x10);
    // The operational registers follow the capability registers, while the runtime and doorbell
    // blocks are given as offsets whose low bits are reserved and masked off.
    uint64_t op = c + caplength, rt = c + (regs.read(c + 0x18) & ~0x1fu), db = c + (regs.read(c + 0x14) & ~0x3u);
    // Contexts are 64 bytes when this capability bit is set; usb_enumerate computes its context
    // offsets from the value.
    uint64_t context_size = (hcc1 & 4) ? 64 : 32;
    uint32_t max_ports = hcs1 >> 24;

    // The controller has to be halted before it is reset, so the run bit is cleared and the halted
    // bit awaited.
    if (regs.read(op) & 1) {
        regs.write(op, regs.read(op) & ~1u);
        wait_for(regs, op + 4, 1, 1, 20000);
    }
    regs.write(op, 0x2);
    // The reset bit clears itself, and then the not-ready bit, 11, has to drop before other
    // operational registers may be written.
    if (!wait_for(regs, op, 0x2, 0, 20000) || !wait_for(regs, op + 4, 1u << 11, 0, 20000)) {
        console_write("  xhci: controller reset timeout\n");
        return;
    }
    uint64_t pages[4];  // DCBAA, command ring, event ring, ERST
    if (!take_pages(pages, 4)) return;
    uint32_t hcs2 = regs.read(c + 8);
    // The count is split over two five-bit fields, high part first: a high field of 1 and a low
    // field of 2 give 34 buffers.
    uint32_t scratchpads = ((hcs2 >> 21) & 0x1f) * 32 + (hcs2 >> 27);
    hex_line("  max_scratchpad_bufs=", scratchpads, 2);
    if (scratchpads != 0) {
        uint64_t array;
        if (!take_pages(&array, 1)) return;
        for (uint32_t i = 0; i < scratchpads; i++) {
            uint64_t buffer;
            if (!take_pages(&buffer, 1)) return;
            dma_write64(array + 8 * i, buffer);
        }
        // Entry 0 of the DCBAA is reserved for the scratchpad array; device slots are numbered
        // from 1.
        dma_write64(pages[0], array);
    }
    // Enables as many device slots as the controller supports.
    regs.write(op + 0x38, hcs1 & 0xff);
    regs.write(op + 0x30, static_cast<uint32_t>(pages[0]));
    regs.write(op + 0x34, static_cast<uint32_t>(pages[0] >> 32));
    // Bit 0 sets the starting cycle state of the command ring, matching command_cycle = 1 below.
    regs.write(op + 0x18, static_cast<uint32_t>(pages[1]) | 1);
    regs.write(op + 0x1c, static_cast<uint32_t>(pages[1] >> 32));
    // The segment table has one entry: the address of the event ring page and its size, 64 TRBs.
    dma_write64(pages[3], pages[2]);
    dma_write32(pages[3] + 8, 64);
    dma_write32(pages[3] + 12, 0);
    regs.write(rt + 0x28, 1);
    regs.write(rt + 0x38, static_cast<uint32_t>(pages[2]));
    regs.write(rt + 0x3c, static_cast<uint32_t>(pages[2] >> 32));
    // Writing the table address makes the controller read the table, so the table, its size and
    // the dequeue pointer are all set before it.
    regs.write(rt + 0x30, static_cast<uint32_t>(pages[3]));
    regs.write(rt + 0x34, static_cast<uint32_t>(pages[3] >> 32));
    regs.write(rt + 0x20, 0x2);
    // The tables must have reached memory before the run bit lets the controller read them.
    regs.barrier();
    regs.write(op, 0x5);
    if (!wait_for(regs, op + 4, 1, 0, 20000)) {
        console_write("  xhci: controller did not start (still halted)\n");
        return;
    }
    console_write("  xhci: running (rings up, DCBAA set)\n");
    XhciHost* h = !xhci_hosts[0].present ? &xhci_hosts[0] : (!xhci_hosts[1].present ? &xhci_hosts[1] : nullptr);
    if (!h) {
        console_write("  no controller slot free\n");
        return;
    }
    *h = XhciHost{};
    // The record is filled in before the ports are touched, because usb_enumerate and the command
    // functions find the registers and rings through it.
    h->present = true;
    h->name = name;
    h->cap_base = c;
    h->op_base = op;
    h->runtime_base = rt;
    h->doorbell_base = db;
    h->context_size = context_size;
    h->dcbaa = pages[0];
    h->command_ring = pages[1];
    h->command_cycle = 1;
    h->event_ring = pages[2];
    // The controller writes events with cycle 1 on its first pass, which is how new entries are
    // told from old ones.
    h->event_cycle = 1;
    h->erst = pages[3];
    h->max_ports = max_ports;
    h->last_scan = regs.now_ms();

    for (uint32_t n = 1; n <= max_ports; n++) {
        uint32_t v = regs.read(portsc_address(*h, n));
        // Ports that lack power are switched on together, so one 20 ms wait serves them all.
        if (!(v & 0x200)) regs.write(portsc_address(*h, n), (v & kPortscKeep) | 0x200);
    }
    regs.wait_us(20000);
    for (uint32_t n = 1; n <= max_ports; n++) {
        PortReset r = xhci_port_reset(regs, *h, n);
        if (r.ok) usb_enumerate(regs, *h, n, r.portsc);
    }
    for (uint32_t n = 1; n <= max_ports; n++) {
        uint64_t reg = portsc_address(*h, n);
        // Acknowledges all change bits, 17 to 23, while keeping the port powered.
        regs.write(reg, (regs.read(reg) & kPortscKeep) | 0x00fe0200);
    }
    xhci_drain_events(regs, *h);
    // Changes raised during this start-up are dropped, so the first poll does not revisit ports
    // that were just handled.
    h->pending_ports = 0;
    bool any = false;
    for (const UsbDevice& d : h->devices) any = any || d.present;
    if (!any) {
        console_write(name);
        console_write(": nothing connected -- plug a keyboard or mouse in any time\n");
    }
}

void rp1_usb_probe(XhciRegs& regs) {
    if (board_kind == kBoardVersalVirt) {
        // The test board's one DWC3 core, identified and started as RP1's usb0 would be
        // (it sits where usb0 would in a window at 0xFE000000). There is no RP1, so
        // rp1_found stays false and Ethernet keeps away.
        console_write("USB test board (xlnx-versal-virt)\n");
        // Chosen so that xhci_identify arrives at kVersalXhci: adding 0x40200000 and subtracting
        // 0x40000000 puts the 0x200000 back.
        uint64_t window = kVersalXhci - 0x200000;
        if (xhci_identify(regs, "usb0", window, 0x40200000)) xhci_start(regs, kVersalXhci, "usb0");
        console_write("probe done.\n");
        return;
    }
    if (board_kind != kBoardPi5) {
        console_write("usb: RP1/xHCI host is Pi 5 only (this board has no RP1)\n");
        return;
    }
    console_write("RP1 USB probe (Pi 5)\n");
    bool reached = false;
    // Tries the two possible window addresses in turn and stops at the first where the UART
    // answers with its id.
    for (uint64_t b : {0x1f00000000ull, 0x1c00000000ull}) {
        hex_line("scan window ", b, 10);
        uint32_t id0 = regs.read(b + 0x30fe0) & 0xff, id1 = regs.read(b + 0x30fe4) & 0xff;
        uint32_t id2 = regs.read(b + 0x30fe8) & 0xff, cell0 = regs.read(b + 0x30ff0) & 0xff;
        hex_line("  uart0 PeriphID0=", id0, 2);
        hex_line("  uart0 PeriphID1=", id1, 2);
        hex_line("  uart0 PeriphID2=", id2, 2);
        hex_line("  uart0 PCellID0 =", cell0, 2);
        // These id bytes are constant in the UART, so a window that is not mapped is unlikely to
        // return them. PeriphID2 is printed but not compared.
        if (id0 != 0x11 || id1 != 0x10 || cell0 != 0x0d) {
            console_write("  -> no RP1 here (poison/unmapped)\n");
            continue;
        }
        console_write("  -> RP1 REACHED at this window\n");
        // Set as soon as the window answers, whether or not either USB core is then identified.
        rp1_found = true;
        rp1_base = b;
        hex_line("RP1 window = ", b, 10);
        if (xhci_identify(regs, "usb0", b, 0x40200000)) xhci_start(regs, b + 0x200000, "usb0");
        // Each core is judged separately, so usb1 is still tried when usb0 fails.
        if (xhci_identify(regs, "usb1", b, 0x40300000)) xhci_start(regs, b + 0x300000, "usb1");
        reached = true;
        break;
    }
    if (!reached) {
        console_write("RP1 unreachable at every candidate base.\n");
        console_write("-> firmware did not leave the PCIe window up;\n");
        console_write("   a BCM2712 PCIe root-complex bring-up is needed first.\n");
    }
    console_write("probe done.\n");
}

}  // namespace drivers
