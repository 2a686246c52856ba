// The transport to an xHCI controller: TRB rings with their link TRB and cycle bits,
// doorbells, the event ring, event dispatch, bounded waits, commands and EP0 transfers.
#include <algorithm>

#include "drivers/xhci.h"
#include "drivers/xhci_memory.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace kernel;

namespace drivers {

namespace {

constexpr uint32_t kRingSlots = 63;  // slot 63 holds the link TRB
// The event ring has no link TRB, so all 64 slots carry events.
constexpr uint32_t kEventSlots = 64;

// Writes one 16-byte TRB at the enqueue index and returns its address. The control word goes last
// because its cycle bit hands the TRB to the controller, which must then find the other words in
// place. Callers pass `control` with bit 0 clear.
uint64_t put_trb(uint64_t ring, uint64_t& enqueue, uint32_t& cycle, uint64_t parameter, uint32_t status,
                 uint32_t control) {
    uint64_t at = ring + 16 * enqueue;
    dma_write64(at, parameter);
    dma_write32(at + 8, status);
    dma_write32(at + 12, control | cycle);
    // The link TRB carries the cycle of the lap it ends, so it is written before the flip; 0x1802
    // is its type with the toggle-cycle bit. From index 62 with cycle 1, the TRB lands at ring +
    // 992, the link at ring + 1008, and the next one goes to index 0 with cycle 0.
    if (++enqueue == kRingSlots) {
        uint64_t link = ring + 16 * kRingSlots;
        dma_write64(link, ring);
        dma_write32(link + 8, 0);
        dma_write32(link + 12, cycle | 0x1802);
        enqueue = 0;
        cycle ^= 1;
    }
    return at;
}

// The barrier puts the TRBs in memory before the controller is told to look. Slot 0 with target 0
// is the command ring; for a device slot the target is the endpoint's context index.
void ring_doorbell(XhciRegs& regs, XhciHost& h, uint32_t slot, uint32_t target) {
    regs.barrier();
    regs.write(h.doorbell_base + 4 * slot, target);
}

// The controller flips the cycle bit it writes on each lap, so a match with event_cycle marks an
// unread event and a mismatch one left from the lap before.
bool event_pending(const XhciHost& h) {
    return (dma_read32(h.event_ring + 16 * h.event_dequeue + 12) & 1) == h.event_cycle;
}

// Call only after event_pending. The event is copied out before the new dequeue pointer is
// written, since that write lets the controller reuse the slot. Bit 3 of the low half clears the
// event handler busy flag.
Trb consume_event(XhciRegs& regs, XhciHost& h) {
    uint64_t at = h.event_ring + 16 * h.event_dequeue;
    Trb t{dma_read32(at) | uint64_t{dma_read32(at + 4)} << 32, dma_read32(at + 8), dma_read32(at + 12)};
    if (++h.event_dequeue == kEventSlots) {
        h.event_dequeue = 0;
        h.event_cycle ^= 1;
    }
    uint64_t erdp = (h.event_ring + 16 * h.event_dequeue) | 0x8;
    regs.write(h.runtime_base + 0x38, static_cast<uint32_t>(erdp));
    regs.write(h.runtime_base + 0x3c, static_cast<uint32_t>(erdp >> 32));
    return t;
}

}  // namespace

// Serves the command ring only. The address returned is what the command's completion event will
// carry.
uint64_t ring_enqueue(XhciRegs& regs, XhciHost& h, uint64_t parameter, uint32_t control) {
    uint64_t at = put_trb(h.command_ring, h.command_enqueue, h.command_cycle, parameter, 0, control);
    ring_doorbell(regs, h, 0, 0);
    return at;
}

// Queues one read of e.length bytes into e.buffer. 0x420 is a normal TRB that raises an event on
// completion, which xhci_handle_events passes to usb_hid_report.
void xhci_ep_arm(XhciRegs& regs, XhciHost& h, HidEndpoint& e) {
    put_trb(e.ring, e.enqueue, e.cycle, e.buffer, e.length, 0x420);
    ring_doorbell(regs, h, e.slot, e.dci);
}

// Returns true only for the event that `match` describes and leaves that one to the caller. Other
// events are dealt with here, so that input and port changes arriving during a wait are not lost.
bool xhci_handle_events(XhciRegs& regs, XhciHost& h, const Trb& event, const EventMatch& match) {
    switch ((event.control >> 10) & 0x3f) {
        case 33:
            if (match.kind == EventMatch::Kind::command && event.parameter == match.command_trb) return true;
            console_write("  xhci: stray command completion, TRB ");
            print_hex(event.parameter, 16);
            console_write("\n");
            return false;
        case 34: {
            uint32_t port = static_cast<uint32_t>(event.parameter >> 24) & 0xff;
            // Only noted here, with port n at bit n: port 3 sets 0x8.
            if (port >= 1 && port <= 31) h.pending_ports |= 1u << port;
            return false;
        }
        case 32: {
            uint8_t slot = static_cast<uint8_t>(event.control >> 24);
            uint32_t endpoint = (event.control >> 16) & 0x1f;
            if (match.kind == EventMatch::Kind::transfer && match.slot == slot && match.endpoint == endpoint)
                return true;
            for (HidEndpoint& e : h.endpoints) {
                // Empty entries are skipped because their slot and dci mean nothing; halted ones
                // still match.
                if (e.state != HidState::empty && e.slot == slot && e.dci == endpoint) {
                    usb_hid_report(regs, h, e, trb_completion(event));
                    break;
                }
            }
            return false;
        }
        default:
            return false;
    }
}

// Only empty polls count towards `limit`, so a burst of unrelated events doesn't use up the time.
// The ring is looked at once more after the last wait before giving up.
WaitResult xhci_wait_event(XhciRegs& regs, XhciHost& h, const EventMatch& match, uint32_t limit) {
    uint32_t empty = 0;
    while (true) {
        if (event_pending(h)) {
            Trb t = consume_event(regs, h);
            if (xhci_handle_events(regs, h, t, match)) return {true, t};
            continue;
        }
        if (empty >= limit) return {false, {}};
        regs.wait_us(50);
        empty++;
    }
}

void xhci_drain_events(XhciRegs& regs, XhciHost& h) {
    const EventMatch none{EventMatch::Kind::nothing, 0, 0, 0};
    while (event_pending(h)) xhci_handle_events(regs, h, consume_event(regs, h), none);
}

WaitResult xhci_command(XhciRegs& regs, XhciHost& h, uint64_t parameter, uint32_t control, uint32_t limit) {
    uint64_t trb = ring_enqueue(regs, h, parameter, control);
    return xhci_wait_event(regs, h, {EventMatch::Kind::command, trb, 0, 0}, limit);
}

// Queues the setup, data and status stages on EP0, rings once and waits. Reading an 18-byte device
// descriptor (0x80, 6, value 0x0100) packs into the setup word 0x0012000001000680.
bool usb_control_transfer(XhciRegs& regs, XhciHost& h, int d, uint8_t request_type, uint8_t request,
                          uint16_t value, uint16_t index, uint64_t buffer, uint16_t length) {
    UsbDevice& dev = h.devices[d];
    if (!dev.present) return false;
    bool in = (request_type & 0x80) != 0;
    uint32_t trt = length == 0 ? 0 : (in ? 3 : 2);
    uint64_t setup = request_type | uint64_t{request} << 8 | uint64_t{value} << 16 | uint64_t{index} << 32 |
                     uint64_t{length} << 48;
    // put_trb flips this copy if the ring wraps between stages, so it must be stored back for the
    // next transfer.
    uint32_t cycle = dev.ep0_cycle;
    put_trb(dev.ep0_ring, dev.ep0_enqueue, cycle, setup, 8, (2u << 10) | 0x40 | (trt << 16));
    if (length != 0) put_trb(dev.ep0_ring, dev.ep0_enqueue, cycle, buffer, length, 0xc00 | (in ? 0x10000 : 0));
    // The status stage runs against the data: OUT after an IN read, IN after an OUT write or when
    // there is no data.
    bool status_in = length == 0 || !in;
    put_trb(dev.ep0_ring, dev.ep0_enqueue, cycle, 0, 0, 0x1020 | (status_in ? 0x10000 : 0));
    dev.ep0_cycle = cycle;
    ring_doorbell(regs, h, dev.slot, 1);
    WaitResult w = xhci_wait_event(regs, h, {EventMatch::Kind::transfer, 0, dev.slot, 1}, kWaitLong);
    if (!w.found) return false;
    uint32_t code = trb_completion(w.event);
    // 13 is a short packet: the device sent less than asked for, which counts as success.
    if (code == 1 || code == 13) return true;
    console_write("    control xfer ");
    xhci_completion_text(code);
    return false;
}

// Gives the controller a new EP0 packet size through an Evaluate Context command. The add flag 0x2
// selects only the EP0 context, which comes third in the input context, after the control and slot
// parts. A size of 64 makes its second word 0x00400026.
bool xhci_set_ep0_max_packet(XhciRegs& regs, XhciHost& h, int d, uint32_t mps) {
    UsbDevice& dev = h.devices[d];
    if (!dev.present) return false;
    dma_write32(dev.input_context, 0);
    dma_write32(dev.input_context + 4, 0x2);
    uint64_t ep0 = dev.input_context + 2 * h.context_size;
    dma_write32(ep0 + 4, 0x26 | mps << 16);
    dma_write64(ep0 + 8, dev.ep0_ring | 1);
    dma_write32(ep0 + 16, std::min<uint32_t>(mps, 8));
    regs.barrier();
    WaitResult w = xhci_command(regs, h, dev.input_context, 0x3400 | uint32_t{dev.slot} << 24, kWaitLong);
    return w.found && trb_completion(w.event) == 1;
}

void xhci_completion_text(uint32_t code) {
    switch (code) {
        case 1: console_write("success\n"); return;
        case 4: console_write("USB transaction error\n"); return;
        case 5: console_write("TRB error\n"); return;
        case 6: console_write("stall error\n"); return;
        default:
            console_write("completion code=");
            print_hex(code, 2);
            console_write("\n");
    }
}

}  // namespace drivers
