// Enumeration, detach, halt recovery and hot-plug on the fake controller.
#include <gtest/gtest.h>

#include "drivers/dma_pages.h"
#include "tests/drivers/usb_fixture.h"

using namespace board;
using namespace drivers;
using usb_test::UsbTest;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// Counts by TRB type. The types used below are 9 enable slot, 10 disable slot, 11 address device,
// 12 configure endpoint, 13 evaluate context, 14 reset endpoint and 16 set dequeue pointer.
int count_of(const std::vector<uint32_t>& v, uint32_t type) { return int(std::count(v.begin(), v.end(), type)); }

TEST_F(UsbTest, FullSpeedDevicesGetEvaluateContextOnlyForLargerEp0Packets) {
    struct Case {
        // Speeds are 1 full, 2 low, 3 high and 4 super. A full-speed device may use 8 to 64 byte
        // packets on endpoint 0, and its real size is known only once the first 8 descriptor bytes
        // are read, so the context starts at 8 and is corrected if needed.
        uint32_t speed;
        uint8_t mps0;
        int evaluates;
        uint32_t ep0_max_packet;  // as the controller ends up with it
    } cases[] = {{1, 8, 0, 8}, {1, 64, 1, 64}, {2, 8, 0, 8}, {1, 32, 1, 32}, {3, 64, 0, 64}};
    for (const Case& c : cases) {
        // Driver and controller are both reset, so each case gets slot 1 and an empty command log.
        xhci_forget();
        x = fake::Xhci{};
        fake::Device d = fake::keyboard(c.speed);
        d.device_descriptor[7] = c.mps0;
        x.plug(1, d, false);
        std::string out = start();
        EXPECT_TRUE(has(out, "  -> USB KEYBOARD READY\n")) << out;
        EXPECT_EQ(count_of(x.commands, 13), c.evaluates) << c.speed << " " << int(c.mps0);
        EXPECT_EQ(x.slots[1].ep0_max_packet, c.ep0_max_packet);
    }
}

TEST_F(UsbTest, IntervalsFollowTheSpeed) {
    struct Case {
        // The result is a power of two in units of 125 us. At full and low speed the descriptor
        // gives milliseconds, rounded down: 10 ms is 80 units, and 64 = 2^6 fits. At the higher
        // speeds it is an exponent plus one, so 4 gives 3, and 20 is capped at 15. Zero is treated
        // as 1.
        uint32_t speed, b_interval, interval;
    } cases[] = {{1, 10, 6}, {1, 1, 3}, {1, 0, 3}, {2, 255, 10}, {3, 4, 3}, {3, 1, 0}, {3, 0, 0}, {4, 20, 15}};
    for (const Case& c : cases) EXPECT_EQ(usb_interval(c.speed, c.b_interval), c.interval) << c.speed << " " << c.b_interval;
    fake::Device d = fake::keyboard(1);
    x.plug(3, d, false);
    start();
    // Endpoint 1 IN has context index 2 * 1 + 1 = 3.
    EXPECT_EQ(x.slots[1].endpoints[3].interval, 6u);
}

