/*
 * Register writes drive the model, and its work is finished before the write returns. Ringing
 * doorbell 0 walks the command ring and updates the slots; ringing a slot's doorbell with target 1
 * walks its EP0 ring, where a Status stage puts the request to the device on the slot's port.
 * Results go through post() into the ring erstba describes, which the driver must set up before a
 * command, a transfer or a plug with an event. Interrupt rings are read late, when a test calls
 * report() or armed(). Slots and devices are joined by port number.
 */
#pragma once
// A register-level xHCI controller for the USB driver tests: capability, operational,
// runtime and doorbell registers, a command ring, one event ring segment, EP0 control
// requests answered by scripted devices on root ports, and interrupt endpoints that
// take Normal TRBs and hand back reports when a test sends them.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "drivers/xhci.h"
#include "kernel/phys.h"

namespace fake {

using drivers::Trb;

inline uint32_t mem32(uint64_t a) {
    uint32_t v;
    std::memcpy(&v, kernel::phys_ptr(a), 4);
    return v;
}
// The high word is widened before the shift, because shifting a 32-bit value by 32 is undefined.
inline uint64_t mem64(uint64_t a) { return mem32(a) | uint64_t{mem32(a + 4)} << 32; }
inline void put32(uint64_t a, uint32_t v) { std::memcpy(kernel::phys_ptr(a), &v, 4); }

// A device on a root port: its descriptors and how it answers requests.
struct Device {
    uint32_t speed = 3;  // PORTSC speed: 1 full, 2 low, 3 high
    std::vector<uint8_t> device_descriptor;
    std::vector<uint8_t> config;
    std::map<uint8_t, uint32_t> request_code;  // bRequest -> completion code (default 1)
    std::set<uint8_t> silent_requests;         // bRequest values never answered
};

// The eight setup bytes split into fields. One is logged for each Status stage, even when the
// device is gone or stays silent.
struct Request {
    uint8_t slot, type, request;
    uint16_t value, index, length;
};

// Descriptor builders.
inline std::vector<uint8_t> device_descriptor(uint8_t mps0, uint16_t vendor, uint16_t product) {
    return {18, 1, 0x00, 0x02, 0, 0, 0, mps0, uint8_t(vendor), uint8_t(vendor >> 8), uint8_t(product),
            uint8_t(product >> 8), 0, 1, 0, 0, 0, 1};
}
struct Ep {
    uint8_t address, attributes;
    uint16_t max_packet;
    uint8_t interval;
};
struct Interface {
    uint8_t number, cls, protocol;
    std::vector<Ep> endpoints;
};
// Endpoints follow their own interface, as a parser walking the bytes expects. One HID interface
// with one endpoint comes to 9 + 9 + 9 + 7 = 34 bytes.
inline std::vector<uint8_t> config_descriptor(const std::vector<Interface>& interfaces, uint8_t value = 1) {
    std::vector<uint8_t> c = {9, 2, 0, 0, uint8_t(interfaces.size()), value, 0, 0xa0, 50};
    for (const Interface& i : interfaces) {
        std::vector<uint8_t> d = {9, 4, i.number, 0, uint8_t(i.endpoints.size()), i.cls, 1, i.protocol, 0};
        c.insert(c.end(), d.begin(), d.end());
        // Class 3 is HID, whose own descriptor sits between the interface and its endpoints.
        if (i.cls == 3) {
            std::vector<uint8_t> hid = {9, 0x21, 0x11, 0x01, 0, 1, 0x22, 63, 0};
            c.insert(c.end(), hid.begin(), hid.end());
        }
        for (const Ep& e : i.endpoints) {
            std::vector<uint8_t> ed = {7, 5, e.address, e.attributes, uint8_t(e.max_packet), uint8_t(e.max_packet >> 8),
                                       e.interval};
            c.insert(c.end(), ed.begin(), ed.end());
        }
    }
    // The total length is known only now, so the two zero bytes left for it are filled in last,
    // low byte first: 34 gives 34, 0.
    c[2] = uint8_t(c.size());
    c[3] = uint8_t(c.size() >> 8);
    return c;
}
// Endpoint 0x81 is IN endpoint 1, interrupt type, 8 bytes. EP0 takes 64 bytes at high speed and 8
// at the others.
inline Device keyboard(uint32_t speed = 3) {
    return {speed, device_descriptor(speed == 3 ? 64 : 8, 0x046d, 0xc31c),
            config_descriptor({{0, 3, 1, {{0x81, 3, 8, 10}}}}), {}, {}};
}
inline Device mouse(uint32_t speed = 3, uint16_t packet = 4) {
    return {speed, device_descriptor(speed == 3 ? 64 : 8, 0x046d, 0xc077),
            config_descriptor({{0, 3, 2, {{0x81, 3, packet, 10}}}}), {}, {}};
}

struct Xhci final : drivers::XhciRegs {
    uint64_t cap = 0x1f00200000ull;  // never dereferenced: every access comes here
    uint32_t max_slots = 8, max_ports = 4, hcsparams2 = 0, hccparams1 = 0;
    uint32_t gsnpsid = 0x5533330a, hciversion = 0x0110, caplength = 0x20;
    // Reads fall back to this map for addresses the model does not handle, and 0 comes back if
    // they are not here either. Writes go to the writes map instead.
    std::map<uint64_t, uint32_t> other;  // registers outside this controller

