#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net {

// The TLS road of http_request: handshake, the request in records, the answer into
// http_answer_buffer(). ok with the answer's length, or an error text. An empty error
// text means this build has no TLS road: no retry and no console line, status 0.
struct HttpsOutcome {
    bool ok;
    size_t length;
    std::string error;
    bool sent = false;  // request bytes reached the connection: no second attempt
    bool final = false;  // refused by the server or out of time: no second attempt
    bool orderly = false;  // ended by close_notify or by the answer's own framing
};
HttpsOutcome https_request(std::string_view host, uint16_t port, std::string_view method, std::string_view path,
                           std::string_view content_type, std::string_view body);

struct TlsSession;
// The request on a session whose handshake is done, and its answer read into dest (at
// most cap bytes) until it is whole by its own framing or the server ends it: ok with
// the length (0: closed without a word), or why not, a reset said as the plain road says it.
HttpsOutcome https_exchange(TlsSession& session, std::string_view request, uint8_t* dest, size_t cap);

}  // namespace net
