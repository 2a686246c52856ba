#include "net/lan.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "kernel/uptime.h"
#include "net/dns.h"
#include "net/eth.h"
#include "net/http.h"
#include "net/net_config.h"
#include "net/net_reset.h"
#include "net/tcp.h"
#include "net/udp.h"

using namespace kernel;

namespace net {

namespace {

struct LanPeer {
    std::string pending;
    int slot;
    uint64_t id;
};
struct LanMessage {
    uint64_t peer;
    std::string text;
};
// A newcomer told that the host is full, kept until the line is acknowledged (a lost
// segment is sent again) or its time runs out. Its slot stays a stray one that a new
// connection may take over when no slot is free, so it is known by its far end too.
struct RefusedJoiner {
    int slot;
    Ipv4 remote;
    uint16_t remote_port;
    uint64_t until_us;
};
struct DiscoveredHost {
    std::string text;
    Ipv4 address;
    uint64_t last_heard;
};

struct LanState {
    uint16_t role = 0;  // 0 none, 1 host, 2 joined
    uint8_t status = 0;
    uint16_t listen_port = 0;
    uint64_t next_peer_id = 0;
    std::vector<LanPeer> peers;
    std::vector<RefusedJoiner> refused;
    // Plain vectors: a deque allocates when constructed, before the image's heap exists.
    std::vector<LanMessage> messages;
    std::vector<std::string> events;
    std::optional<std::string> announce;
    uint16_t announce_port = 0;
    uint64_t last_announce = 0;
    bool discovery_bound = false;
    uint16_t discovery_port = 0;
    std::vector<DiscoveredHost> heard;
};
LanState lan;

constexpr uint64_t kHeardWindowMs = 5000;
// Long enough for the refusal line to be sent three more times.
constexpr uint64_t kRefusedWaitUs = 10000000;

uint64_t age(uint64_t now, uint64_t then) { return now > then ? now - then : 0; }

void send_line(LanPeer& p, const std::string& line) {
    if (p.slot < 0 || p.slot >= kTcpSlotCount) return;
    tcp_write(p.slot, reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

bool still_refused(const RefusedJoiner& r) {
    const TcpSlot& s = tcp_slot(r.slot);
    return s.passive && !s.accepted && s.remote == r.remote && s.remote_port == r.remote_port;
}

bool refused_slot(int i) {
    return std::ranges::any_of(lan.refused, [&](const RefusedJoiner& r) { return r.slot == i && still_refused(r); });
}

void accept_one() {
    if (!tcp_listener_exists(lan.listen_port) && !tcp_listen(lan.listen_port)) {
        eth_poll();
        return;
    }
    uint64_t deadline = uptime_us() + 1000;
    for (;;) {
        eth_poll();
        for (int i = 0; i < kTcpSlotCount; i++) {
            TcpSlot& s = tcp_slot(i);
            bool newcomer = s.state == TcpState::Established && s.local_port == lan.listen_port && !s.accepted;
            if (newcomer && !refused_slot(i)) {
                s.accepted = true;
                s.keepalive = true;  // a crashed peer sends nothing more: probes find it gone
                uint64_t id = lan.next_peer_id++;
                lan.peers.push_back({{}, i, id});
                lan.events.push_back("join " + std::to_string(id));
                lan.status = 2;
                return;
            }
        }
        if (net_wait_over(deadline)) return;
        net_yield();
    }
}

// A host with all its peers still completes a newcomer's handshake on its listening
// port; rather than hold it without a word, it is told and closed.
void refuse_newcomers() {
    for (int i = 0; i < kTcpSlotCount; i++) {
        TcpSlot& s = tcp_slot(i);
        if (s.state != TcpState::Established || s.local_port != lan.listen_port || !s.passive || s.accepted) continue;
        if (refused_slot(i)) continue;
        tcp_write(i, reinterpret_cast<const uint8_t*>(kLanFullLine.data()), kLanFullLine.size());
        lan.refused.push_back({i, s.remote, s.remote_port, uptime_us() + kRefusedWaitUs});
    }
}

// Closes the refused newcomers whose line was acknowledged, whose connection ended or
// whose time is out; `all`: every one.
void close_refused(bool all) {
    uint64_t now = uptime_us();
    std::erase_if(lan.refused, [&](const RefusedJoiner& r) {
        if (!still_refused(r)) return true;  // taken over by a new connection
        const TcpSlot& s = tcp_slot(r.slot);
        if (!all && s.state == TcpState::Established && s.unacked_len > 0 && now < r.until_us) return false;
        tcp_close(r.slot);
        return true;
    });
}

// Queues every whole line of the peer's pending bytes.
void take_lines(LanPeer& p) {
    size_t start = 0, lf;
    while ((lf = p.pending.find('\n', start)) != std::string::npos) {
        std::string text = utf8_lossy(reinterpret_cast<const uint8_t*>(p.pending.data() + start), lf - start);
        while (!text.empty() && text.back() == '\r') text.pop_back();
        lan.messages.push_back({p.id, std::move(text)});
        start = lf + 1;
    }
    p.pending.erase(0, start);
}

// Takes the peer off the list as one whose connection is gone.
void drop_peer(size_t index) {
    LanPeer p = std::move(lan.peers[index]);
    lan.peers.erase(lan.peers.begin() + static_cast<long>(index));
    tcp_close(p.slot);
    lan.events.push_back("leave " + std::to_string(p.id));
    if (lan.role == 1 && lan.peers.empty()) lan.status = 1;
    if (lan.role == 2) lan.role = 0, lan.status = 0;
}

void read_peers() {
    uint8_t buf[2048];
    for (size_t i = 0; i < lan.peers.size();) {
        LanPeer& p = lan.peers[i];
        size_t n = tcp_recv_wait(p.slot, buf, sizeof buf, 500);
        bool valid = p.slot >= 0 && p.slot < kTcpSlotCount;
        if (n == 0) {
            if (valid && tcp_slot(p.slot).state == TcpState::Established) {
                i++;
            } else {
                drop_peer(i);
            }
            continue;
        }
        p.pending.append(reinterpret_cast<const char*>(buf), n);
        take_lines(p);
        if (p.pending.size() >= kLanPendingMax) {
            drop_peer(i);  // a line that never ends would grow without limit
            continue;
        }
        i++;
    }
}

void announce_step() {
    if (!lan.announce) return;
    uint64_t now = uptime_ms();
    if (age(now, lan.last_announce) < 1000) return;
    if (eth_ensure_up() && lan.announce->size() <= kUdpMax) {
        udp_send(kBroadcastMac, kBroadcastIp, lan.announce_port, lan.announce_port,
                 reinterpret_cast<const uint8_t*>(lan.announce->data()), lan.announce->size());
    }
    lan.last_announce = now;
}

// Keeps the heard list bounded: past the limit, those silent for 5 s go, then the oldest.
void prune_heard(uint64_t now) {
    if (lan.heard.size() <= kLanHeardMax) return;
    std::erase_if(lan.heard, [&](const DiscoveredHost& h) { return age(now, h.last_heard) >= kHeardWindowMs; });
    while (lan.heard.size() > kLanHeardMax) {
        auto oldest = lan.heard.begin();
        for (auto it = lan.heard.begin(); it != lan.heard.end(); ++it) {
            if (it->last_heard < oldest->last_heard) oldest = it;
        }
        lan.heard.erase(oldest);
    }
}

void discover_step() {
    UdpInbox& in = udp_inbox();
    if (!lan.discovery_bound || !in.ready) return;
    std::string text = utf8_lossy(in.data, in.length);
    Ipv4 from = in.source;
    in.ready = false;
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    uint64_t now = uptime_ms();
    for (DiscoveredHost& h : lan.heard) {
        if (h.address == from) {
            h.text = std::move(text);
            h.last_heard = now;
            return;
        }
    }
    lan.heard.push_back({std::move(text), from, now});
    prune_heard(now);
}

template <class T>
T take_front(std::vector<T>& q) {
    T m = std::move(q.front());
    q.erase(q.begin());
    return m;
}

}  // namespace

void lan_poll() {
    if (lan.role == 1 && lan.peers.size() < kLanPeerMax) {
        accept_one();
    } else {
        eth_poll();
        if (lan.role == 1) refuse_newcomers();
    }
    close_refused(false);
    read_peers();
    announce_step();
    discover_step();
}

void net_host(uint16_t port) {
    net_close();
    lan.role = 1;
    lan.listen_port = port;
    lan.next_peer_id = 1;
    lan.status = 2;
    lan_poll();
}

void net_join(std::string_view host, uint16_t port) {
    net_close();
    auto address = parse_ipv4(host);
    if (!address) address = resolve_host(host);
    if (!address) return;
    TcpConnect c = tcp_connect(*address, port, 3000000);
    if (!c.ok) {
        lan.status = 0;
        return;
    }
    tcp_slot(c.slot).keepalive = true;
    lan.role = 2;
    lan.peers.push_back({{}, c.slot, 0});
    lan.status = 2;
}

void net_send(std::string_view text) {
    std::string line = std::string(text) + "\n";
    if (line.size() > kTcpSegmentMax) return;
    for (LanPeer& p : lan.peers) send_line(p, line);
}

void net_send_to(uint64_t peer, std::string_view text) {
    std::string line = std::string(text) + "\n";
    if (line.size() > kTcpSegmentMax) return;
    for (LanPeer& p : lan.peers) {
        if (p.id == peer) {
            send_line(p, line);
            return;
        }
    }
}

std::string net_recv() {
    lan_poll();
    return lan.messages.empty() ? std::string() : take_front(lan.messages).text;
}

std::string net_recv_from() {
    lan_poll();
    if (lan.messages.empty()) return {};
    LanMessage m = take_front(lan.messages);
    return std::to_string(m.peer) + "|" + m.text;
}

std::string net_events() {
    lan_poll();
    std::string out;
    while (!lan.events.empty()) {
        if (!out.empty()) out += "\n";
        out += take_front(lan.events);
    }
    return out;
}

std::string net_clients() {
    std::string out;
    for (const LanPeer& p : lan.peers) {
        if (!out.empty()) out += ",";
        out += std::to_string(p.id);
    }
    return out;
}

uint8_t lan_status() { return lan.status; }
uint64_t lan_peer_count() { return lan.peers.size(); }

void net_close() {
    for (LanPeer& p : lan.peers) tcp_close(p.slot);
    lan.peers.clear();
    close_refused(true);
    lan.role = 0;
    lan.status = 0;
    lan.messages.clear();
}

std::string net_test(uint16_t port) {
    return "TCP bind 0.0.0.0:" + std::to_string(port) + ": OK (host can listen)\nLAN IP (give to same-network joiners): " +
           ip_text(net_config().own) + "\n";
}

void net_announce(uint16_t port, std::string_view text) {
    lan.announce = std::string(text);
    lan.announce_port = port;
    lan.last_announce = 0;
    lan_poll();
}

void net_announce_stop() { lan.announce.reset(); }

std::string net_discover(uint16_t port) {
    if (!lan.discovery_bound || lan.discovery_port != port) {
        lan.discovery_port = port;
        udp_inbox().bound_port = port;
        lan.discovery_bound = true;
        lan.heard.clear();
    }
    lan_poll();
    uint64_t now = uptime_ms();
    std::string out;
    for (const DiscoveredHost& h : lan.heard) {
        if (age(now, h.last_heard) < kHeardWindowMs) out += ip_text(h.address) + "|" + h.text + "\n";
    }
    return out;
}

size_t lan_heard_count() { return lan.heard.size(); }

void lan_forget() { lan = LanState{}; }

}  // namespace net
