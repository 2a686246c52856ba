/*
 * Turns a host name into an IPv4 address by asking DNS servers over UDP. lookup_host first tries
 * the name as a dotted quad, then sends a one-question query to up to three servers in turn and
 * picks the reply out of the received frames. walk_answers reads that reply for both dns_answer,
 * which wants the address, and dns_reply_final, which decides whether the lack of one ends the
 * lookup. Nothing is kept between calls.
 */
#include "net/dns.h"

#include <cstring>

#include "kernel/uptime.h"
#include "net/arp.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/net_random.h"
#include "net/udp.h"

using namespace kernel;

namespace net {

namespace {

// The plain dotted-quad test: digits (at most three, at most 255) and three dots.
std::optional<Ipv4> quick_quad(std::string_view name) {
    Ipv4 out{};
    int part = 0, digits = 0, value = 0;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (++digits > 3 || value > 255) return std::nullopt;
        } else if (c == '.') {
            if (digits == 0 || part == 3) return std::nullopt;
            out[static_cast<size_t>(part++)] = static_cast<uint8_t>(value);
            digits = value = 0;
        } else {
            return std::nullopt;
        }
    }
    // The fourth part has no dot after it and is still in value; "1.2.3." arrives here with no
    // digits and fails.
    if (part != 3 || digits == 0) return std::nullopt;
    out[3] = static_cast<uint8_t>(value);
    return out;
}

// The query in buf; its length, or 0 when a label is empty, too long or too late.
size_t build_query(uint8_t* buf, std::string_view name, uint16_t id) {
    memset(buf, 0, 300);
    put16(buf, id);
    put16(buf + 2, 0x0100);
    put16(buf + 4, 1);
    size_t pos = 12;
    while (true) {
        size_t dot = name.find('.');
        std::string_view label = name.substr(0, dot);
        // The last label ends at offset 280 at most, so the closing zero, type and class end by
        // 285, inside the 300 bytes. A trailing dot leaves an empty label and gives 0.
        if (label.empty() || label.size() > 63 || pos + label.size() >= 280) return 0;
        buf[pos++] = static_cast<uint8_t>(label.size());
        memcpy(buf + pos, label.data(), label.size());
        pos += label.size();
        if (dot == std::string_view::npos) break;
        name = name.substr(dot + 1);
    }
    buf[pos++] = 0;
    put16(buf + pos, 1);
    put16(buf + pos + 2, 1);
    // For "a.bc" this is 12 + 2 + 3 + 1 + 4 = 22.
    return pos + 4;
}

}  // namespace

namespace {

enum class Walk : uint8_t { Found, NoAddress, Malformed };

// Walks the answer records for an A record; Malformed when a read would pass the end.
Walk walk_answers(const uint8_t* r, size_t n, Ipv4& out) {
    if (n < 12) return Walk::Malformed;
    uint16_t count = get16(r + 6);
    if (count == 0) return Walk::NoAddress;
    size_t pos = 12;
    while (pos < n && r[pos] != 0) pos += 1 + size_t{r[pos]};
    // Steps over the question's closing zero byte, type and class (1 + 2 + 2).
    pos += 5;
    for (uint16_t i = 0; i < count; i++) {
        if (pos + 12 > n) return Walk::Malformed;
        if (r[pos] >= 0xC0) {
            pos += 2;
        } else {
            while (pos < n && r[pos] != 0) pos += 1 + size_t{r[pos]};
            pos += 1;
        }
        // pos is now at the record's type; type, class, TTL and data length fill ten bytes before
        // the data.
        if (pos + 10 > n) return Walk::Malformed;
        uint16_t type = get16(r + pos);
        size_t length = get16(r + pos + 8);
        if (type == 1 && length == 4 && pos + 14 <= n) {
            out = get_ip(r + pos + 10);
            return Walk::Found;
        }
        // Other records, such as a CNAME ahead of the address, are skipped by their own length. An
        // A record cut off by the end of the reply also comes here, pushes pos past n and ends as
        // Malformed.
        pos += 10 + length;
    }
    return pos <= n ? Walk::NoAddress : Walk::Malformed;
}

}  // namespace