    // Faults a test can ask for.
    bool reset_sticks = false, never_runs = false;
    // A code other than 1 also keeps the command from changing the model, except for type 10,
    // which removes its slot regardless.
    std::map<uint32_t, uint32_t> command_code;  // TRB type -> completion code (default 1)
    // These commands still take effect and are still logged; just their completion event is held
    // back.
    std::set<uint32_t> silent_commands;         // TRB types never completed

    // What happened.
    std::vector<uint32_t> commands;  // TRB types in order
    std::vector<Request> requests;
    // Holds the raw value as the driver wrote it, before any write-1-to-clear handling.
    std::map<uint64_t, uint32_t> writes;  // last value written per register
    // Time moves only when the driver waits, so its timeouts pass without real delay. A loop that
    // polls now_ms() without waiting sees no progress.
    uint64_t clock_us = 0;
    int barriers = 0;

    // The consumer's side of a transfer ring. A dequeue of 0 means there is no ring, and queued
    // and trb_addresses run in parallel: the same index in both is the same TRB, so they must be
    // changed together.
    struct Endpoint {
        uint64_t dequeue = 0;
        uint32_t cycle = 1;
        uint32_t interval = 0, max_packet = 0;
        std::vector<std::pair<uint64_t, uint32_t>> queued;  // Normal TRBs: buffer, length
        std::vector<uint64_t> trb_addresses;
    };
    // setup, data_buffer and data_length carry one control transfer from its Setup stage to its
    // Status stage.
    struct Slot {
        uint32_t port = 0;
        std::map<uint32_t, Endpoint> endpoints;  // by DCI
        uint32_t ep0_max_packet = 0;
        uint64_t setup = 0, data_buffer = 0;
        uint32_t data_length = 0;
    };
    std::map<uint32_t, Slot> slots;
    std::map<uint32_t, uint32_t> portsc;
    std::map<uint32_t, Device> devices;

    // usbsts starts with the halted bit set, which a driver checks before it resets or runs the
    // controller.
    uint32_t usbcmd = 0, usbsts = 1, iman = 0;
    uint64_t crcr = 0, dcbaap = 0, erstba = 0, erdp = 0;
    // Both cycles start at 1, so zeroed ring memory reads as TRBs not yet handed over.
    uint32_t cmd_cycle = 1, event_index = 0, event_cycle = 1;
    uint64_t cmd_dequeue = 0;

    uint64_t op() const { return cap + caplength; }
    uint64_t rt() const { return cap + 0x1000; }
    uint64_t db() const { return cap + 0x2000; }

