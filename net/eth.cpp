/*
 * Holds the start state of the wired port and passes frames between the board driver and the
 * stack. eth_ensure_up is what starts the port here; sending, receiving and the status calls only
 * read eth_ready and give a failure or empty value while it is false.
 */
#include "net/eth.h"

#include "board/cpu.h"
#include "board/nic.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "net/dhcp.h"
#include "net/net_reset.h"
#include "net/tcp.h"

using namespace board;
using namespace kernel;

namespace net {

namespace {
bool eth_started = false;
bool eth_ready = false;
Mac own_mac{};
}  // namespace

bool eth_ensure_up() {
    if (!eth_started) {
        eth_started = true;
        eth_ready = board_nic_start();
        if (eth_ready) board_nic_mac(own_mac.data());
    }
    return eth_ready;
}

bool eth_running() { return eth_ready; }

bool eth_send_frame(const uint8_t* frame, size_t length) {
    if (!eth_ready || length > kFrameMax) return false;
    return board_nic_send(frame, length);
}

int eth_rx_next(uint8_t* buffer) {
    if (!eth_ready) return -1;
    return board_nic_receive(buffer);
}

void eth_poll() {
    uint8_t frame[2048];
    // The bound lets the timers below run even under steady traffic.
    for (int i = 0; i < 64; i++) {
        int n = eth_rx_next(frame);
        if (n < 0) break;
        eth_dispatch(frame, static_cast<size_t>(n));
    }
    tcp_timers();
    // Runs after the frames, so a lease answer received in this pass has already moved the clock
    // that decides on another request.
    dhcp_keep();
}

Mac eth_mac() { return eth_ready ? own_mac : Mac{}; }

bool eth_link_up() { return eth_ready && board_nic_link(); }

void eth_dump() {
    if (!eth_ready) {
        console_write("eth: not initialised\n");
        return;
    }
    board_nic_dump();
}

void net_yield() { board_yield(); }

bool net_wait_over(uint64_t deadline_us) { return uptime_us() >= deadline_us || kernel::key_break_in_wait(); }

bool net_wait_cut() { return kernel::key_break_pending(); }

// Lets the next eth_ensure_up start the port again, even after a failed start.
void eth_forget_start() {
    eth_started = false;
    eth_ready = false;
    own_mac = {};
}

}  // namespace net
