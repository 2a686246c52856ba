// Boot-protocol keyboard and mouse reports into the USB input records, halted
// endpoint recovery and root-port hot-plug, once per usb_poll.
#include <cstring>

#include "board/framebuffer.h"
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

// Indexed by key code minus 0x1e, for the keys 1 to 9; the 0 key comes after them and is handled
// in usb_key_byte.
constexpr char kDigitsShifted[] = "!@#$%^&*(";
// Codes 0x2d to 0x38 without and with shift; 0 marks 0x32, which gives nothing.
constexpr char kPunctuation[] = "-=[]\\\0;'`,./";
constexpr char kPunctuationShifted[] = "_+{}|\0:\"~<>?";

struct Visible {
    uint32_t width, height;
};

// Gives the screen size inside the margins, at least 1 in each direction and 1 by 1 without a
// framebuffer. The signed 64-bit arithmetic keeps large margins from wrapping: a size of 100 with
// a margin of 60 gives -20, which becomes 1.
Visible visible_area() {
    const board::FramebufferInfo& fb = board::framebuffer_info;
    if (!fb.present) return {1, 1};
    auto side = [](uint32_t size, uint32_t margin) {
        int64_t v = int64_t{size} - 2 * int64_t{margin};
        return static_cast<uint32_t>(v < 1 ? 1 : v);
    };
    return {side(fb.width, fb.margin_x), side(fb.height, fb.margin_y)};
}

// Turns a report into key bytes by comparing it with the previous one, so a held key yields bytes
// only when it first appears. The caller must therefore update previous_report after this call,
// not before.
void keyboard_report(const HidEndpoint& e, const uint8_t report[8]) {
    // Each mask covers the left and right key of the modifier: bits 1 and 5 for shift, bits 0 and
    // 4 for control.
    bool shift = (report[0] & 0x22) != 0, control = (report[0] & 0x11) != 0;
    for (int i = 2; i < 8; i++) {
        uint8_t k = report[i];
        // Codes below 4 are not keys: 0 is an empty place and 1 to 3 report keyboard errors.
        if (k < 4 || std::memchr(e.previous_report + 2, k, 6)) continue;
        if (k >= 0x4f && k <= 0x52) {
            board::usb_key_push(0x1b);
            board::usb_key_push('[');
            // Arrow keys become three-byte escape sequences; code 0x52, up, picks index 3 and
            // sends ESC [ A.
            board::usb_key_push("CDBA"[k - 0x4f]);
            continue;
        }
        int byte = usb_key_byte(k, shift);
        if (byte < 0) continue;
        // Keeping the low five bits makes control characters of letters in either case: 'c' is
        // 0x63 and becomes 3.
        if (control && ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))) byte &= 0x1f;
        board::usb_key_push(static_cast<uint8_t>(byte));
    }
    board::usb_kbd_note_report(report);
}

// Brings a halted endpoint back by resetting it, moving its dequeue pointer and queueing a new
// transfer. A failed command is only printed; the endpoint is still re-armed, and another halt
// would bring it here again.
void recover(XhciRegs& regs, XhciHost& h, HidEndpoint& e) {
    console_write(h.name);
    console_write(e.is_mouse ? ": mouse endpoint halted (" : ": keyboard endpoint halted (");
    xhci_completion_text(e.last_completion);
    uint32_t count = e.halt_count + 1u;
    // halt_count returns to 0 on a good report, so this gives up on the seventh halt in a row. The
    // device entry stays, so the port is enumerated again only after a connection change.
    if (count > 6) {
        console_write("  giving up on it -- unplug and re-plug the device\n");
        if (!e.is_mouse) std::memset(board::usb_kbd_report, 0, 8);
        dma_page_free(e.ring);
        dma_page_free(e.buffer);
        e.state = HidState::empty;
        return;
    }
    uint32_t target = uint32_t{e.slot} << 24 | e.dci << 16;
    WaitResult w = xhci_command(regs, h, 0, 0x3800 | target, kWaitShort);
    if (!w.found) {
        console_write("  reset endpoint: no completion\n");
    } else if (trb_completion(w.event) != 1 && trb_completion(w.event) != 19) {
        console_write("  reset endpoint: ");
        xhci_completion_text(trb_completion(w.event));
    }
    // Resumes at the place where xhci_ep_arm will put its next TRB, skipping the failed one. TRBs
    // are 16 bytes, so an enqueue index of 5 points 80 bytes into the ring; the low bit passes the
    // matching cycle state.
    w = xhci_command(regs, h, (e.ring + 16 * e.enqueue) | e.cycle, 0x4000 | target, kWaitShort);
    if (!w.found) {
        console_write("  set dequeue pointer: no completion\n");
    } else if (trb_completion(w.event) != 1) {
        console_write("  set dequeue pointer: ");
        xhci_completion_text(trb_completion(w.event));
    }
    // After a stall the device holds its own halt condition, which the controller commands do not
    // clear; this CLEAR_FEATURE request does.
    if (e.last_completion == 6) {
        for (int d = 0; d < kUsbDevicesPerHost; d++) {
            if (h.devices[d].present && h.devices[d].slot == e.slot) {
                usb_control_transfer(regs, h, d, 0x02, 1, 0, static_cast<uint16_t>(e.endpoint_address), 0, 0);
                break;
            }
        }
    }
    xhci_ep_arm(regs, h, e);
    e.halt_count = static_cast<uint8_t>(count);
    e.state = HidState::active;
    console_write("  endpoint re-armed\n");
}

void print_port_line(const XhciHost& h, const char* what, uint32_t n, const char* tail) {
    console_write(h.name);
    console_write(what);
    print_u64(n);
    console_write(tail);
}

