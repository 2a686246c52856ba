#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// How veskfu reaches its source: a local repository named by the file "repo" at the
// root of veskfs ("a.b.c.d:port", plain HTTP/1.0), else the public registry (HTTPS on
// port 443). The source is chosen afresh on every request. Nothing here prints.

struct RepoAddress {
    uint8_t ip[4];
    uint16_t port;
};
std::optional<RepoAddress> parse_repo_addr(std::string_view text);
// The address in "repo", or none when it is missing, unreadable or malformed.
std::optional<RepoAddress> read_repo_addr();

// A request's outcome; the body is at the start of the caller's buffer. `cut` says the
// answer did not fit, so more was sent than was kept. `error` says why a request failed
// once an answer was read (cut short, malformed, a status other than 200).
struct RepoGet {
    bool ok;
    size_t length;
    bool cut;
    std::string error = {};
    uint16_t status = 0;  // an answer's status other than 200
    bool unready = false;  // nothing was asked: the network cannot carry a request (error says why)
};
// GET on the local repository when "repo" names one, else on the registry.
RepoGet http_get_repo(std::string_view path, uint8_t* buf, size_t cap);
// GET on the registry, whatever "repo" holds.
RepoGet http_get_registry(std::string_view path, uint8_t* buf, size_t cap);

// The local road's answer buffer, filled from the open connection by repo_read_answer
// until the answer is whole by its own framing, the server closes, the buffer is full
// or 8 s have passed.
constexpr size_t kRepoAnswerMax = 131072;
constexpr uint64_t kRepoAnswerUs = 8000000;
struct RepoRead {
    size_t length;
    bool closed;   // the server closed the connection
    bool orderly;  // ... and in order, not by a reset
    bool reset;    // ... by a reset
};
RepoRead repo_read_answer();
const uint8_t* repo_answer();

// The request texts, or "" when the path does not fit or holds a byte below 0x21
// (a blank or a line break would end the request line early).
std::string repo_request(std::string_view path);
std::string registry_request(std::string_view path, std::string_view host);
// The body of a raw answer of n bytes, read as the HTTP client reads its answers (length,
// chunked coding, orderly close; `full`: reading stopped at a full buffer), moved to the
// start of buf (which may be the answer's own buffer) when the status is 200. A body
// longer than cap keeps its first cap bytes and says `cut`.
RepoGet repo_answer_body(uint8_t* answer, size_t n, bool full, bool orderly, uint8_t* buf, size_t cap);

}  // namespace net