TEST_F(UsbTest, ConfigurationsYieldTheBootInterruptInEndpoints) {
    // An interface is listed as number, class, protocol and endpoints, and an endpoint as address,
    // attributes, packet size and interval. Class 3 with protocol 1 is a boot keyboard and with
    // protocol 2 a boot mouse. Address bit 7 means IN and attributes 3 means interrupt.
    struct Case {
        const char* what;
        std::vector<fake::Interface> interfaces;
        std::vector<const char*> ready;
        int endpoints;
    } cases[] = {
        {"composite keyboard", {{0, 3, 1, {{0x81, 3, 8, 10}}}, {1, 3, 0, {{0x82, 3, 16, 10}}}}, {"KEYBOARD"}, 1},
        {"receiver", {{0, 3, 1, {{0x81, 3, 8, 10}}}, {1, 3, 2, {{0x82, 3, 8, 10}}}}, {"KEYBOARD", "MOUSE"}, 2},
        {"interrupt out", {{0, 3, 1, {{0x01, 3, 8, 10}, {0x81, 3, 8, 10}}}}, {"KEYBOARD"}, 1},
        {"bulk in", {{0, 3, 2, {{0x81, 2, 64, 0}, {0x83, 3, 0, 10}}}}, {"MOUSE"}, 1},
    };
    for (const Case& c : cases) {
        xhci_forget();
        x = fake::Xhci{};
        fake::Device d = fake::keyboard();
        d.config = fake::config_descriptor(c.interfaces);
        x.plug(1, d, false);
        std::string out = start();
        // The search goes on from the last match, so the READY lines must also come in the order
        // of the interfaces.
        size_t at = 0;
        for (const char* kind : c.ready) {
            at = out.find(std::string("  -> USB ") + kind + " READY\n", at);
            EXPECT_NE(at, std::string::npos) << c.what << "\n" << out;
        }
        int used = 0;
        for (const HidEndpoint& e : xhci_hosts[0].endpoints) used += e.state != HidState::empty;
        EXPECT_EQ(used, c.endpoints) << c.what;
    }
    // A zero wMaxPacketSize reads as 8 bytes.
    EXPECT_EQ(xhci_hosts[0].endpoints[0].length, 8u);
    // The last case is still in place after the loop. Its bulk endpoint was passed over for 0x83,
    // whose index is 2 * 3 + 1 = 7.
    EXPECT_EQ(xhci_hosts[0].endpoints[0].dci, 7u);
}

TEST_F(UsbTest, LongConfigurationsAreReadUpTo4096Bytes) {
    fake::Device d = fake::keyboard();
    // The real descriptors stay at the front and zeros follow. A walk that steps by each
    // descriptor's length would stand still on a length of zero, so it has to stop there.
    d.config.resize(5000, 0);
    // The total length is stored low byte first.
    d.config[2] = 5000 & 0xff;
    d.config[3] = 5000 >> 8;
    x.plug(1, d, false);
    std::string out = start();
    EXPECT_TRUE(has(out, "  -> USB KEYBOARD READY\n")) << out;
    std::vector<uint16_t> lengths;
    for (const fake::Request& r : x.requests)
        if (r.request == 6) lengths.push_back(r.length);
    // First 8 bytes to learn the packet size, then the full device descriptor, then the 9-byte
    // configuration header for its total length, and last the configuration, cut from 5,000 to
    // 4,096 bytes.
    EXPECT_EQ(lengths, (std::vector<uint16_t>{8, 18, 9, 4096}));
}

TEST_F(UsbTest, DeviceWithoutBootInterfaceStaysAddressedAndIdle) {
    fake::Device stick = fake::keyboard();
    stick.config = fake::config_descriptor({{0, 8, 0x50, {{0x81, 2, 512, 0}, {0x02, 2, 512, 0}}}});
    x.plug(1, stick, false);
    std::string out = start();
    EXPECT_TRUE(has(out, "    idProduct=0xc31c\n  no boot keyboard/mouse interface (device left idle)\n")) << out;
    EXPECT_FALSE(has(out, "nothing connected"));
    // The device keeps its entry, which marks the port as taken. Without it the scan below would
    // enumerate the stick again.
    EXPECT_TRUE(xhci_hosts[0].devices[0].present);
    EXPECT_EQ(count_of(x.commands, 12), 0);
    // Full scans leave its port alone.
    x.clock_us += 3000000;
    EXPECT_EQ(poll(), "");
}

