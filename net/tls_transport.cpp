#include "net/tls_transport.h"

namespace net {

namespace {
const TlsTransport* g_transport = nullptr;
}

void tls_set_transport(const TlsTransport* transport) { g_transport = transport; }
const TlsTransport* tls_transport() { return g_transport ? g_transport : &tls_tcp_transport(); }

}  // namespace net
