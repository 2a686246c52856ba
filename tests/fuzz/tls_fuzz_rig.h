#pragma once
// The TLS fuzz targets' peer: server bytes handed to the client from memory, pinned
// client randomness, and a server flight sealed under the handshake keys the client
// derives (taken from the secret observer as it makes them).
#include <cstring>
#include <string_view>
#include <vector>

#include "crypto/random.h"
#include "crypto/x25519.h"
#include "net/tls.h"
#include "net/tls_keys.h"
#include "net/tls_transport.h"

namespace tlsfuzz {

struct Peer {
    std::vector<uint8_t> first;   // handed out before the handshake keys exist
    std::vector<uint8_t> flight;  // plaintext handshake stream, sealed once keys exist
    std::vector<uint8_t> out;
    size_t pos = 0;
    bool sealed = false;
    uint8_t s_hs[32];
    bool have_keys = false;
};

inline Peer& peer() {
    static Peer p;
    return p;
}

inline bool pinned(uint32_t& w) {
    static uint32_t n = 0;
    w = ++n * 0x9e3779b9u;
    return true;
}

inline void observe(std::string_view name, const uint8_t*, const uint8_t secret[32]) {
    if (name == "SERVER_HANDSHAKE_TRAFFIC_SECRET") {
        memcpy(peer().s_hs, secret, 32);
        peer().have_keys = true;
    }
}

inline bool resolve(std::string_view, uint32_t& a) {
    a = 1;
    return true;
}
inline bool connect(uint32_t, uint16_t) { return true; }
inline bool send(const uint8_t*, size_t n) { return n <= 1400; }
inline size_t recv(uint8_t* buf, size_t cap, uint64_t) {
    Peer& p = peer();
    if (p.pos == p.out.size() && !p.sealed && p.have_keys) {
        // The flight in records of at most 4,000 bytes under the server handshake keys.
        p.sealed = true;
        p.out.clear();
        p.pos = 0;
        net::TlsTrafficKeys keys = net::tls_traffic_keys(p.s_hs);
        for (size_t off = 0; off < p.flight.size(); off += 4000) {
            size_t k = p.flight.size() - off < 4000 ? p.flight.size() - off : 4000;
            size_t n = net::tls_record_seal(keys, 22, p.flight.data() + off, k);
            const uint8_t* tx = net::tls_buffers().tx;
            p.out.insert(p.out.end(), tx, tx + n);
        }
    }
    size_t n = p.out.size() - p.pos < cap ? p.out.size() - p.pos : cap;
    if (n) memcpy(buf, p.out.data() + p.pos, n);
    p.pos += n;
    return n;
}
inline const net::TlsTransport kTransport{resolve, connect, send, recv};

// Runs one handshake against the given first bytes and flight.
inline net::TlsHandshakeResult run(std::vector<uint8_t> first, std::vector<uint8_t> flight) {
    Peer& p = peer();
    p = Peer{};
    p.out = std::move(first);
    p.flight = std::move(flight);
    crypto::random_set_source(pinned);
    net::tls_set_transport(&kTransport);
    net::tls_observe_secrets(observe);
    return net::tls13_request("tls.test", 443, nullptr, nullptr);
}

// A well-formed ServerHello record carrying a server X25519 key.
inline std::vector<uint8_t> server_hello_record() {
    static const uint8_t priv[32] = {7, 7, 7};
    uint8_t pub[32];
    crypto::x25519_public(priv, pub);
    std::vector<uint8_t> b = {2, 0, 0, 0, 3, 3};
    b.resize(6 + 32, 0x11);
    b.push_back(0);  // no session id
    std::vector<uint8_t> tail = {0x13, 0x03, 0x00, 0x00, 46, 0x00, 0x2b, 0x00, 0x02, 0x03, 0x04,
                                 0x00, 0x33, 0x00, 0x24, 0x00, 0x1d, 0x00, 0x20};
    b.insert(b.end(), tail.begin(), tail.end());
    b.insert(b.end(), pub, pub + 32);
    b[3] = uint8_t(b.size() - 4);
    std::vector<uint8_t> rec = {22, 3, 3, uint8_t(b.size() >> 8), uint8_t(b.size())};
    rec.insert(rec.end(), b.begin(), b.end());
    return rec;
}

}  // namespace tlsfuzz