    Xhci() {
        // 0x2a0 is link state 5 in bits 5 to 8 plus the power bit 0x200. Ports are numbered from
        // 1, and max_ports decides how many of these entries the registers show.
        for (uint32_t n = 1; n <= 8; n++) portsc[n] = 0x2a0;  // Disabled, Rx.Detect, powered
    }

    uint32_t read(uint64_t a) override {
        if (a == cap) return caplength | hciversion << 16;
        // Slots in the low byte, one interrupter from bit 8 and ports in the top byte: 8 slots and
        // 4 ports read as 0x04000108.
        if (a == cap + 4) return max_slots | 1u << 8 | max_ports << 24;
        if (a == cap + 8) return hcsparams2;
        if (a == cap + 0x10) return hccparams1;
        // This doorbell offset and the runtime offset below must agree with db() and rt().
        if (a == cap + 0x14) return 0x2000;
        if (a == cap + 0x18) return 0x1000;
        if (a == cap + 0xc120) return gsnpsid;
        if (a == op()) return usbcmd;
        if (a == op() + 4) return usbsts;
        if (a == op() + 0x18) return 0;
        // Each port has 0x10 bytes and its first word is PORTSC, so op() + 0x410 is port 2. The
        // other words fall through to the map.
        if (a >= op() + 0x400 && a < op() + 0x400 + 0x10 * max_ports && (a - op()) % 0x10 == 0)
            return portsc[uint32_t((a - op() - 0x400) / 0x10 + 1)];
        if (a == rt() + 0x20) return iman;
        if (a == rt() + 0x38) return uint32_t(erdp);
        auto o = other.find(a);
        return o == other.end() ? 0 : o->second;
    }

    void write(uint64_t a, uint32_t v) override {
        writes[a] = v;
        if (a == op()) {
            if (v & 2) {
                // A reset halts the controller and its bit reads back clear at once, unless
                // reset_sticks leaves it set for the driver's timeout to catch. Nothing but these
                // two registers changes.
                usbsts |= 1;
                usbcmd = reset_sticks ? 2 : 0;
                return;
            }
            usbcmd = v;
            // With never_runs the halted bit stays up after the run bit is written.
            if ((v & 1) && !never_runs) usbsts &= ~1u;
            if (!(v & 1)) usbsts |= 1;
        } else if (a == op() + 0x18) {
            // Each half-write recomputes the pointer, so the halves may come in either order. The
            // cycle bit arrives with the low half alone.
            crcr = (crcr & ~0xffffffffull) | v;
            cmd_dequeue = crcr & ~0x3full;
            cmd_cycle = v & 1;
        } else if (a == op() + 0x1c) {
            crcr = (crcr & 0xffffffffull) | uint64_t{v} << 32;
            cmd_dequeue = crcr & ~0x3full;
        } else if (a == op() + 0x30) {
            dcbaap = (dcbaap & ~0xffffffffull) | v;
        } else if (a == op() + 0x34) {
            dcbaap = (dcbaap & 0xffffffffull) | uint64_t{v} << 32;
        } else if (a >= op() + 0x400 && a < op() + 0x400 + 0x10 * max_ports) {
            write_portsc(uint32_t((a - op() - 0x400) / 0x10 + 1), v);
        } else if (a == rt() + 0x20) {
            iman = v;
        } else if (a == rt() + 0x30) {
            erstba = (erstba & ~0xffffffffull) | v;
        } else if (a == rt() + 0x34) {
            erstba = (erstba & 0xffffffffull) | uint64_t{v} << 32;
        } else if (a == rt() + 0x38) {
            erdp = (erdp & ~0xffffffffull) | v;
        } else if (a == rt() + 0x3c) {
            erdp = (erdp & 0xffffffffull) | uint64_t{v} << 32;
        } else if (a >= db() && a < db() + 4 * 256) {
            uint32_t slot = uint32_t((a - db()) / 4);
            if (slot == 0) run_commands();
            else run_transfers(slot, v);
        }
    }
    void wait_us(uint32_t us) override { clock_us += us; }
    uint64_t now_ms() override { return clock_us / 1000; }
    void barrier() override { barriers++; }

