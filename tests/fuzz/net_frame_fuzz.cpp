// Frame dispatch of arbitrary frames (ARP, the UDP inbox, DHCP, TCP intake) with every
// TCP slot set to a state chosen by the first byte: no crash, no read past the frame, and
// the slots' counts stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "net/arp.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/net_reset.h"
#include "net/tcp.h"
#include "net/udp.h"

using namespace board;
using namespace kernel;

namespace {

void prepare(uint8_t layout) {
    static bool once = false;
    static uint64_t counter = 0;
    if (!once) {
        once = true;
        kernel_ensure_init();
        host_console_echo(false);
        counter = boot_count;
        // Every pause moves a pinned clock on by 100 ms, so ARP waits end at once.
        host_set_yield_hook([] {
            counter += counter_freq / 10;
            host_clock_set(counter);
        });
    }
    host_nic_use_queues();
    net::net_stack_reset();
    net::eth_ensure_up();
    net::net_config().own = {10, 0, 0, 7};
    net::arp_cache_put({10, 0, 0, 5}, {2, 0, 0, 0, 0, 5});
    net::udp_inbox().bound_port = (layout & 0x80) ? 7778 : 0;
    for (int i = 0; i < net::kTcpSlotCount; i++) {
        net::TcpSlot& s = net::tcp_slot(i);
        s.state = static_cast<net::TcpState>((layout + i) % 6);
        s.remote = {10, 0, 0, 5};
        s.remote_port = 80;
        s.local_port = s.state == net::TcpState::Listen ? 7777 : static_cast<uint16_t>(50000 + i);
        s.receive_next = 1000;
        s.send_next = 5000;
        s.buffered = (layout & 0x40) ? net::kTcpBufferSize - 10 : 0;
        s.passive = (layout & 0x20) != 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    prepare(data[0]);
    net::eth_dispatch(data + 1, size - 1);
    for (int i = 0; i < net::kTcpSlotCount; i++) {
        if (net::tcp_slot(i).buffered > net::kTcpBufferSize) __builtin_trap();
    }
    if (net::udp_inbox().length > net::kUdpMax) __builtin_trap();
    std::vector<uint8_t> frame;
    while (host_nic_take_sent(frame)) {
        if (frame.size() > 1536) __builtin_trap();
    }
    return 0;
}
