#pragma once
#include <cstddef>
#include <cstdint>

#include "kernel/uptime.h"
#include "net/wire.h"

// The wired port as the stack sees it: the lazy start with its two shared flags, frames
// in and out through the board seam, and one receive pass.
namespace net {

constexpr size_t kFrameMax = 1536;

// Starts the port on first use (eth_started, then eth_ready = the start succeeded);
// a failed start is remembered and never retried. Answers eth_ready.
bool eth_ensure_up();
// Whether the port is up (no start attempted here).
bool eth_running();
// One complete frame; false when the port is not running or could not take it.
bool eth_send_frame(const uint8_t* frame, size_t length);
// The next received frame into buffer (kFrameMax bytes): its length, or -1.
int eth_rx_next(uint8_t* buffer);
// One receive pass: up to 64 frames handed to eth_dispatch.
void eth_poll();
// Sorts one received frame (ARP, the UDP inbox, TCP).
void eth_dispatch(const uint8_t* frame, size_t length);
// Own hardware address; all zero while the port is not running.
Mac eth_mac();
// The link after two status reads; false when the port is not running.
bool eth_link_up();
// The console's register dump; "eth: not initialised" before a successful start.
void eth_dump();
// One pause of a polling loop.
void net_yield();
// Whether a wait of the stack is over: its deadline passed, or Ctrl-C was typed at the
// console run it serves (kernel::key_break_in_wait), which ends once the wait returns.
bool net_wait_over(uint64_t deadline_us);
// Whether Ctrl-C cut the run's waits short: what then failed is neither said nor
// remembered as the network's failure.
bool net_wait_cut();

// Takes received frames one at a time for at most `us` microseconds, pausing between
// empty polls, until `take(frame, length)` answers true (then true); false on timeout.
template <class Take>
bool take_frames(uint64_t us, Take take) {
    uint8_t frame[kFrameMax];
    uint64_t deadline = kernel::uptime_us() + us;
    while (!net_wait_over(deadline)) {
        int n = eth_rx_next(frame);
        if (n < 0) {
            net_yield();
        } else if (take(static_cast<const uint8_t*>(frame), static_cast<size_t>(n))) {
            return true;
        }
    }
    return false;
}

}  // namespace net
