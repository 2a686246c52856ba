#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace net {

// The byte stream under the TLS client: TCP on the wired port, a socket in host tests.
// One TLS connection exists at a time; opening one frees the one before.
struct TlsTransport {
    // A dotted quad or a DNS name to an IPv4 address.
    bool (*resolve)(std::string_view host, uint32_t& address);
    // Frees the previous TLS connection, then opens one (8 s limit).
    bool (*connect)(uint32_t address, uint16_t port);
    // One segment of at most 1,400 bytes on the open connection.
    bool (*send)(const uint8_t* data, size_t len);
    // Waits up to timeout_us for bytes; 0 on silence, or once the peer closed and all is read.
    size_t (*recv)(uint8_t* buf, size_t cap, uint64_t timeout_us);
    // Once recv answered 0 early: whether the peer closed in order rather than reset or
    // went silent for good, which decides whether an answer without a length is whole.
    // Null: a transport whose every close is orderly.
    bool (*closed_in_order)() = nullptr;
    // Why no connection can be made now (no port, no address), or null; checked before
    // the name is looked up. Null: a transport that is always ready.
    const char* (*unready)() = nullptr;
    // Once recv answered 0 early: whether the peer reset the connection. Null: a
    // transport that tells no reset from a close.
    bool (*reset)() = nullptr;
};

// An absolute uptime_us after which the TLS client stops reading; 0: none. The HTTP
// client sets one per request so that a slow peer cannot hold it for long.
void tls_set_deadline(uint64_t at_us);
// A read wait of at most timeout_us, shortened to the time left; 0 once it has passed
// or Ctrl-C cut the console run's waits short (net_wait_cut), which tls_deadline_passed
// then answers too.
uint64_t tls_wait_left(uint64_t timeout_us);
bool tls_deadline_passed();

// The wired port's TCP unless a test put its own in; nullptr goes back to TCP.
void tls_set_transport(const TlsTransport* transport);
const TlsTransport* tls_transport();
const TlsTransport& tls_tcp_transport();

}  // namespace net
