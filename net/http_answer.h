#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/http.h"

// Whether a raw HTTP answer arrived whole, and its body: the header block must end
// within kHttpHeaderMax bytes, a Content-Length must be met, a chunked body is decoded
// (RFC 9112 section 7.1) and must reach its last chunk. An answer that is not HTTP (no
// "HTTP/" start) is taken as it is.
namespace net {

constexpr size_t kHttpHeaderMax = 16384;

// How far a raw answer of n bytes has come.
enum class HttpProgress : uint8_t {
    Partial,      // more may follow
    Complete,     // its length or last chunk says it is whole
    HeaderTooLong,
};
HttpProgress http_answer_progress(const uint8_t* answer, size_t n);
// Whether reading can stop: whole, or its header block already too long.
bool http_answer_settled(const uint8_t* answer, size_t n);

// The answer's status and body; `error` names what was wrong (then status 0, no body).
// `cut`: reading stopped because the answer buffer was full; `orderly`: the server ended
// it with an orderly close (a FIN, or TLS close_notify), not a reset or a bare close.
// The raw form: the body moved (a chunked one decoded) to the start of the answer's own
// buffer, its length, and the status; `error` as below. An answer that is not HTTP is
// its own body, status 0.
struct HttpBody {
    uint16_t status;
    size_t length;
    std::string error;
};
HttpBody http_take_body(uint8_t* answer, size_t n, bool cut, bool orderly);

struct HttpChecked {
    HttpResult result;
    std::string error;
};
HttpChecked http_check_answer(const uint8_t* answer, size_t n, bool cut, bool orderly);

}  // namespace net
