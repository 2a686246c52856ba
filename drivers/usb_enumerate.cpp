// Root-port devices to HID input sources: port reset, slot, address, descriptors, the
// boot keyboard and mouse endpoints, configuration and the first armed transfers.
#include <algorithm>

#include "board/usb_input.h"
#include "drivers/dma_pages.h"
#include "drivers/xhci.h"
#include "drivers/xhci_memory.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/phys.h"

using namespace kernel;

namespace drivers {

namespace {

void print_hex_digits(const char* label, uint64_t value, int digits) {
    console_write(label);
    print_hex(value, digits);
    console_write("\n");
}

// Holds copies of the descriptor fields, so an entry stays usable after the descriptor buffer is
// overwritten.
struct Collected {
    uint8_t interface, protocol, address, b_interval;
    uint16_t max_packet;
};

// Assembles the value byte by byte, so p needs no alignment: the bytes 0x22 0x01 give 0x0122.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The interrupt IN endpoints of boot keyboard and mouse interfaces, in descriptor order.
int collect_endpoints(const uint8_t* config, uint32_t length, Collected out[8]) {
    int count = 0;
    bool taken = false;
    uint8_t interface = 0, protocol = 0;
    uint32_t at = 0;
    // `at` is below `length` whenever this is evaluated, because the loop leaves once a step
    // reaches the end; otherwise the unsigned subtraction would wrap and the walk would leave the
    // buffer. Descriptors of 9, 9, 9 and 7 bytes are visited at 0, 9, 18 and 27, and the walk ends
    // at 34.
    while (length - at >= 2) {
        uint8_t b_length = config[at], type = config[at + 1];
        // A zero length would never advance `at`, so the walk would not end.
        if (b_length == 0) break;
        if (type == 4) {
            if (at + 8 > length) break;
            interface = config[at + 2];
            protocol = config[at + 7];
            // Class 3 is HID, with protocol 1 for a keyboard and 2 for a mouse. The result holds
            // until the next interface descriptor, so endpoints of other interfaces are skipped.
            taken = config[at + 5] == 3 && (protocol == 1 || protocol == 2);
        } else if (type == 5 && taken && count < 8) {
            if (at + 7 > length) break;
            uint8_t address = config[at + 2];
            // Bit 7 of the address marks an IN endpoint, and attribute value 3 an interrupt one.
            if ((address & 0x80) && (config[at + 3] & 3) == 3)
                out[count++] = {interface, protocol, address, config[at + 6], le16(config + at + 4)};
        }
        at += b_length;
        if (at >= length) break;
    }
    return count;
}

// The input context begins with a control context, then the slot context, then one context per
// endpoint, each `context_size` bytes apart. That is why EP0 sits at 2 * context_size and endpoint
// index dci at (dci + 1) * context_size.
uint64_t input_slot_context(const XhciHost& h, const UsbDevice& d) { return d.input_context + h.context_size; }

}  // namespace

// Converts bInterval to the xHCI exponent, where the period is 2^n * 125 us. High speed and above
// already give an exponent plus one; slower devices give milliseconds, rounded down to a power of
// two. A full-speed value of 10 gives log 3 and returns 6, which is 8 ms; 0 and 1 both return 3,
// which is 1 ms.
uint32_t usb_interval(uint32_t speed, uint32_t b_interval) {
    if (speed >= 3) return std::clamp<int32_t>(static_cast<int32_t>(b_interval) - 1, 0, 15);
    if (b_interval < 2) return 3;
    uint32_t log = 0;
    while ((b_interval >> (log + 1)) != 0) log++;
    return log + 3;
}

// Powers the port if needed, requires a connected device, resets the port and succeeds only if it
// comes up enabled. The returned PORTSC matters to the caller: usb_enumerate reads the device
// speed from it.
PortReset xhci_port_reset(XhciRegs& regs, XhciHost& h, uint32_t n) {
    uint64_t portsc = portsc_address(h, n);
    uint32_t v = regs.read(portsc);
    if (!(v & 0x200)) {
        // The mask zeroes change bits 17 to 23, because writing a 1 to one of them acknowledges
        // that change.
        regs.write(portsc, (v & 0xff01fdff) | 0x200);
        regs.wait_us(20000);
        v = regs.read(portsc);
    }
    if (!(v & 1)) return {false, v};
    regs.write(portsc, (v & 0xff01fdef) | 0x210);
    bool cleared = false;
    // The controller clears the reset bit itself when done; 20000 polls 50 us apart bound the wait
    // to about one second.
    for (int i = 0; i < 20000 && !cleared; i++) {
        if (!(regs.read(portsc) & 0x10)) cleared = true;
        else regs.wait_us(50);
    }
    if (!cleared) {
        console_write("  port reset timeout\n");
        return {false, 0};
    }
    regs.wait_us(20000);
    v = regs.read(portsc);
    console_write("  port ");
    print_u64(n);
    console_write(" after reset PORTSC=");
    print_hex(v, 8);
    console_write("\n");
    if (v & 2) return {true, v};
    console_write("  port did not enable after reset\n");
    return {false, v};
}

// Takes a freshly reset port through slot, address, descriptors and configuration to armed HID
// endpoints. It must run after xhci_port_reset, whose PORTSC value carries the speed in bits 10 to
// 13: 1 full, 2 low, 3 high, 4 and up SuperSpeed.
void usb_enumerate(XhciRegs& regs, XhciHost& h, uint32_t n, uint32_t portsc) {
    uint32_t speed = (portsc >> 10) & 0xf;
    // A device entry is looked for before Enable Slot: a slot taken for a device that
    // cannot be kept would leak, once per hot-plug scan.
    int d = -1;
    for (int i = 0; i < kUsbDevicesPerHost && d < 0; i++)
        if (!h.devices[i].present) d = i;
    if (d < 0) {
        console_write("  too many devices on this controller\n");
        return;
    }
    WaitResult w = xhci_command(regs, h, 0, 0x2400, kWaitLong);
    if (!w.found) {
        console_write("  enable_slot: NO completion event (timeout)\n");
        uint32_t sts = regs.read(h.op_base + 4);
        print_hex_digits("  at timeout USBSTS=", sts, 8);
        if (sts & 4) console_write("    HSE set: host system error -> bad DMA address\n");
        if (sts & 8) console_write("    EINT set: an event WAS written (poll/cycle bug)\n");
        if (sts & 1) console_write("    HCH set: controller halted\n");
        print_hex_digits("    CRCR.lo=", regs.read(h.op_base + 0x18), 8);
        print_hex_digits("    USBCMD=", regs.read(h.op_base), 8);
        print_hex_digits("    IMAN=", regs.read(h.runtime_base + 0x20), 8);
        print_hex_digits("    ERDP.lo=", regs.read(h.runtime_base + 0x38), 8);
        return;
    }
    if (trb_completion(w.event) != 1) {
        console_write("  enable_slot: ");
        xhci_completion_text(trb_completion(w.event));
        return;
    }
    // The completion event carries the slot number in its top byte; later commands, and the DCBAA
    // index, use it.
    uint8_t slot = static_cast<uint8_t>(w.event.control >> 24);
    console_write("  slot assigned: ");
    print_u64(slot);
    console_write("\n");

    uint64_t pages[4] = {};
    for (uint64_t& p : pages) {
        DmaPage got = dma_page_alloc();
        if (!got.ok) {
            // Nothing is kept for a device that cannot be set up: pages and slot go back.
            for (uint64_t q : pages) dma_page_free(q);
            xhci_command(regs, h, 0, 0x2800 | uint32_t{slot} << 24, kWaitShort);
            console_write("  out of DMA pages\n");
            return;
        }
        p = got.address;
    }
    UsbDevice& dev = h.devices[d];
    // From here the entry owns the slot and the four pages, so later failures release them through
    // usb_device_detach.
    dev = UsbDevice{true, pages[2], 0, pages[0], pages[1], pages[3], n, speed, 1, slot};

    // The EP0 packet size has to be set before the device can be asked for it. Low and full speed
    // start with 8, which both accept; high speed uses 64 and SuperSpeed 512.
    uint32_t mps0 = speed <= 2 ? 8 : (speed == 3 ? 64 : 512);
    // Add flags: bit 0 selects the slot context and bit 1 the EP0 context, the two that Address
    // Device evaluates.
    dma_write32(dev.input_context + 4, 0x3);
    uint64_t slot_ctx = input_slot_context(h, dev);
    dma_write32(slot_ctx, 0x08000000 | speed << 20);
    dma_write32(slot_ctx + 4, n << 16);
    uint64_t ep0 = dev.input_context + 2 * h.context_size;
    // 0x26 combines three allowed errors with endpoint type 4, control.
    dma_write32(ep0 + 4, 0x26 | mps0 << 16);
    // Bit 0 is the starting cycle state and must match the cycle bit of the first TRB queued on
    // this ring.
    dma_write64(ep0 + 8, dev.ep0_ring | 1);
    dma_write32(ep0 + 16, 8);
    // The controller writes its own view of the device through this entry, so it must be in place,
    // and visible after the barrier, before the command is issued.
    dma_write64(h.dcbaa + 8 * slot, dev.output_context);
    regs.barrier();
    w = xhci_command(regs, h, dev.input_context, 0x2c00 | uint32_t{slot} << 24, kWaitLong);
    if (!w.found || trb_completion(w.event) != 1) {
        if (!w.found) {
            console_write("  address_device: no completion event\n");
        } else {
            console_write("  address_device: ");
            xhci_completion_text(trb_completion(w.event));
        }
        usb_device_detach(regs, h, d);
        return;
    }
    console_write("  device addressed\n");

    auto fail = [&](const char* line) {
        console_write(line);
        usb_device_detach(regs, h, d);
    };
    const uint8_t* buf = phys_ptr(dev.descriptor_buffer);
    // Only 8 bytes are requested first, because they fit one packet at the smallest EP0 size and
    // already include bMaxPacketSize0 at offset 7.
    if (!usb_control_transfer(regs, h, d, 0x80, 6, 0x0100, 0, dev.descriptor_buffer, 8))
        return fail("  get device descriptor (8) failed\n");
    uint8_t mps = buf[7];
    print_hex_digits("  bMaxPacketSize0=", mps, 2);
    // A full-speed device may use more than the assumed 8 bytes, and the controller has to learn
    // that before the 18-byte read. With 8 nothing changes, and the faster speeds keep their fixed
    // size.
    if (speed < 3 && (mps == 16 || mps == 32 || mps == 64) && !xhci_set_ep0_max_packet(regs, h, d, mps))
        return fail("  set EP0 max-packet failed\n");
    if (!usb_control_transfer(regs, h, d, 0x80, 6, 0x0100, 0, dev.descriptor_buffer, 18))
        return fail("  get device descriptor (18) failed\n");
    print_hex_digits("    idVendor=", le16(buf + 8), 4);
    print_hex_digits("    idProduct=", le16(buf + 10), 4);
    if (!usb_control_transfer(regs, h, d, 0x80, 6, 0x0200, 0, dev.descriptor_buffer, 9))
        return fail("  get config header failed\n");
    uint16_t total = le16(buf + 2);
    uint8_t config_value = buf[5];
    // Caps the length the device claims, so a large configuration is read and parsed only up to
    // 4096 bytes.
    uint16_t read_length = total < 4096 ? total : 4096;
    if (!usb_control_transfer(regs, h, d, 0x80, 6, 0x0200, 0, dev.descriptor_buffer, read_length))
        return fail("  get full config failed\n");
    Collected eps[8];
    int count = total < 2 ? 0 : collect_endpoints(buf, read_length, eps);
    // The entry stays present on this path, so hot_plug sees the port as occupied and does not
    // enumerate the same device every second.
    if (count == 0) {
        console_write("  no boot keyboard/mouse interface (device left idle)\n");
        return;
    }
    if (!usb_control_transfer(regs, h, d, 0x00, 9, config_value, 0, 0, 0))
        return fail("  SET_CONFIGURATION failed\n");

    // These pages belong to no endpoint entry yet, and usb_device_detach cannot find them, so the
    // failure paths up to Configure Endpoint free them separately.
    uint64_t rings[8] = {};
    uint32_t add = 1, entries = 1;
    for (int i = 0; i < count; i++) {
        DmaPage ring = dma_page_alloc();
        if (!ring.ok) {
            for (uint64_t r : rings) dma_page_free(r);
            return fail("  out of DMA pages\n");
        }
        rings[i] = ring.address;
        // The context index of an IN endpoint is twice its number plus one: address 0x81 gives 3
        // and 0x82 gives 5.
        uint32_t dci = 2 * (eps[i].address & 0xf) + 1;
        // Bits 0 to 10 hold the packet size; the bits above carry other information and would
        // corrupt the context field.
        uint32_t emps = eps[i].max_packet == 0 ? 8 : eps[i].max_packet & 0x7ff;
        uint64_t ctx = dev.input_context + (dci + 1) * h.context_size;
        dma_write32(ctx, usb_interval(speed, eps[i].b_interval) << 16);
        // 0x3e combines three allowed errors with endpoint type 7, interrupt IN.
        dma_write32(ctx + 4, 0x3e | emps << 16);
        dma_write64(ctx + 8, ring.address | 1);
        dma_write32(ctx + 16, emps << 16 | std::min<uint32_t>(emps, 8));
        entries = std::max(entries, dci);
        // Bit 0 of `add` is the slot context. For endpoints 0x81 and 0x82, `add` becomes 1 | 8 |
        // 32 = 0x29 and `entries` becomes 5, the highest index in use.
        add |= 1u << dci;
    }
    dma_write32(dev.input_context, 0);
    dma_write32(dev.input_context + 4, add);
    dma_write32(slot_ctx, speed << 20 | entries << 27);
    dma_write32(slot_ctx + 4, n << 16);
    regs.barrier();
    w = xhci_command(regs, h, dev.input_context, 0x3000 | uint32_t{slot} << 24, kWaitLong);
    if (!w.found || trb_completion(w.event) != 1) {
        for (uint64_t r : rings) dma_page_free(r);
        if (!w.found) return fail("  configure endpoint: no event\n");
        console_write("  configure endpoint: ");
        xhci_completion_text(trb_completion(w.event));
        usb_device_detach(regs, h, d);
        return;
    }
    console_write("  endpoints configured\n");

    for (int i = 0; i < count; i++) {
        bool boot = usb_control_transfer(regs, h, d, 0x21, 0x0b, 0, eps[i].interface, 0, 0);
        // SET_IDLE with duration 0 asks for reports only on change. Its result is ignored, and a
        // refused boot protocol above alters only the printed text.
        usb_control_transfer(regs, h, d, 0x21, 0x0a, 0, eps[i].interface, 0, 0);
        console_write(eps[i].protocol == 1 ? "  keyboard interface" : "  mouse interface");
        console_write(boot ? " (boot protocol)\n" : " (report protocol)\n");
        DmaPage buffer = dma_page_alloc();
        if (!buffer.ok) {
            // The rings not yet handed to an endpoint entry would be lost with the device.
            for (int j = i; j < count; j++) dma_page_free(rings[j]);
            return fail("  out of DMA pages\n");
        }
        HidEndpoint* e = nullptr;
        for (HidEndpoint& c : h.endpoints)
            if (!e && c.state == HidState::empty) e = &c;
        if (!e) {
            dma_page_free(buffer.address);
            console_write("  too many keyboard/mouse endpoints\n");
            return;
        }
        uint32_t dci = 2 * (eps[i].address & 0xf) + 1;
        uint32_t emps = eps[i].max_packet == 0 ? 8 : eps[i].max_packet & 0x7ff;
        *e = HidEndpoint{rings[i], 0, buffer.address, {}, n, dci, eps[i].address, 1, emps,
                         0, slot, 0, eps[i].protocol != 1, HidState::active};
        // The first transfer must be queued here; afterwards usb_hid_report queues the next one
        // for each good report.
        xhci_ep_arm(regs, h, *e);
        console_write(eps[i].protocol == 1 ? "  -> USB KEYBOARD READY\n" : "  -> USB MOUSE READY\n");
    }
}

// Releases what a device holds: its endpoint entries, slot and pages. An entry that is not present
// is left alone, so a repeated call does nothing.
void usb_device_detach(XhciRegs& regs, XhciHost& h, int d) {
    UsbDevice& dev = h.devices[d];
    if (!dev.present) return;
    for (HidEndpoint& e : h.endpoints) {
        if (e.state == HidState::empty || e.slot != dev.slot) continue;
        // Clears the shared key state, since no release report will come for keys held while
        // unplugging.
        if (!e.is_mouse)
            for (uint8_t& b : board::usb_kbd_report) b = 0;
        dma_page_free(e.ring);
        dma_page_free(e.buffer);
        e.state = HidState::empty;
    }
    xhci_command(regs, h, 0, 0x2800 | uint32_t{dev.slot} << 24, kWaitShort);
    // The controller reaches the output context through this entry, so it is cleared before the
    // context pages are freed.
    dma_write64(h.dcbaa + 8 * dev.slot, 0);
    dma_page_free(dev.input_context);
    dma_page_free(dev.output_context);
    dma_page_free(dev.ep0_ring);
    dma_page_free(dev.descriptor_buffer);
    dev.present = false;
    console_write(h.name);
    console_write(": device on port ");
    print_u64(dev.port);
    console_write(" removed\n");
}

}  // namespace drivers