    // Ports and devices.
    void plug(uint32_t n, const Device& d, bool event = true) {
        devices[n] = d;
        portsc[n] = (portsc[n] & ~(0xfu << 10) & ~2u) | 1 | (1u << 17) | d.speed << 10 | 0x200;
        if (event) port_event(n);
    }
    void unplug(uint32_t n, bool event = true) {
        // The slot outlives the device until the driver disables it; meanwhile control requests to
        // it go unanswered.
        devices.erase(n);
        portsc[n] = (portsc[n] & ~3u & ~(0xfu << 10)) | (1u << 17);
        if (event) port_event(n);
    }
    void port_event(uint32_t n) { post({uint64_t{n} << 24, 1u << 24, 34u << 10}); }

    // A report on an armed interrupt endpoint of the device on port n: false when the
    // driver has no transfer queued there.
    bool report(uint32_t n, uint8_t endpoint_address, std::vector<uint8_t> bytes, uint32_t code = 1) {
        // An IN endpoint's DCI is twice its number plus one: 0x81 gives 3.
        uint32_t slot = slot_of(n), dci = 2 * (endpoint_address & 0xf) + 1;
        if (!slot) return false;
        Endpoint& e = slots[slot].endpoints[dci];
        // Doorbells for interrupt endpoints are ignored, so the ring has to be read here before
        // the queue means anything.
        fetch(e);
        if (e.queued.empty()) return false;
        auto [buffer, length] = e.queued.front();
        uint64_t trb = e.trb_addresses.front();
        e.queued.erase(e.queued.begin());
        e.trb_addresses.erase(e.trb_addresses.begin());
        uint32_t n_bytes = std::min<uint32_t>(length, uint32_t(bytes.size()));
        // copy_n, not memcpy: an empty vector's data() may be null, which memcpy must not
        // be given even for no bytes.
        if (code == 1 || code == 13) std::copy_n(bytes.begin(), n_bytes, kernel::phys_ptr(buffer));
        // The low status bits give the bytes not transferred: 3 bytes into an 8-byte buffer leave
        // 5. The code stays as the caller passed it, so a short report needs 13 given explicitly.
        // An error code uses up the TRB but copies nothing.
        post({trb, code << 24 | (length - n_bytes), 32u << 10 | dci << 16 | slot << 24});
        return true;
    }
    // Slot ids start at 1, which leaves 0 to mean that no slot has been addressed on this port.
    uint32_t slot_of(uint32_t n) const {
        for (auto& [id, s] : slots)
            if (s.port == n) return id;
        return 0;
    }
    size_t armed(uint32_t n, uint8_t endpoint_address) {
        uint32_t slot = slot_of(n);
        if (!slot) return 0;
        Endpoint& e = slots[slot].endpoints[2 * (endpoint_address & 0xf) + 1];
        // Fetching moves the dequeue pointer, but the TRBs stay queued for a later report().
        fetch(e);
        return e.queued.size();
    }

    void post(Trb t) {
        uint64_t segment = mem64(erstba), size = mem32(erstba + 8);
        uint64_t at = segment + 16 * event_index;
        put32(at, uint32_t(t.parameter));
        put32(at + 4, uint32_t(t.parameter >> 32));
        put32(at + 8, t.status);
        // The control word goes last because its cycle bit is what marks the event as new.
        put32(at + 12, (t.control & ~1u) | event_cycle);
        // On wrap the cycle flips, so entries from the previous lap read as old. In a segment of
        // 256, index 255 is followed by index 0 with cycle 0.
        if (++event_index == size) {
            event_index = 0;
            event_cycle ^= 1;
        }
    }

private:
    void write_portsc(uint32_t n, uint32_t v) {
        uint32_t& p = portsc[n];
        // This must come before the reset below: a write that both clears bit 21 and starts a
        // reset then still leaves the new reset change pending.
        p &= ~(v & 0x00fe0000);  // change bits clear when written 1
        p = (p & ~0x200u) | (v & 0x200);
        if ((v & 0x10) && (p & 1)) p |= 2 | (1u << 21);  // the reset completes at once
        // The link state is taken only when the strobe bit 16 is written with it.
        if (v & (1u << 16)) p = (p & ~(0xfu << 5)) | (v & (0xfu << 5));
    }

