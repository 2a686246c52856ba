// The xHCI drivers against a register-level controller fake with scripted devices:
// bring-up, the RP1 probe, rings, enumeration, report decoding, halt recovery, hot-plug.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "drivers/dma_pages.h"
#include "drivers/xhci.h"
#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/dma_window.h"
#include "kernel/kernel_init.h"
#include "kernel/phys.h"
#include "tests/drivers/usb_fixture.h"

using namespace board;
using namespace drivers;
using usb_test::UsbTest;

namespace {

// The identity lines of the fake controller.
const char kFakeIdentity[] =
    "  caplength=0x20\n"
    "  hciversion=0x0110\n"
    "  max_slots=0x08\n"
    "  max_ports=0x04\n"
    "  dwc3_gsnpsid=0x5533330a\n"
    "  -> DesignWare USB3 (DWC3) core confirmed\n";

// Compared whole with the console text, so wording, order and spacing all count. The PORTSC value
// is a reading taken before the change bits are acknowledged: 0x00220ea3 still has bits 17 and 21
// set (connect and reset change), while bits 10 to 13 hold 3, high speed.
const char kBothReady[] =
    "usb0 xHCI init:\n"
    "  max_scratchpad_bufs=0x00\n"
    "  xhci: running (rings up, DCBAA set)\n"
    "  port 1 after reset PORTSC=0x00220ea3\n"
    "  slot assigned: 1\n"
    "  device addressed\n"
    "  bMaxPacketSize0=0x40\n"
    "    idVendor=0x046d\n"
    "    idProduct=0xc31c\n"
    "  endpoints configured\n"
    "  keyboard interface (boot protocol)\n"
    "  -> USB KEYBOARD READY\n"
    "  port 2 after reset PORTSC=0x00220ea3\n"
    "  slot assigned: 2\n"
    "  device addressed\n"
    "  bMaxPacketSize0=0x40\n"
    "    idVendor=0x046d\n"
    "    idProduct=0xc077\n"
    "  endpoints configured\n"
    "  mouse interface (boot protocol)\n"
    "  -> USB MOUSE READY\n";

// Checks one bring-up from three sides: the console text, the registers and memory the fake saw,
// and the requests that reached the devices.
TEST_F(UsbTest, StartProgramsTheControllerAndEnumeratesAKeyboardAndAMouse) {
    x.plug(1, fake::keyboard(), false);
    x.plug(2, fake::mouse(), false);
    EXPECT_EQ(start(), kBothReady);
    const XhciHost& h = xhci_hosts[0];
    ASSERT_TRUE(h.present);
    EXPECT_EQ(x.writes[x.op() + 0x38], 8u);  // MaxSlotsEn
    EXPECT_EQ(x.dcbaap, h.dcbaa);
    // Bit 0 of the command ring pointer is the cycle state the controller starts with. It has to
    // match the cycle bit of the first TRBs queued, or the controller would take the ring for
    // empty.
    EXPECT_EQ(x.writes[x.op() + 0x18], uint32_t(h.command_ring) | 1);
    // Interrupter 0 starts at runtime offset 0x20 and its table size register lies 8 bytes in: one
    // event ring segment, whose 64 TRBs are checked in the table entry below.
    EXPECT_EQ(x.writes[x.rt() + 0x28], 1u);
    // Interrupt enable (bit 1) is set and the pending bit (bit 0) is clear.
    EXPECT_EQ(x.iman, 2u);
    // Run/stop is bit 0 and interrupter enable is bit 2, so 1 + 4 = 5.
    EXPECT_EQ(x.usbcmd, 5u);
    EXPECT_EQ(fake::mem64(h.erst), h.event_ring);
    EXPECT_EQ(fake::mem32(h.erst + 8), 64u);
    EXPECT_EQ(h.op_base, x.cap + 0x20);
    EXPECT_EQ(h.runtime_base, x.cap + 0x1000);
    EXPECT_EQ(h.doorbell_base, x.cap + 0x2000);
    EXPECT_EQ(h.context_size, 32u);
    // Every change bit acknowledged, ports powered.
    for (uint32_t n = 1; n <= 4; n++) EXPECT_EQ(x.portsc[n] & 0x00fe0000, 0u) << n;
    // The array holds one 8-byte pointer per slot. Slot 1 is therefore at offset 8, and entry 0 is
    // kept for the scratchpad array.
    EXPECT_EQ(fake::mem64(h.dcbaa + 8), h.devices[0].output_context);
    // Configure Endpoint saw interval 9 (bInterval 10 at high speed) and 8-byte packets.
    EXPECT_EQ(x.slots[1].endpoints[3].interval, 9u);
    // Index 3 is the device context index of endpoint 0x81: twice the endpoint number, plus one
    // for IN.
    EXPECT_EQ(x.slots[2].endpoints[3].max_packet, 4u);
    // One transfer has to be waiting before the first report; with none queued the controller
    // would have nowhere to put it.
    EXPECT_EQ(x.armed(1, 0x81), 1u);
    EXPECT_EQ(x.armed(2, 0x81), 1u);
    EXPECT_TRUE(drivers::usb_hid_attached(0));
    EXPECT_TRUE(drivers::usb_hid_attached(1));
    // Boot protocol and idle 0 went to each interface.
    int set_protocol = 0, set_idle = 0;
    // Type 0x21 is a host-to-device class request to an interface; 0x0b is SET_PROTOCOL, where
    // value 0 selects the boot protocol, and 0x0a is SET_IDLE. Each match adds 1, so a sum of 2
    // means one per device.
    for (const fake::Request& r : x.requests) {
        set_protocol += r.type == 0x21 && r.request == 0x0b && r.value == 0;
        set_idle += r.type == 0x21 && r.request == 0x0a;
    }
    EXPECT_EQ(set_protocol, 2);
    EXPECT_EQ(set_idle, 2);
}

// The first start finds all ports empty yet leaves the controller running, so the keyboard plugged
// in later is picked up by polling alone. The second start then has to leave that running
// controller as it is.
TEST_F(UsbTest, EmptyControllerSaysSoAndASecondStartOnlyReports) {
    EXPECT_EQ(start(),
              "usb0 xHCI init:\n"
              "  max_scratchpad_bufs=0x00\n"
              "  xhci: running (rings up, DCBAA set)\n"
              "usb0: nothing connected -- plug a keyboard or mouse in any time\n");
    x.plug(1, fake::keyboard());
    x.clock_us += 1000000;
    poll();
    // The writes are indexed by register address, so an unchanged size shows that the second start
    // reached no register the first had not written.
    size_t writes = x.writes.size();
    EXPECT_EQ(start(), "usb0: running; devices=1 keyboard/mouse endpoints=1 (hot-plug active)\n");
    EXPECT_EQ(x.writes.size(), writes);
    EXPECT_FALSE(xhci_hosts[1].present);
}

// HCSPARAMS2 splits the count: bits 27 to 31 are its low five bits and bits 21 to 25 its high
// five. So 2 << 27 gives 2, while 1 << 21 gives 1 * 32 = 32.
TEST_F(UsbTest, ScratchpadBuffersComeFromBothHalvesOfTheCount) {
    struct Case {
        uint32_t hcsparams2, count;
    } cases[] = {{2u << 27, 2}, {1u << 21, 32}};
    for (const Case& c : cases) {
        // A host still marked present would make the next start print only its status line, so the
        // record is dropped along with the old fake.
        xhci_forget();
        x = fake::Xhci{};
        x.hcsparams2 = c.hcsparams2;
        std::string out = start();
        char line[40];
        std::snprintf(line, sizeof line, "  max_scratchpad_bufs=0x%02x\n", c.count);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        // Entry 0 of the device context array points to the scratchpad array, not to a device.
        uint64_t array = fake::mem64(xhci_hosts[0].dcbaa);
        ASSERT_NE(array, 0u);
        for (uint32_t i = 0; i < c.count; i++) EXPECT_NE(fake::mem64(array + 8 * i), 0u) << i;
        // The entry after the last buffer is still zero, so no more than the stated count was
        // filled in.
        EXPECT_EQ(fake::mem64(array + 8 * c.count), 0u);
    }
}

// The two failures stop at different depths: a stuck reset ends before the scratchpad line, a
// controller that stays halted after it. No xhci_forget is needed in between, because a failed
// start leaves the host not present and the next one runs the whole bring-up again.
TEST_F(UsbTest, ControllerThatWillNotResetOrRunStopsTheStart) {
    x.reset_sticks = true;
    EXPECT_EQ(start(), "usb0 xHCI init:\n  xhci: controller reset timeout\n");
    EXPECT_FALSE(xhci_hosts[0].present);
    x = fake::Xhci{};
    x.never_runs = true;
    EXPECT_EQ(start(),
              "usb0 xHCI init:\n  max_scratchpad_bufs=0x00\n  xhci: controller did not start (still halted)\n");
    EXPECT_FALSE(xhci_hosts[0].present);
}

// The first row passes on the DWC3 id alone, with both capability values zero. The other rows have
// no such id and depend on the capability length and version: 0x17 is too short, and 0x0120 is not
// an accepted version.
TEST_F(UsbTest, IdentifyAcceptsDwc3OrSaneCapabilityRegisters) {
    struct Case {
        uint32_t gsnpsid, caplength, version;
        bool ok;
    } cases[] = {
        {0x5533330a, 0x00, 0x0000, true}, {0, 0x20, 0x0110, true}, {0, 0x20, 0x0100, true},
        {0, 0x20, 0x0120, false},         {0, 0x17, 0x0110, false}, {0, 0x40, 0x0110, true},
    };
    for (const Case& c : cases) {
        x.gsnpsid = c.gsnpsid;
        x.caplength = c.caplength;
        x.hciversion = c.version;
        EXPECT_EQ(xhci_identify(x, "usb0", 0x1f00000000ull, 0x40200000), c.ok) << c.gsnpsid << " " << c.version;
    }
    // Drops the text of the six calls above, so that the next take holds a single identification.
    host_console_take();
    x = fake::Xhci{};
    // The printed address is the window base plus the offset inside the window: 0x40200000
    // contributes only 0x200000, which gives 0x1f00200000.
    xhci_identify(x, "usb0", 0x1f00000000ull, 0x40200000);
    EXPECT_EQ(host_console_take(),
              std::string("usb0 @ phys=0x1f00200000\n") + kFakeIdentity);
}

TEST_F(UsbTest, ProbeRefusesOtherBoardsAndScansBothWindows) {
    // The fixture does not save board_kind, so each test that changes it has to put it back
    // itself, here right after the probe and before the checks.
    uint8_t saved_kind = kernel::board_kind;
    rp1_usb_probe(x);
    EXPECT_EQ(host_console_take(), "usb: RP1/xHCI host is Pi 5 only (this board has no RP1)\n");
    EXPECT_FALSE(rp1_found);

    kernel::board_kind = kernel::kBoardPi5;
    x.cap = 0x1c00200000ull;
    for (uint64_t b : {0x1f00000000ull}) x.other[b + 0x30fe0] = 0xffffffff;
    // These are the ids of an Arm PL011 UART: 0x11 and 0x10 in the first two peripheral id
    // registers and 0x0d in the first cell id register. Together they make this window count as
    // RP1, while the all-ones reading in the first window rules that one out.
    x.other[0x1c00030fe0] = 0x11;
    x.other[0x1c00030fe4] = 0x10;
    x.other[0x1c00030fe8] = 0x77;  // not looked at
    x.other[0x1c00030ff0] = 0x0d;
    rp1_usb_probe(x);
    kernel::board_kind = saved_kind;
    std::string out = host_console_take();
    // Compares only up to the start of bring-up, whose own text is covered by the start tests.
    EXPECT_EQ(out.substr(0, out.find("usb0 xHCI init:")),
              "RP1 USB probe (Pi 5)\n"
              "scan window 0x1f00000000\n"
              "  uart0 PeriphID0=0xff\n"
              "  uart0 PeriphID1=0x00\n"
              "  uart0 PeriphID2=0x00\n"
              "  uart0 PCellID0 =0x00\n"
              "  -> no RP1 here (poison/unmapped)\n"
              "scan window 0x1c00000000\n"
              "  uart0 PeriphID0=0x11\n"
              "  uart0 PeriphID1=0x10\n"
              "  uart0 PeriphID2=0x77\n"
              "  uart0 PCellID0 =0x0d\n"
              "  -> RP1 REACHED at this window\n"
              "RP1 window = 0x1c00000000\n"
              "usb0 @ phys=0x1c00200000\n" + std::string(kFakeIdentity));
    // The second controller is looked for 0x100000 above the first. The fake has nothing there, so
    // identification fails, no start follows and the second host stays not present.
    EXPECT_NE(out.find("usb1 @ phys=0x1c00300000\n"), std::string::npos);
    EXPECT_NE(out.find("  -> no sane xHCI/DWC3 id (controller gated, or window wrong)\nprobe done.\n"),
              std::string::npos);
    EXPECT_TRUE(rp1_found);
    EXPECT_EQ(rp1_base, 0x1c00000000ull);
    EXPECT_TRUE(xhci_hosts[0].present);
    EXPECT_FALSE(xhci_hosts[1].present);
}

// On this board the controller address is fixed, so the probe goes straight to identification and
// start. The output must show no window scan, and the RP1 flag and base must stay unset.
TEST_F(UsbTest, ProbeOnTheTestBoardStartsItsOneControllerWithoutLookingForRp1) {
    uint8_t saved_kind = kernel::board_kind;
    kernel::board_kind = kernel::kBoardVersalVirt;
    x.cap = kernel::kVersalXhci;
    rp1_usb_probe(x);
    kernel::board_kind = saved_kind;
    std::string out = host_console_take();
    EXPECT_EQ(out.substr(0, out.find("usb0 xHCI init:")),
              "USB test board (xlnx-versal-virt)\n"
              "usb0 @ phys=0x00fe200000\n" + std::string(kFakeIdentity));
    EXPECT_EQ(out.find("scan window"), std::string::npos);
    // The closing line is 12 characters long, newline included.
    EXPECT_EQ(out.substr(out.size() - 12), "probe done.\n");
    EXPECT_FALSE(rp1_found);
    EXPECT_EQ(rp1_base, 0u);
    EXPECT_TRUE(xhci_hosts[0].present);
    EXPECT_EQ(xhci_hosts[0].cap_base, kernel::kVersalXhci);
    EXPECT_STREQ(xhci_hosts[0].name, "usb0");
    EXPECT_FALSE(xhci_hosts[1].present);
}

// With four pages, two are taken and one is given back. The next call must return that same page,
// two more use up the window, and the one after fails. Freeing address 0 must change nothing in
// this count.
TEST_F(UsbTest, DmaPagesComeBackFirstAndWithoutAWindowFromFrames) {
    small_window(4);
    DmaPage a = dma_page_alloc(), b = dma_page_alloc();
    ASSERT_TRUE(a.ok && b.ok);
    dma_page_free(0);
    dma_page_free(a.address);
    EXPECT_EQ(dma_page_alloc().address, a.address);
    EXPECT_TRUE(dma_page_alloc().ok);
    EXPECT_TRUE(dma_page_alloc().ok);
    EXPECT_FALSE(dma_page_alloc().ok);
    // An all-zero record means there is no DMA window, and pages then come from the kernel's
    // frames. The check below requires such a page to be zeroed.
    kernel::dma_window = {0, 0, 0};
    DmaPage f = dma_page_alloc();
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(std::all_of(kernel::phys_ptr(f.address), kernel::phys_ptr(f.address) + 4096,
                            [](uint8_t v) { return v == 0; }));
    dma_page_free(f.address);
}

TEST_F(UsbTest, KeysDecodeOncePerPressWithShiftControlAndArrows) {
    x.plug(1, fake::keyboard(), false);
    start();
    // The steps depend on their order, as each report is compared with the one before and only
    // newly listed keys give bytes. Modifier bits 0 and 4 are left and right control, bits 1 and 5
    // left and right shift. The 0x11 step holds both controls but lists no key, which releases C
    // so that the following 0x06 counts as a new press.
    struct Step {
        std::vector<uint8_t> report;
        std::string bytes;
    } steps[] = {
        {{0, 0, 0x04}, "a"},
        {{0, 0, 0x04}, ""},                   // held
        {{0, 0, 0}, ""},                      // released
        {{0, 0, 0x04, 0x05}, "ab"},           // two in one report
        {{0, 0, 0x04, 0x05, 0x06}, "c"},      // only the new one
        {{0x02, 0, 0x1e}, "!"},               // shift+1
        {{0x01, 0, 0x06}, "\x03"},            // ctrl+c
        {{0x11, 0, 0}, ""},
        {{0x13, 0, 0x06}, "\x03"},            // ctrl+shift+c
        {{0x10, 0, 0x1e}, "1"},               // ctrl+1
        {{0, 0, 0x52}, "\x1b[A"},
        {{0, 0, 0x52, 0x4f, 0x50}, "\x1b[C\x1b[D"},  // up is held
        {{0, 0, 1, 1, 1, 1, 1, 1}, ""},       // roll-over error
        {{0, 0, 0x28, 0x2a, 0x2c, 0x31, 0x32, 0x39}, "\r\x08 \\"},
        {{0x20, 0, 0x34, 0x35, 0x38, 0x27}, "\"~?)"},
    };
    for (const Step& s : steps) {
        std::vector<uint8_t> r = s.report;
        // Pads with zeros, meaning no key, to the eight bytes of a boot keyboard report.
        r.resize(8);
        key(r);
        poll();
        EXPECT_EQ(keys(), s.bytes) << int(s.report[2]);
        // The raw report is published even when it yields no bytes, as with held keys and the
        // roll-over error.
        EXPECT_TRUE(std::equal(r.begin(), r.end(), board::usb_kbd_report));
    }
}

TEST_F(UsbTest, KeyTableCoversEveryMappedCode) {
    EXPECT_EQ(usb_key_byte(0x1d, false), 'z');
    EXPECT_EQ(usb_key_byte(0x1d, true), 'Z');
    EXPECT_EQ(usb_key_byte(0x26, true), '(');
    EXPECT_EQ(usb_key_byte(0x27, false), '0');
    EXPECT_EQ(usb_key_byte(0x29, true), 0x1b);
    EXPECT_EQ(usb_key_byte(0x2b, false), 0x09);
    // Both strings are indexed by code - 0x2d, so 0x2d is '-' and 0x38 is '/'. The '?' at index 5
    // only holds the place of 0x32, which has no mapping and is skipped in the loop.
    const std::string plain = "-=[]\\?;'`,./", shifted = "_+{}|?:\"~<>?";
    for (uint8_t code = 0x2d; code <= 0x38; code++) {
        if (code == 0x32) {
            EXPECT_EQ(usb_key_byte(code, false), -1);
            continue;
        }
        EXPECT_EQ(usb_key_byte(code, false), plain[code - 0x2d]) << int(code);
        EXPECT_EQ(usb_key_byte(code, true), shifted[code - 0x2d]) << int(code);
    }
    // Mostly codes at the edges of mapped ranges: 0x03 lies just below 'a', while 0x4e and 0x53
    // enclose the arrows 0x4f to 0x52. Arrows yield three bytes each and so are not in this
    // single-byte table.
    for (uint8_t code : {0x39, 0x4e, 0x53, 0xe0, 0x03}) EXPECT_EQ(usb_key_byte(code, false), -1) << int(code);
}

// Up is the three bytes ESC [ A. After 62 queued bytes only the ESC still fits, as byte 63; the
// other two are dropped and nothing already queued is overwritten.
TEST_F(UsbTest, ArrowMeetingANearlyFullRingKeepsOnlyWhatFits) {
    x.plug(1, fake::keyboard(), false);
    start();
    for (int i = 0; i < 62; i++) board::usb_key_push('x');
    key({0, 0, 0x52, 0, 0, 0, 0, 0});
    poll();
    EXPECT_EQ(keys(), std::string(62, 'x') + "\x1b");
}

// The visible area of 460 x 276 puts the centre at 230, 138. Movement bytes are signed, so 0xfb is
// -5 and 0x80 is -128. Both mice move one shared pointer, which is why the second continues from
// 235, 133.
TEST_F(UsbTest, MouseStartsCentredClampsAndSumsTheWheelOnlyWithFourBytes) {
    x.plug(1, fake::mouse(3, 3), false);
    x.plug(2, fake::mouse(3, 4), false);
    start();
    ASSERT_TRUE(x.report(1, 0x81, {0, 5, 0xfb, 7}));
    poll();
    EXPECT_EQ(board::pointer_state.x, 230 + 5);
    EXPECT_EQ(board::pointer_state.y, 138 - 5);
    EXPECT_EQ(board::pointer_state.wheel, 0);  // three-byte mouse
    ASSERT_TRUE(x.report(2, 0x81, {1, 0x80, 0x7f, 0xfe}));
    poll();
    EXPECT_EQ(board::pointer_state.x, 235 - 128);
    EXPECT_EQ(board::pointer_state.y, 133 + 127);
    EXPECT_EQ(board::pointer_state.buttons, 1);
    EXPECT_EQ(board::pointer_state.wheel, -2);
    // The first round already passes both edges: 107 - 128 is below 0 and 260 + 127 is above 275,
    // the last visible row. The later rounds show that the pointer stays there.
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(x.report(2, 0x81, {0, 0x80, 0x7f, 0}));
        poll();
    }
    EXPECT_EQ(board::pointer_state.x, 0);
    EXPECT_EQ(board::pointer_state.y, 275);
}