TEST_F(UsbTest, FailuresAfterAddressingGiveEverythingBack) {
    struct Case {
        uint8_t request;  // the request that stalls
        const char* line;
    } cases[] = {
        {6, "    control xfer stall error\n  get device descriptor (8) failed\nusb0: device on port 2 removed\n"},
        {9, "    control xfer stall error\n  SET_CONFIGURATION failed\nusb0: device on port 2 removed\n"},
    };
    for (const Case& c : cases) {
        xhci_forget();
        x = fake::Xhci{};
        small_window(64);
        fake::Device d = fake::keyboard();
        // Code 6 is a stall error, returned for this one request.
        d.request_code[c.request] = 6;
        x.plug(1, d, false);
        start();
        // The count is taken after one failed device has come and gone. What the controller itself
        // needs is allocated by then, and a page lost by the second failure would show.
        uint64_t before = free_pages();
        x.plug(2, d);
        std::string out = poll();
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_EQ(free_pages(), before);
        EXPECT_EQ(x.slots.size(), 0u);
        // Disabling the slot as well as freeing the memory matters, since the controller has a
        // limited number of slots.
        EXPECT_EQ(count_of(x.commands, 10), 2);  // one per port
    }
}

TEST_F(UsbTest, CommandFailuresPrintTheirLines) {
    struct Case {
        uint32_t type, code;
        bool silent;
        const char* line;
    } cases[] = {
        {9, 9, false, "  enable_slot: completion code=0x09\n"},
        {11, 4, false, "  address_device: USB transaction error\nusb0: device on port 1 removed\n"},
        {11, 0, true, "  address_device: no completion event\nusb0: device on port 1 removed\n"},
        {12, 5, false, "  endpoints configured"},  // checked as absent below
    };
    for (const Case& c : cases) {
        xhci_forget();
        x = fake::Xhci{};
        x.plug(1, fake::keyboard(), false);
        // A silent command gets no completion at all, so the driver must time out; the others
        // complete at once with the error code given.
        if (c.silent) x.silent_commands.insert(c.type);
        else x.command_code[c.type] = c.code;
        std::string out = start();
        if (c.type == 12) {
            EXPECT_TRUE(has(out, "  configure endpoint: TRB error\nusb0: device on port 1 removed\n")) << out;
        } else {
            EXPECT_TRUE(has(out, c.line)) << out;
        }
        EXPECT_FALSE(has(out, "READY"));
        EXPECT_FALSE(xhci_hosts[0].devices[0].present);
    }
}

// The expected text stops at ERDP.lo because its value depends on where the event ring was
// allocated.
TEST_F(UsbTest, EnableSlotTimeoutPrintsTheControllerState) {
    x.plug(1, fake::keyboard(), false);
    x.silent_commands.insert(9);
    std::string out = start();
    EXPECT_TRUE(has(out,
                    "  enable_slot: NO completion event (timeout)\n"
                    "  at timeout USBSTS=0x00000000\n"
                    "    CRCR.lo=0x00000000\n"
                    "    USBCMD=0x00000005\n"
                    "    IMAN=0x00000002\n"
                    "    ERDP.lo="))
        << out;
}

TEST_F(UsbTest, AFifthDeviceIsRefusedBeforeItTakesASlot) {
    x.max_ports = 5;
    for (uint32_t n = 1; n <= 5; n++) x.plug(n, fake::keyboard(), false);
    std::string out = start();
    EXPECT_TRUE(has(out, "  port 5 after reset PORTSC=0x00220ea3\n  too many devices on this controller\n")) << out;
    // The table has room for four devices and is checked before a slot is enabled. The other order
    // would use up another slot at each retry.
    EXPECT_EQ(count_of(x.commands, 9), 4);
    EXPECT_EQ(x.slots.size(), 4u);
    // Retried at each full scan without using anything up.
    uint64_t pages = free_pages();
    for (int i = 0; i < 3; i++) {
        x.clock_us += 1000000;
        EXPECT_TRUE(has(poll(), "  too many devices on this controller\n"));
    }
    EXPECT_EQ(count_of(x.commands, 9), 4);
    EXPECT_EQ(free_pages(), pages);
}

