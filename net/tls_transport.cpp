#include "net/tls_transport.h"

#include "kernel/uptime.h"
#include "net/eth.h"

namespace net {

namespace {
const TlsTransport* g_transport = nullptr;
uint64_t g_deadline_us = 0;
}

void tls_set_deadline(uint64_t at_us) { g_deadline_us = at_us; }

// Ctrl-C at the console run that waits counts as the time being up.
bool tls_deadline_passed() {
    return (g_deadline_us != 0 && kernel::uptime_us() >= g_deadline_us) || net_wait_cut();
}

uint64_t tls_wait_left(uint64_t timeout_us) {
    if (net_wait_cut()) return 0;
    if (g_deadline_us == 0) return timeout_us;
    uint64_t now = kernel::uptime_us();
    if (now >= g_deadline_us) return 0;
    return g_deadline_us - now < timeout_us ? g_deadline_us - now : timeout_us;
}

void tls_set_transport(const TlsTransport* transport) { g_transport = transport; }
const TlsTransport* tls_transport() { return g_transport ? g_transport : &tls_tcp_transport(); }

}  // namespace net
