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
// answer filled the buffer, so more may have been sent than was kept.
struct RepoGet {
    bool ok;
    size_t length;
    bool cut;
};
// GET on the local repository when "repo" names one, else on the registry.
RepoGet http_get_repo(std::string_view path, uint8_t* buf, size_t cap);
// GET on the registry, whatever "repo" holds.
RepoGet http_get_registry(std::string_view path, uint8_t* buf, size_t cap);

// The local road's answer buffer, filled from the open connection by repo_read_answer
// until the server closes, the buffer is full or 8 s have passed.
constexpr size_t kRepoAnswerMax = 131072;
constexpr uint64_t kRepoAnswerUs = 8000000;
size_t repo_read_answer();
const uint8_t* repo_answer();

// The request texts, or "" when the path does not fit or holds a byte below 0x21
// (a blank or a line break would end the request line early).
std::string repo_request(std::string_view path);
std::string registry_request(std::string_view path, std::string_view host);
// A local answer: "HTTP/1." with status 200 and a blank line; its body is copied.
RepoGet repo_answer_body(const uint8_t* answer, size_t n, uint8_t* buf, size_t cap);
// A registry answer: the bytes after the first blank line moved to the start; the
// length of what remains (the whole answer when it has no blank line).
size_t registry_answer_body(uint8_t* buf, size_t n);

}  // namespace net