std::optional<Ipv4> dns_answer(const uint8_t* r, size_t n) {
    Ipv4 a{};
    if (walk_answers(r, n, a) == Walk::Found) return a;
    return std::nullopt;
}

bool dns_reply_final(const uint8_t* r, size_t n) {
    if (n < 12) return false;
    uint8_t rcode = r[3] & 0x0F;
    if (rcode == 3) return true;
    Ipv4 a{};
    // A server failure (code 2) is not final, so lookup_host moves on to the next server.
    return rcode == 0 && walk_answers(r, n, a) == Walk::NoAddress;
}

std::optional<Ipv4> parse_ipv4(std::string_view text) {
    Ipv4 out{};
    int part = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view p = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part == 4) return std::nullopt;
        // Unlike quick_quad this sets no limit on digits, only on the value: "0010.0.0.1" reads as
        // 10.0.0.1.
        if (!p.empty() && p[0] == '+') p.remove_prefix(1);
        if (p.empty()) return std::nullopt;
        unsigned value = 0;
        for (char c : p) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 255) return std::nullopt;
        }
        out[static_cast<size_t>(part++)] = static_cast<uint8_t>(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (part != 4) return std::nullopt;
    return out;
}

Resolved lookup_host(std::string_view name) {
    if (auto quad = quick_quad(name)) return {Lookup::Found, *quad};
    uint8_t query[300];
    // A trial build, so that a name that cannot be encoded is turned down before any traffic; the
    // real id goes in per server below.
    if (build_query(query, name, 0) == 0) return {Lookup::NoAddress, kNoIp};
    if (!arp_resolve_gateway()) return {Lookup::NoAnswer, kNoIp};
    const Ipv4 servers[3] = {net_config().dns, Ipv4{8, 8, 8, 8}, Ipv4{10, 0, 2, 3}};
    for (const Ipv4& server : servers) {
        if (server == kNoIp) continue;
        uint16_t id = static_cast<uint16_t>(net_random32());
        size_t length = build_query(query, name, id);
        uint16_t port = static_cast<uint16_t>(33000 + uptime_ms() % 8000);
        auto gateway = arp_resolve_gateway();
        if (!gateway || !udp_send(*gateway, server, 53, port, query, length)) continue;
        uint8_t reply[512];
        size_t reply_length = 0;
        bool got = take_frames(1500000, [&](const uint8_t* f, size_t n) {
            // The UDP header follows an IP header of variable size: a first byte of 0x45 gives 14
            // + 5 * 4 = 34.
            size_t u = n >= 42 ? 14 + size_t{f[14] & 0x0Fu} * 4 : n;
            bool candidate = n >= 42 && get16(f + 12) == 0x0800 && f[23] == 17 && u + 8 <= n &&
                             get16(f + u + 2) == port;
            if (!candidate) {
                // Frames that are not for this port still reach their handlers, so ARP, TCP and
                // DHCP carry on during the wait.
                eth_dispatch(f, n);
                return false;
            }
            size_t field = get16(f + u + 4);
            // The length field counts the 8 header bytes (60 means 52 of data); the cuts below
            // keep the copy inside both the frame and reply.
            size_t k = field > 8 ? field - 8 : 0;
            if (k > n - u - 8) k = n - u - 8;
            if (k > sizeof reply) k = sizeof reply;
            memset(reply, 0, sizeof reply);
            memcpy(reply, f + u + 8, k);
            reply_length = k;
            // A datagram with the wrong id, sender or port is dropped and the wait goes on; the
            // next one overwrites reply.
            return k >= 12 && get16(reply) == id && get_ip(f + 26) == server && get16(f + u) == 53;
        });
        if (!got) continue;
        if (auto a = dns_answer(reply, reply_length)) return {Lookup::Found, *a};
        // The server answered that the name has no address: another server would only
        // cost time, and would learn a name that may be internal.
        if (dns_reply_final(reply, reply_length)) return {Lookup::NoAddress, kNoIp};
    }
    // Also the result when servers did reply, but with a failure or a malformed answer.
    return {Lookup::NoAnswer, kNoIp};
}

std::optional<Ipv4> resolve_host(std::string_view name) {
    Resolved r = lookup_host(name);
    if (r.status != Lookup::Found) return std::nullopt;
    return r.address;
}

}  // namespace net