// Each letter takes two reports, press and release, so 140 letters make 280 transfers. That is
// more than four times round a ring of 63 usable slots, and a mistake in the link or the cycle
// would lose or repeat letters.
TEST_F(UsbTest, RingsWrapThroughTheirLinkTrbsAndTheEventRingThroughItsCycle) {
    x.plug(1, fake::keyboard(), false);
    start();
    const HidEndpoint& e = xhci_hosts[0].endpoints[0];
    std::string typed, want;
    for (int i = 0; i < 140; i++) {
        uint8_t code = uint8_t(0x04 + i % 26);
        ASSERT_TRUE(x.report(1, 0x81, {0, 0, code, 0, 0, 0, 0, 0})) << i;
        poll();
        ASSERT_TRUE(x.report(1, 0x81, {0, 0, 0, 0, 0, 0, 0, 0})) << i;
        poll();
        typed += keys();
        want += char('a' + i % 26);
        if (i == 30) {
            // 63 TRBs queued so far: the link sits in slot 63 with the first cycle.
            EXPECT_EQ(e.enqueue, 0u);
            // The start queued one transfer and each of the 62 reports so far one more, which
            // makes 63. The ring is then back at slot 0 with its cycle bit flipped from 1 to 0.
            EXPECT_EQ(e.cycle, 0u);
            // Slot 63 holds the link back to the ring's start. In 0x1803 the type is 6 (link) at
            // bit 10, bit 1 tells the controller to toggle its cycle, and bit 0 is the cycle of
            // the first lap.
            uint64_t link = e.ring + 16 * 63;
            EXPECT_EQ(fake::mem64(link), e.ring);
            EXPECT_EQ(fake::mem32(link + 12), 0x1803u);
        }
    }
    EXPECT_EQ(typed, want);
    const XhciHost& h = xhci_hosts[0];
    // Bit 3 is the event handler busy flag, cleared by writing 1, so it goes out with each new
    // dequeue address.
    EXPECT_EQ(x.erdp, (h.event_ring + 16 * h.event_dequeue) | 8);
}

