#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/tls_record.h"

namespace net {

// Where the handshake writes its progress lines ("tls: ...").
using TlsLog = void (*)(void* ctx, std::string_view text);

struct TlsHandshakeResult {
    TlsSession session;
    std::string error;  // empty on success
    bool final = false;  // the server refused, its certificate failed or time ran out: a second attempt cannot help
    bool connected = false;  // the connection opened: whatever failed after that, the server was reached
};

// Resolves, connects and runs a full TLS 1.3 handshake (ChaCha20-Poly1305, X25519) with
// the server, checking its certificate chain for `host`.
TlsHandshakeResult tls13_request(std::string_view host, uint16_t port, void* log_ctx, TlsLog log);

// Sends bytes as protected application-data records of at most 1,378 bytes, each in its
// own segment; the count of bytes that went out (all of them unless a send failed).
size_t tls_send_app_data(TlsSession& session, const uint8_t* data, size_t len);

// One diagnostic line: "tls: " tag " rtype=" a " rlen=" b " rxlen=" c " pos=" d.
void tls_diag_line(void* log_ctx, TlsLog log, std::string_view tag, uint64_t a, uint64_t b, uint64_t c,
                   uint64_t d);
size_t write_decimal(uint64_t v, char* out);
// Whether a log line is one of tls_diag_line's (kept off the console).
bool tls_is_diag_line(std::string_view line);

#ifdef VESK_HOST
// Host tests only: sees every traffic secret as it is made, under its key-log name.
using TlsSecretObserver = void (*)(std::string_view name, const uint8_t client_random[32],
                                   const uint8_t secret[32]);
void tls_observe_secrets(TlsSecretObserver observer);
#endif

}  // namespace net
