// The TLS client's stream over the wired port's TCP: one TLS connection at a time, whose
// slot stays in use after the request until the next TLS connection frees it.
#include "net/dns.h"
#include "net/net_config.h"
#include "net/tcp.h"
#include "net/tls_transport.h"

namespace net {

namespace {

constexpr uint64_t kConnectUs = 8000000;
int g_tls_conn_slot = kTcpSlotCount;  // none

bool resolve(std::string_view host, uint32_t& address) {
    std::optional<Ipv4> ip = resolve_host(host);
    if (!ip) return false;
    address = get32(ip->data());
    return true;
}

bool tls_tcp_connect(uint32_t address, uint16_t port) {
    if (g_tls_conn_slot < kTcpSlotCount) tcp_reset_slots(g_tls_conn_slot);
    g_tls_conn_slot = kTcpSlotCount;
    Ipv4 ip;
    put32(ip.data(), address);
    TcpConnect c = tcp_connect(ip, port, kConnectUs);
    if (!c.ok) return false;
    g_tls_conn_slot = c.slot;
    return true;
}

bool tcp_send_data(const uint8_t* data, size_t len) {
    return g_tls_conn_slot < kTcpSlotCount && tcp_write(g_tls_conn_slot, data, len);
}

size_t receive(uint8_t* buf, size_t cap, uint64_t timeout_us) {
    return g_tls_conn_slot < kTcpSlotCount ? tcp_recv_wait(g_tls_conn_slot, buf, cap, timeout_us) : 0;
}

bool closed_in_order() { return g_tls_conn_slot < kTcpSlotCount && tcp_slot(g_tls_conn_slot).peer_finished; }

bool reset() { return g_tls_conn_slot < kTcpSlotCount && tcp_slot(g_tls_conn_slot).refused; }

const TlsTransport kTlsOverTcp{resolve, tls_tcp_connect, tcp_send_data, receive, closed_in_order, net_unready, reset};

}  // namespace

const TlsTransport& tls_tcp_transport() { return kTlsOverTcp; }

}  // namespace net