TEST_F(UsbTest, ControlTransfersPickTheirTransferTypeAndStatusDirection) {
    x.plug(1, fake::keyboard(), false);
    start();
    XhciHost& h = xhci_hosts[0];
    UsbDevice& d = h.devices[0];
    // Taken before the transfer, because queueing moves the enqueue index. The stages are then
    // read 16 bytes apart, which holds only while no link TRB falls between them.
    uint64_t at = d.ep0_ring + 16 * d.ep0_enqueue;
    ASSERT_TRUE(usb_control_transfer(x, h, 0, 0x00, 9, 1, 0, 0, 0));
    // The mask removes the cycle bit, which depends on the lap of the ring. What remains is type 2
    // at bit 10 (0x800) plus the immediate data flag 0x40; a request without data leaves the
    // transfer type at 0, and its status stage runs IN.
    EXPECT_EQ(fake::mem32(at + 12) & ~1u, 0x0840u);          // setup, TRT 0
    EXPECT_EQ(fake::mem32(at + 16 + 12) & ~1u, 0x11020u);    // status IN
    at = d.ep0_ring + 16 * d.ep0_enqueue;
    ASSERT_TRUE(usb_control_transfer(x, h, 0, 0x80, 6, 0x0100, 0, d.descriptor_buffer, 18));
    EXPECT_EQ(fake::mem32(at + 12) & ~1u, 0x30840u);          // setup, TRT 3
    EXPECT_EQ(fake::mem32(at + 16 + 12) & ~1u, 0x10c00u);     // data IN
    EXPECT_EQ(fake::mem32(at + 32 + 12) & ~1u, 0x1020u);      // status OUT
    // The setup packet travels inside the TRB, low byte first: type 0x80, request 6, value 0x0100,
    // index 0, length 0x0012 = 18.
    EXPECT_EQ(fake::mem64(at), 0x0012000001000680ull);
    // A short descriptor (code 13) counts as success.
    EXPECT_TRUE(usb_control_transfer(x, h, 0, 0x80, 6, 0x0100, 0, d.descriptor_buffer, 64));
    // Only device 0 was enumerated, so index 1 has to fail.
    EXPECT_FALSE(usb_control_transfer(x, h, 1, 0x80, 6, 0x0100, 0, d.descriptor_buffer, 18));
}