TEST_F(UsbTest, RunningOutOfPagesAfterEnableSlotGivesTheSlotBack) {
    x.plug(1, fake::keyboard(), false);
    start();
    // Two pages remain and the free list is emptied, while a working device takes six. The
    // allocation therefore fails partway, after the slot was given.
    kernel::dma_window.end = kernel::dma_window.next + 2 * 4096;
    kernel::dma_window.free_pages = 0;
    x.plug(2, fake::keyboard());
    std::string out = poll();
    EXPECT_TRUE(has(out, "  slot assigned: 2\n  out of DMA pages\n")) << out;
    EXPECT_EQ(x.slots.count(2), 0u);
    // Pages taken before the failure are back, so a later attempt starts with as many as this one
    // had.
    EXPECT_EQ(free_pages(), 2u);
}

TEST_F(UsbTest, StalledMouseIsRecoveredAndTheSeventhHaltGivesItUp) {
    x.plug(1, fake::mouse(), false);
    start();
    // The last argument is the completion code: 6 is a stall and 4 a transaction error. Both halt
    // the endpoint.
    ASSERT_TRUE(x.report(1, 0x81, {}, 6));
    EXPECT_EQ(poll(),
              "usb0: mouse endpoint halted (stall error\n"
              "  endpoint re-armed\n");
    EXPECT_EQ(count_of(x.commands, 14), 1);
    EXPECT_EQ(count_of(x.commands, 16), 1);
    // A stall also halts the endpoint inside the device, so the driver sends CLEAR_FEATURE
    // (request 1) to endpoint 0x81. Without it the device would go on stalling.
    const fake::Request& clear = x.requests.back();
    EXPECT_EQ(clear.type, 0x02);
    EXPECT_EQ(clear.request, 1);
    EXPECT_EQ(clear.index, 0x81);
    // The dequeue pointer was moved to where the driver queues next: a report gets through.
    ASSERT_TRUE(x.report(1, 0x81, {0, 1, 1, 0}));
    poll();
    // A good report sets the count back to zero, so the stall above is not one of the six halts
    // that follow.
    EXPECT_EQ(xhci_hosts[0].endpoints[0].halt_count, 0);
    // Six halts in a row are recovered; the seventh gives up.
    for (int i = 0; i < 6; i++) {
        ASSERT_TRUE(x.report(1, 0x81, {}, 4));
        EXPECT_TRUE(has(poll(), "usb0: mouse endpoint halted (USB transaction error\n  endpoint re-armed\n"));
    }
    // The limit is on halts in a row, so a broken endpoint cannot keep the driver recovering it
    // for ever.
    ASSERT_TRUE(x.report(1, 0x81, {}, 4));
    EXPECT_EQ(poll(),
              "usb0: mouse endpoint halted (USB transaction error\n"
              "  giving up on it -- unplug and re-plug the device\n");
    EXPECT_EQ(xhci_hosts[0].endpoints[0].state, HidState::empty);
    EXPECT_FALSE(drivers::usb_hid_attached(1));
    // Only the endpoint is given up. The device keeps its entry until it is unplugged, and its
    // port is not enumerated again before that.
    EXPECT_TRUE(xhci_hosts[0].devices[0].present);
    // One reset for the stall and six for the recovered errors; the seventh error in a row brings
    // none.
    EXPECT_EQ(count_of(x.commands, 14), 7);  // no CLEAR_FEATURE after transaction errors
}

TEST_F(UsbTest, HaltedEndpointStillCountsAsAttachedAndRecoveryCommandFailuresAreSaid) {
    x.plug(1, fake::keyboard(), false);
    start();
    x.command_code[14] = 19;  // context state error: not worth a line
    // Set dequeue pointer gets no completion. The driver reports that and still re-arms the
    // endpoint.
    x.silent_commands.insert(16);
    ASSERT_TRUE(x.report(1, 0x81, {}, 4));
    usb_poll(x);  // the event is drained before recovery in the same poll
    std::string out = host_console_take();
    EXPECT_EQ(out,
              "usb0: keyboard endpoint halted (USB transaction error\n"
              "  set dequeue pointer: no completion\n"
              "  endpoint re-armed\n");
    EXPECT_TRUE(drivers::usb_hid_attached(0));
}

