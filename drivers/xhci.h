#pragma once
#include <cstdint>

#include "drivers/phys_regs.h"

namespace drivers {

// xHCI host controllers (the RP1's two DWC3 cores), polled, no interrupts serviced.
// Registers come through an accessor (MMIO on the image, a register-level fake in host
// tests) by absolute physical address; rings, contexts and buffers are DMA pages
// reached through kernel/phys.h.
using XhciRegs = PhysRegs;

struct UsbDevice {
    bool present;
    uint64_t ep0_ring;
    uint64_t ep0_enqueue;
    uint64_t input_context;
    uint64_t output_context;
    uint64_t descriptor_buffer;
    uint32_t port;
    uint32_t speed;
    uint32_t ep0_cycle;
    uint8_t slot;
};

enum class HidState : uint8_t { empty, active, halted };

struct HidEndpoint {
    uint64_t ring;
    uint64_t enqueue;
    uint64_t buffer;
    uint8_t previous_report[8];
    uint32_t port;
    uint32_t dci;
    uint32_t endpoint_address;
    uint32_t cycle;
    uint32_t length;
    uint32_t last_completion;
    uint8_t slot;
    uint8_t halt_count;
    bool is_mouse;
    HidState state;
};

constexpr int kUsbDevicesPerHost = 4;
constexpr int kHidEndpointsPerHost = 8;

struct XhciHost {
    bool present;
    UsbDevice devices[kUsbDevicesPerHost];
    HidEndpoint endpoints[kHidEndpointsPerHost];
    const char* name;
    uint64_t cap_base, op_base, runtime_base, doorbell_base;
    uint64_t context_size;
    uint64_t dcbaa;
    uint64_t command_ring;
    uint64_t command_enqueue;
    uint64_t event_ring;
    uint64_t event_dequeue;
    uint64_t erst;
    uint32_t max_ports;
    uint32_t command_cycle;
    uint32_t event_cycle;
    uint64_t last_scan;
    uint32_t pending_ports;
};
extern XhciHost xhci_hosts[2];

// RP1 probe results; the Ethernet MAC lives at rp1_base + 0x100000.
extern bool rp1_found;
extern uint64_t rp1_base;

struct Trb {
    uint64_t parameter;
    uint32_t status;
    uint32_t control;
};

struct EventMatch {
    enum class Kind : uint8_t { nothing, command, transfer } kind;
    uint64_t command_trb;
    uint8_t slot;
    uint32_t endpoint;
};

struct WaitResult {
    bool found;
    Trb event;
};

constexpr uint32_t kPortscKeep = 0x7f00fded;  // leaves PED, PR, PP, LWS, change bits and WPR at 0
constexpr uint32_t kWaitLong = 40000;          // 2 s of 50 us polls
constexpr uint32_t kWaitShort = 20000;         // 1 s

inline uint64_t portsc_address(const XhciHost& h, uint32_t port) { return h.op_base + 0x400 + 0x10 * (port - 1); }
inline uint32_t trb_completion(const Trb& t) { return t.status >> 24; }

// Rings, commands and control transfers.
uint64_t ring_enqueue(XhciRegs& regs, XhciHost& h, uint64_t parameter, uint32_t control);
void xhci_ep_arm(XhciRegs& regs, XhciHost& h, HidEndpoint& e);
bool xhci_handle_events(XhciRegs& regs, XhciHost& h, const Trb& event, const EventMatch& match);
WaitResult xhci_wait_event(XhciRegs& regs, XhciHost& h, const EventMatch& match, uint32_t limit);
void xhci_drain_events(XhciRegs& regs, XhciHost& h);
bool usb_control_transfer(XhciRegs& regs, XhciHost& h, int d, uint8_t request_type, uint8_t request,
                          uint16_t value, uint16_t index, uint64_t buffer, uint16_t length);
bool xhci_set_ep0_max_packet(XhciRegs& regs, XhciHost& h, int d, uint32_t mps);
void xhci_completion_text(uint32_t code);
// Waits for a command's completion: found with code 1 is success.
WaitResult xhci_command(XhciRegs& regs, XhciHost& h, uint64_t parameter, uint32_t control, uint32_t limit);

// Enumeration.
struct PortReset {
    bool ok;
    uint32_t portsc;
};
PortReset xhci_port_reset(XhciRegs& regs, XhciHost& h, uint32_t port);
void usb_enumerate(XhciRegs& regs, XhciHost& h, uint32_t port, uint32_t portsc);
void usb_device_detach(XhciRegs& regs, XhciHost& h, int d);

// HID input.
void usb_hid_report(XhciRegs& regs, XhciHost& h, HidEndpoint& e, uint32_t code);
void usb_poll(XhciRegs& regs);
bool usb_hid_attached(int kind);
// Polling interval of an interrupt endpoint's context.
uint32_t usb_interval(uint32_t speed, uint32_t b_interval);
// The byte of a keyboard usage code, or -1 for none.
int usb_key_byte(uint8_t code, bool shift);

// Bring-up.
void rp1_usb_probe(XhciRegs& regs);
bool xhci_identify(XhciRegs& regs, const char* name, uint64_t rp1, uint64_t bus_address);
void xhci_start(XhciRegs& regs, uint64_t cap_base, const char* name);
// Back to no controllers (tests).
void xhci_forget();

}  // namespace drivers