    void complete(uint64_t trb, uint32_t type, uint32_t code, uint32_t slot) {
        if (silent_commands.count(type)) return;
        // The TRB address lets the driver match the event to its command, and the slot field is
        // how it learns the id of a new slot.
        post({trb, code << 24, 33u << 10 | slot << 24});
    }

    void run_commands() {
        while (true) {
            uint32_t control = mem32(cmd_dequeue + 12);
            // A cycle mismatch marks the first TRB the driver has not handed over, so one doorbell
            // runs all that are queued.
            if ((control & 1) != cmd_cycle) return;
            uint32_t type = (control >> 10) & 0x3f;
            if (type == 6) {
                // The toggle bit is set on the link that closes a lap; the driver's next lap uses
                // the opposite cycle value.
                if (control & 2) cmd_cycle ^= 1;
                cmd_dequeue = mem64(cmd_dequeue);
                continue;
            }
            uint64_t trb = cmd_dequeue;
            cmd_dequeue += 16;
            commands.push_back(type);
            uint32_t slot = control >> 24, dci = (control >> 16) & 0x1f;
            auto c = command_code.find(type);
            uint32_t code = c == command_code.end() ? 1 : c->second;
            uint64_t parameter = mem64(trb);
            uint32_t csz = (hccparams1 & 4) ? 64 : 32;
            // Enable Slot takes the lowest free id: with 1 to 3 in use it gives 4. When all are
            // taken the code becomes 9, no slots available.
            if (type == 9) {
                slot = 0;
                for (uint32_t s = 1; s <= max_slots && !slot; s++)
                    if (!slots.count(s)) slot = s;
                if (code == 1 && !slot) code = 9;
                if (code == 1) slots[slot] = Slot{};
            } else if (type == 10) {
                slots.erase(slot);
            } else if (type == 11 && code == 1) {
                // Address Device. The input context is a control context, then the slot context,
                // then EP0, each csz bytes. With 32-byte contexts the port is read at offset 36,
                // the packet size at 68 and the ring pointer at 72.
                Slot& s = slots[slot];
                s.port = (mem32(parameter + csz + 4) >> 16) & 0xff;
                s.ep0_max_packet = mem32(parameter + 2 * csz + 4) >> 16;
                uint64_t deq = mem64(parameter + 2 * csz + 8);
                s.endpoints[1] = Endpoint{deq & ~0xfull, uint32_t(deq & 1), 0, 0, {}, {}};
            } else if (type == 12 && code == 1) {
                uint32_t add = mem32(parameter + 4);
                // Bits 0 and 1 stand for the slot and EP0, so endpoints start at 2. The control
                // context comes first, which puts DCI 3 at 4 * 32 = 128.
                for (uint32_t d = 2; d < 32; d++) {
                    if (!(add & (1u << d))) continue;
                    uint64_t ctx = parameter + (d + 1) * csz;
                    uint64_t deq = mem64(ctx + 8);
                    slots[slot].endpoints[d] =
                        Endpoint{deq & ~0xfull, uint32_t(deq & 1), (mem32(ctx) >> 16) & 0xff, mem32(ctx + 4) >> 16, {}, {}};
                }
            } else if (type == 13 && code == 1) {
                // Evaluate Context: a driver sends it once it has read the real EP0 packet size
                // from the device.
                slots[slot].ep0_max_packet = mem32(parameter + 2 * csz + 4) >> 16;
            } else if (type == 16 && code == 1) {
                Endpoint& e = slots[slot].endpoints[dci];
                e.dequeue = parameter & ~0xfull;
                e.cycle = parameter & 1;
                // TRBs already fetched from the old position must go too, or a later report would
                // fill a buffer the driver has given up.
                e.queued.clear();
                e.trb_addresses.clear();
            }
            complete(trb, type, code, slot);
        }
    }