TEST_F(UsbTest, PortStatusEventsMarkOnlyPortsOneTo31AndStrayCompletionsPrint) {
    x.plug(1, fake::keyboard(), false);
    start();
    XhciHost& h = xhci_hosts[0];
    // Matches no event, so the handler works through the given event without reporting that an
    // awaited one arrived.
    const EventMatch none{EventMatch::Kind::nothing, 0, 0, 0};
    // The port number sits in bits 24 to 31 of the first field, and type 34 is a port status
    // change. Pending ports are kept as one bit each in a 32-bit mask, so 32 and 200 have no bit
    // there, and 0 is not a valid port.
    for (uint64_t port : {0ull, 3ull, 31ull, 32ull, 200ull})
        xhci_handle_events(x, h, {port << 24, 1u << 24, 34u << 10}, none);
    EXPECT_EQ(h.pending_ports, (1u << 3) | (1u << 31));
    xhci_handle_events(x, h, {0x1234, 1u << 24, 33u << 10}, none);
    EXPECT_EQ(host_console_take(), "  xhci: stray command completion, TRB 0x0000000000001234\n");
    // A transfer event for an endpoint nobody owns is dropped.
    EXPECT_FALSE(xhci_handle_events(x, h, {0, 1u << 24, 32u << 10 | 9u << 16 | 1u << 24}, none));
    // The event names slot 1, endpoint index 9, while the keyboard listens on index 3. It is
    // dropped without a message, unlike the stray command completion (type 33) above.
    EXPECT_EQ(host_console_take(), "");
}

// Codes without a wording of their own are printed as two hex digits, so an unknown result still
// shows its number.
TEST_F(UsbTest, CompletionTexts) {
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {{1, "success\n"}, {4, "USB transaction error\n"}, {5, "TRB error\n"},
                 {6, "stall error\n"}, {19, "completion code=0x13\n"}, {9, "completion code=0x09\n"}};
    for (const Case& c : cases) {
        xhci_completion_text(c.code);
        EXPECT_EQ(host_console_take(), c.text);
    }
}

}  // namespace