TEST_F(UsbTest, UnplugAndPlugFollowPortChanges) {
    x.plug(1, fake::keyboard(), false);
    x.plug(2, fake::mouse(), false);
    start();
    ASSERT_TRUE(x.report(1, 0x81, {0, 0, 0x04, 0, 0, 0, 0, 0}));
    poll();
    EXPECT_EQ(usb_kbd_report[2], 0x04);
    uint64_t pages = free_pages();
    x.unplug(1);
    EXPECT_EQ(poll(), "usb0: device on port 1 removed\n");
    EXPECT_FALSE(drivers::usb_hid_attached(0));
    EXPECT_TRUE(drivers::usb_hid_attached(1));
    // The last report is cleared with the keyboard, or the key held while unplugging would stay
    // down.
    EXPECT_EQ(usb_kbd_report[2], 0);
    EXPECT_EQ(free_pages(), pages + 6);  // four device pages, a ring and a buffer
    // A mouse going away leaves the pointer where it was.
    ASSERT_TRUE(x.report(2, 0x81, {0, 9, 0, 0}));
    poll();
    int32_t px = pointer_state.x;
    x.unplug(2);
    poll();
    EXPECT_EQ(pointer_state.x, px);
    // Plugged without an event: found at the next full scan, not before.
    x.plug(3, fake::mouse(), false);
    // Half a second falls short of the one-second scan period, and the 600 ms added next go past
    // it.
    x.clock_us += 500000;
    EXPECT_EQ(poll(), "");
    x.clock_us += 600000;
    std::string out = poll();
    EXPECT_TRUE(has(out, "usb0: device plugged into port 3\n  port 3 after reset")) << out;
    EXPECT_TRUE(has(out, "  -> USB MOUSE READY\n"));
    // With an event: at once, and the freed slot is taken again.
    x.plug(1, fake::keyboard());
    out = poll();
    EXPECT_TRUE(has(out, "usb0: device plugged into port 1\n")) << out;
    EXPECT_TRUE(has(out, "  -> USB KEYBOARD READY\n"));
    // The port's pending mark is cleared once it has been dealt with, so the next poll does not
    // treat it as changed again.
    EXPECT_EQ(xhci_hosts[0].pending_ports, 0u);
}

TEST_F(UsbTest, ReplugSeenAsOneChangeReenumerates) {
    x.plug(1, fake::keyboard(), false);
    start();
    // Looking at the connect bit alone would miss this swap and leave the mouse being read through
    // the keyboard's slot.
    x.plug(1, fake::mouse());  // CCS still set, CSC set: a different device now
    std::string out = poll();
    EXPECT_TRUE(has(out, "usb0: device on port 1 removed\nusb0: device plugged into port 1\n")) << out;
    EXPECT_TRUE(has(out, "  -> USB MOUSE READY\n"));
    EXPECT_FALSE(drivers::usb_hid_attached(0));
}

TEST_F(UsbTest, SuspendedPortResumes) {
    x.plug(1, fake::keyboard(), false);
    start();
    // Sets the link state in bits 5 to 8 to 15, resume, and raises the link change flag in bit 22.
    x.portsc[1] = (x.portsc[1] & ~(0xfu << 5)) | (15u << 5) | (1u << 22);
    x.port_event(1);
    EXPECT_EQ(poll(), "usb0: port 1 resumed from suspend\n");
    // The driver has to move the link to state 0 itself, and to clear the change flag so that a
    // later change is noticed.
    EXPECT_EQ((x.portsc[1] >> 5) & 0xf, 0u);
    EXPECT_EQ(x.portsc[1] & (1u << 22), 0u);
}

TEST_F(UsbTest, NothingStartedMeansNothingChanges) {
    // Polling before a start finds no controller to look at, and must neither write a register nor
    // alter the input state.
    usb_poll(x);
    EXPECT_EQ(usb_key_pop(), -1);
    EXPECT_EQ(pointer_state.initialised, 0);
    EXPECT_FALSE(drivers::usb_hid_attached(0));
    EXPECT_FALSE(drivers::usb_hid_attached(1));
    EXPECT_TRUE(x.writes.empty());
}

}  // namespace
