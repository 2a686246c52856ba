// The application-data reader over arbitrary bytes: the first byte chooses whether the
// rest is the raw stream, or record plaintexts (a type byte and a length byte each) that
// are sealed under the reader's keys first, so that opened records reach the inner walk.
#include <algorithm>
#include <cstring>
#include <vector>

#include "net/tls_record.h"
#include "net/tls_transport.h"

namespace {
std::vector<uint8_t> g_stream;
size_t g_pos = 0;
bool resolve(std::string_view, uint32_t&) { return false; }
bool connect(uint32_t, uint16_t) { return false; }
bool send(const uint8_t*, size_t) { return false; }
size_t recv(uint8_t* buf, size_t cap, uint64_t) {
    size_t n = std::min({cap, g_stream.size() - g_pos, size_t(997)});
    if (n) memcpy(buf, g_stream.data() + g_pos, n);
    g_pos += n;
    return n;
}
const net::TlsTransport kTransport{resolve, connect, send, recv};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    net::TlsSession s{};
    memset(s.server_keys.key, 3, 32);
    net::TlsTrafficKeys sealer = s.server_keys;
    g_stream.clear();
    g_pos = 0;
    if (data[0] & 1) {
        g_stream.assign(data + 1, data + size);
    } else {
        for (size_t i = 1; i + 2 <= size;) {
            uint8_t type = data[i];
            size_t len = std::min<size_t>(data[i + 1] * 16, size - i - 2);
            size_t n = net::tls_record_seal(sealer, type, data + i + 2, len);
            const uint8_t* tx = net::tls_buffers().tx;
            g_stream.insert(g_stream.end(), tx, tx + n);
            i += 2 + len;
        }
    }
    net::tls_set_transport(&kTransport);
    std::vector<uint8_t> dest(4096);
    net::TlsReadResult r = net::tls_read_app_data(s, dest.data(), dest.size());
    if (r.written > dest.size() || s.read_pos > s.fill || s.fill > net::kTlsRxSize) __builtin_trap();
    return 0;
}
