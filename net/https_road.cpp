// The TLS road of http_request: handshake, the request in protected records, the answer
// into the shared answer buffer. The connection stays open until the next TLS request.
#include "crypto/wipe.h"
#include "kernel/console.h"
#include "net/http.h"
#include "net/http_answer.h"
#include "net/https.h"
#include "net/tls.h"
#include "net/tls_transport.h"

using namespace kernel;

namespace net {

namespace {
// Progress lines go to the console; the diagnostic ones with buffer positions do not.
void console_log(void*, std::string_view text) {
    if (!tls_is_diag_line(text)) console_write(text.data(), text.size());
}

}  // namespace

HttpsOutcome https_exchange(TlsSession& session, std::string_view request, uint8_t* dest, size_t cap) {
    size_t sent = tls_send_app_data(session, reinterpret_cast<const uint8_t*>(request.data()), request.size());
    HttpsOutcome out{false, 0, {}, sent > 0};
    if (sent < request.size()) {
        // The server closed before the request was out: its last word, if it said one.
        std::string said = tls_server_last_word(session);
        out.error = said.empty() ? "write request failed" : said;
        out.final = !said.empty();
        return out;
    }
    TlsReadResult r = tls_read_app_data(session, dest, cap, http_answer_settled);
    out.ok = r.error.empty();
    out.length = out.ok ? r.written : 0;
    out.orderly = r.end != TlsEnd::closed;
    out.error = r.error;
    out.final = r.error == kTlsTimeLimit;
    // A reset before the answer was whole is said as the plain road says it.
    const TlsTransport* t = tls_transport();
    if (out.ok && r.end == TlsEnd::closed && t->reset && t->reset()) {
        out.ok = false;
        out.length = 0;
        out.error = http_reset_text(r.written);
    }
    return out;
}

HttpsOutcome https_request(std::string_view host, uint16_t port, std::string_view method, std::string_view path,
                           std::string_view content_type, std::string_view body) {
    TlsHandshakeResult hs = tls13_request(host, port, nullptr, console_log);
    if (!hs.error.empty()) return {false, 0, hs.error, false, hs.final};
    HttpsOutcome out = https_exchange(hs.session, http_build_request(method, host, path, content_type, body, true),
                                      http_answer_buffer(), kHttpAnswerMax);
    crypto::wipe(&hs.session, sizeof hs.session);
    return out;
}

}  // namespace net
