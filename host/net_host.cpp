// The host side of the network seam: the wired port as a TAP device (VESK_TAP names
// it) or an in-process queue pair, an optional seeded fault filter on both directions,
// the random source and the pause of polling loops.
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "board/cpu.h"
#include "board/irq.h"
#include "board/nic.h"
#include "board/random.h"
#include "host/host_board.h"
#include "host/tls_test_ca.h"
#include "kernel/console.h"
#include "net/dhcp.h"
#include "net/http.h"
#include "net/tcp.h"

using namespace kernel;
using namespace host;

namespace board {

namespace {

using Frame = std::vector<uint8_t>;

std::function<void()> yield_hook;

// Drops, duplicates and holds back frames, each with a chance of 1 in 8, from a
// seeded generator; a held frame goes out after the next one (or on the next idle poll).
struct FaultFilter {
    bool on = false;
    uint64_t state = 0;
    std::deque<Frame> held;

    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 32);
    }
    // Frames to pass on in place of this one.
    std::vector<Frame> pass(Frame f) {
        std::vector<Frame> out;
        if (!on) {
            out.push_back(std::move(f));
            return out;
        }
        uint32_t r = next() % 8;
        if (r == 0) return out;  // dropped
        if (r == 1) {
            held.push_back(std::move(f));
            return out;
        }
        out.push_back(f);
        if (r == 2) out.push_back(f);
        while (!held.empty()) {
            out.push_back(std::move(held.front()));
            held.pop_front();
        }
        return out;
    }
    std::vector<Frame> release() {
        std::vector<Frame> out(held.begin(), held.end());
        held.clear();
        return out;
    }
};

struct HostNic {
    bool use_queues = false;
    bool link = true;
    int tap = -1;
    uint8_t mac[6] = {0x02, 0x56, 0x65, 0x73, 0x6B, 0x4F};
    std::deque<Frame> to_stack, from_stack;  // the queue pair
    std::deque<Frame> ready;                 // received frames past the filter
    FaultFilter out_filter, in_filter;
};
HostNic nic;

void write_frame(const Frame& f) {
    if (nic.tap >= 0) {
        (void)!write(nic.tap, f.data(), f.size());
    } else {
        nic.from_stack.push_back(f);
    }
}

bool read_frame(Frame& f) {
    if (nic.tap >= 0) {
        f.resize(2048);
        ssize_t n = read(nic.tap, f.data(), f.size());
        if (n <= 0) return false;
        f.resize(static_cast<size_t>(n));
        return true;
    }
    if (nic.to_stack.empty()) return false;
    f = std::move(nic.to_stack.front());
    nic.to_stack.pop_front();
    return true;
}

bool open_tap(const char* name) {
    int fd = open("/dev/net/tun", O_RDWR | O_NONBLOCK);
    if (fd < 0) return false;
    ifreq req{};
    req.ifr_flags = IFF_TAP | IFF_NO_PI;
    strncpy(req.ifr_name, name, IFNAMSIZ - 1);
    if (ioctl(fd, TUNSETIFF, &req) < 0) {
        close(fd);
        return false;
    }
    nic.tap = fd;
    // Two stacks on two TAPs of one bridge need two addresses: take the name's hash.
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; p++) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    nic.mac[4] = static_cast<uint8_t>(h >> 8);
    nic.mac[5] = static_cast<uint8_t>(h);
    return true;
}

void seed_filters(const char* seed) {
    uint64_t s = strtoull(seed, nullptr, 10) * 0x9E3779B97F4A7C15ull + 1;
    nic.out_filter = FaultFilter{true, s, {}};
    nic.in_filter = FaultFilter{true, s ^ 0xD1B54A32D192ED03ull, {}};
}

// The OS random source unless a test seeded a generator.
bool random_seeded = false;
uint64_t random_state = 0;

}  // namespace

namespace {
// The tests' hook where one is set, else a sleep of ns nanoseconds.
void pause_for(long ns) {
    if (yield_hook) {
        yield_hook();
        return;
    }
    timespec ts{0, ns};
    nanosleep(&ts, nullptr);
}
}  // namespace

void board_yield() { pause_for(20000); }

// An idle wait's pause is the tests' hook too, so that a sleeping program runs on their
// clock.
void board_idle() { pause_for(1000000); }