    // Takes the TRBs the driver has queued on an interrupt endpoint.
    void fetch(Endpoint& e) {
        if (e.dequeue == 0) return;  // an endpoint the driver never configured has no ring
        while (true) {
            uint32_t control = mem32(e.dequeue + 12);
            if ((control & 1) != e.cycle) return;
            if (((control >> 10) & 0x3f) == 6) {
                if (control & 2) e.cycle ^= 1;
                e.dequeue = mem64(e.dequeue);
                continue;
            }
            e.queued.push_back({mem64(e.dequeue), mem32(e.dequeue + 8)});
            e.trb_addresses.push_back(e.dequeue);
            e.dequeue += 16;
        }
    }

    void run_transfers(uint32_t slot, uint32_t dci) {
        auto s = slots.find(slot);
        if (s == slots.end() || dci != 1) return;  // interrupt TRBs are taken when a report comes
        Slot& sl = s->second;
        Endpoint& e = sl.endpoints[1];
        while (true) {
            uint32_t control = mem32(e.dequeue + 12);
            if ((control & 1) != e.cycle) return;
            uint32_t type = (control >> 10) & 0x3f;
            uint64_t at = e.dequeue;
            if (type == 6) {
                if (control & 2) e.cycle ^= 1;
                e.dequeue = mem64(at);
                continue;
            }
            e.dequeue += 16;
            if (type == 2) {
                sl.setup = mem64(at);
                // Cleared so that a request without a data stage cannot write into the previous
                // request's buffer.
                sl.data_buffer = 0;
                sl.data_length = 0;
            } else if (type == 3) {
                sl.data_buffer = mem64(at);
                sl.data_length = mem32(at + 8) & 0x1ffff;
            } else if (type == 4) {
                // Answering waits for the Status stage, when setup packet and buffer are both
                // known.
                answer(slot, sl, at);
            }
        }
    }

    void answer(uint32_t slot, Slot& s, uint64_t status_trb) {
        // The packet is little-endian, so type is the lowest byte. The bytes 80 06 00 01 00 00 12
        // 00 give type 0x80, request 6, value 0x0100, index 0 and length 18.
        Request r{uint8_t(slot), uint8_t(s.setup), uint8_t(s.setup >> 8), uint16_t(s.setup >> 16),
                  uint16_t(s.setup >> 32), uint16_t(s.setup >> 48)};
        requests.push_back(r);
        auto d = devices.find(s.port);
        if (d == devices.end()) return;  // gone: no answer
        const Device& dev = d->second;
        if (dev.silent_requests.count(r.request)) return;
        auto c = dev.request_code.find(r.request);
        uint32_t code = c == dev.request_code.end() ? 1 : c->second;
        if (code == 1 && r.request == 6 && s.data_buffer) {
            // The descriptor type is the high byte of value: 1 picks the device descriptor,
            // anything else the configuration.
            const std::vector<uint8_t>& src = (r.value >> 8) == 1 ? dev.device_descriptor : dev.config;
            uint32_t n = std::min<uint32_t>(r.length, uint32_t(src.size()));
            std::copy_n(src.begin(), n, kernel::phys_ptr(s.data_buffer));
            // Asking for 9 bytes of a 34-byte configuration succeeds with code 1; asking for 64
            // copies 34 and reports 13, short packet.
            if (n < r.length) code = 13;
        }
        post({status_trb, code << 24, 32u << 10 | 1u << 16 | slot << 24});
    }
};

}  // namespace fake