// Visits the ports flagged in pending_ports on each poll, and all ports once 1000 ms have passed
// since the last full scan. The full scan also covers ports above 31, which have no bit in the
// mask.
void hot_plug(XhciRegs& regs, XhciHost& h, uint64_t now) {
    uint64_t elapsed = now > h.last_scan ? now - h.last_scan : 0;
    uint32_t ports = h.pending_ports;
    bool full = elapsed >= 1000;
    if (full) h.last_scan = now;
    // Cleared before the loop, so a port flagged while another is being handled is kept for the
    // next poll.
    h.pending_ports = 0;
    if (!full && ports == 0) return;
    for (uint32_t n = 1; n <= h.max_ports; n++) {
        if (!full && (n > 31 || !(ports & (1u << n)))) continue;
        uint64_t reg = portsc_address(h, n);
        uint32_t v = regs.read(reg), m = v & kPortscKeep;
        if (v & (1u << 22)) {
            if (((v >> 5) & 0xf) == 15) {
                regs.wait_us(20000);
                // Writes link state 0 (U0) with its write strobe, bit 16, to finish the resume,
                // and acknowledges the link change in the same write.
                regs.write(reg, (v & 0x7f00fc0d) | 0x410200);
                print_port_line(h, ": port ", n, " resumed from suspend\n");
            } else {
                regs.write(reg, m | 0x400200);
            }
        }
        if (v & (1u << 21)) regs.write(reg, m | 0x200200);
        bool csc = (v & (1u << 17)) != 0, ccs = (v & 1) != 0;
        if (csc) regs.write(reg, m | 0x20200);
        bool has_device = false;
        for (const UsbDevice& d : h.devices) has_device = has_device || (d.present && d.port == n);
        if (has_device) {
            // Connected with no connection change means that it is still the same device. A change
            // with a device present means a re-plug between scans, so the old entry is dropped and
            // the new device enumerated.
            if (ccs && !csc) continue;
            for (int d = 0; d < kUsbDevicesPerHost; d++)
                if (h.devices[d].present && h.devices[d].port == n) usb_device_detach(regs, h, d);
            if (!ccs) continue;
        } else if (!ccs) {
            continue;
        }
        // Lets the contacts settle for 100 ms; the connection is then read again, as the plug may
        // be out already.
        regs.wait_us(100000);
        if (!(regs.read(reg) & 1)) continue;
        print_port_line(h, ": device plugged into port ", n, "\n");
        PortReset r = xhci_port_reset(regs, h, n);
        if (r.ok) usb_enumerate(regs, h, n, r.portsc);
        // Acknowledges the connect and reset changes that the reset itself raised; with the drain
        // and the mask below, they do not cause another visit to this port.
        regs.write(reg, (regs.read(reg) & kPortscKeep) | 0x220200);
        xhci_drain_events(regs, h);
        if (n <= 31) h.pending_ports &= ~(1u << n);
    }
}

bool poll_running = false;

}  // namespace

// Maps a HID usage code to a byte for a US layout, or -1 if the key gives none. Code 0x1f gives
// '2', or '@' with shift.
int usb_key_byte(uint8_t code, bool shift) {
    if (code >= 0x04 && code <= 0x1d) return (shift ? 'A' : 'a') + (code - 0x04);
    if (code >= 0x1e && code <= 0x26) return shift ? kDigitsShifted[code - 0x1e] : '1' + (code - 0x1e);
    switch (code) {
        case 0x27: return shift ? ')' : '0';
        case 0x28: return 0x0d;
        case 0x29: return 0x1b;
        case 0x2a: return 0x08;
        case 0x2b: return 0x09;
        case 0x2c: return 0x20;
        default: break;
    }
    if (code >= 0x2d && code <= 0x38) {
        char c = (shift ? kPunctuationShifted : kPunctuation)[code - 0x2d];
        return c ? c : -1;
    }
    return -1;
}

void usb_hid_report(XhciRegs& regs, XhciHost& h, HidEndpoint& e, uint32_t code) {
    // Code 1 is success and 13 a short packet, which still delivers data. On other codes nothing
    // is queued, and the endpoint waits for usb_poll to call recover.
    if (code != 1 && code != 13) {
        e.last_completion = code;
        e.state = HidState::halted;
        return;
    }
    uint8_t report[8] = {};
    uint32_t length = e.length < 8 ? e.length : 8;
    std::memcpy(report, phys_ptr(e.buffer), length);
    if (e.is_mouse) {
        Visible v = visible_area();
        // A short report still moves: its missing bytes read as zero.
        board::pointer_apply_report(report, length < 3 ? 3 : length, v.width, v.height);
    } else {
        keyboard_report(e, report);
    }
    std::memcpy(e.previous_report, report, 8);
    e.halt_count = 0;
    xhci_ep_arm(regs, h, e);
}

void usb_poll(XhciRegs& regs) {
    // A call made while a poll is in progress returns at once, so recovery and hot-plug never
    // nest.
    if (poll_running) return;
    poll_running = true;
    uint64_t now = regs.now_ms();
    for (XhciHost& h : xhci_hosts) {
        if (!h.present) continue;
        // Events are drained first, so that endpoints they leave halted are recovered in this same
        // poll.
        xhci_drain_events(regs, h);
        for (HidEndpoint& e : h.endpoints)
            if (e.state == HidState::halted) recover(regs, h, e);
        hot_plug(regs, h, now);
    }
    poll_running = false;
}

// Kind 1 asks for a mouse, other values for a keyboard. A halted endpoint still counts as
// attached.
bool usb_hid_attached(int kind) {
    for (const XhciHost& h : xhci_hosts) {
        if (!h.present) continue;
        for (const HidEndpoint& e : h.endpoints)
            if (e.state != HidState::empty && e.is_mouse == (kind == 1)) return true;
    }
    return false;
}

}  // namespace drivers