// Tests shorten the keep-alive of LAN peers: VESK_TCP_KEEPALIVE=idle_ms,interval_ms,probes.
void keepalive_from_env() {
    const char* text = getenv("VESK_TCP_KEEPALIVE");
    if (!text) return;
    char* end = nullptr;
    uint64_t idle = strtoull(text, &end, 10), interval = 0;
    long probes = 0;
    if (*end == ',') interval = strtoull(end + 1, &end, 10);
    if (*end == ',') probes = strtol(end + 1, &end, 10);
    if (idle == 0 || interval == 0 || probes <= 0) return;
    net::TcpKeepalive& k = net::tcp_keepalive();
    k.idle_us = idle * 1000;
    k.interval_us = interval * 1000;
    k.probes = static_cast<int>(probes);
}

bool board_nic_start() {
    if (const char* faults = getenv("VESK_NIC_FAULTS")) seed_filters(faults);
    keepalive_from_env();
    // Tests give fetches a shorter deadline: VESK_HTTP_DEADLINE_MS.
    if (const char* d = getenv("VESK_HTTP_DEADLINE_MS")) net::http_set_deadline_us(strtoull(d, nullptr, 10) * 1000);
    // Tests run DHCP lease time faster: VESK_DHCP_TIME_DIVISOR=60 makes 2 minutes 2 s.
    if (const char* d = getenv("VESK_DHCP_TIME_DIVISOR")) net::dhcp_set_time_divisor(static_cast<uint32_t>(strtoul(d, nullptr, 10)));
    host_tls_test_ca();
    if (nic.use_queues) return true;
    const char* name = getenv("VESK_TAP");
    if (!name || !*name) {
        console_write("eth: no port (VESK_TAP names the TAP device on the host)\n");
        return false;
    }
    if (!open_tap(name)) {
        console_write("eth: cannot open the TAP device ");
        console_write(name);
        console_write("\n");
        return false;
    }
    return true;
}

bool board_nic_send(const uint8_t* frame, size_t length) {
    if (length > kNicFrameMax) return false;
    for (const Frame& f : nic.out_filter.pass(Frame(frame, frame + length))) write_frame(f);
    return true;
}

int board_nic_receive(uint8_t* buffer) {
    Frame f;
    while (nic.ready.empty() && read_frame(f)) {
        for (Frame& g : nic.in_filter.pass(std::move(f))) nic.ready.push_back(std::move(g));
    }
    if (nic.ready.empty()) {
        // Idle: frames held back by the filters go now.
        for (Frame& g : nic.in_filter.release()) nic.ready.push_back(std::move(g));
        for (const Frame& g : nic.out_filter.release()) write_frame(g);
    }
    if (nic.ready.empty()) return -1;
    Frame g = std::move(nic.ready.front());
    nic.ready.pop_front();
    size_t n = g.size() < kNicFrameMax ? g.size() : kNicFrameMax;
    memcpy(buffer, g.data(), n);
    return static_cast<int>(n);
}

void board_nic_mac(uint8_t mac[6]) { memcpy(mac, nic.mac, 6); }
bool board_nic_link() { return nic.link; }
void board_nic_dump() {
    console_write(nic.tap >= 0 ? "eth: host TAP device\n" : "eth: host queue pair\n");
    console_write(nic.link ? "eth: link up\n" : "eth: link down\n");
}

bool board_random32(uint32_t& word) {
    if (random_seeded) {
        random_state ^= random_state << 13;
        random_state ^= random_state >> 7;
        random_state ^= random_state << 17;
        word = static_cast<uint32_t>(random_state >> 32);
        return true;
    }
    return getrandom(&word, sizeof word, 0) == sizeof word;
}

void host_set_yield_hook(std::function<void()> hook) { yield_hook = std::move(hook); }

void host_nic_use_queues() {
    if (nic.tap >= 0) close(nic.tap);
    nic = HostNic{};
    nic.use_queues = true;
}
void host_nic_deliver(const std::vector<uint8_t>& frame) { nic.to_stack.push_back(frame); }
bool host_nic_take_sent(std::vector<uint8_t>& frame) {
    if (nic.from_stack.empty()) return false;
    frame = std::move(nic.from_stack.front());
    nic.from_stack.pop_front();
    return true;
}
void host_nic_set_link(bool up) { nic.link = up; }
void host_nic_set_mac(const uint8_t mac[6]) { memcpy(nic.mac, mac, 6); }

void host_random_seed(uint64_t seed) {
    random_seeded = true;
    random_state = seed * 0x9E3779B97F4A7C15ull + 1;
}

}  // namespace board
