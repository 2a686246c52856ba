#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The HTTP client: one URL per call, HTTP/1.0 over one TCP connection for plain
// addresses, the TLS road (net/https.h) for https ones. No redirects, no reuse.
namespace net {

// Status 0 means there was no usable answer.
struct HttpResult {
    uint16_t status;
    std::string body;
};

HttpResult http_request(std::string_view method, std::string_view url, std::string_view content_type,
                        std::string_view body);
// The status of the last request that reached the network (0 at start).
uint16_t http_last_status();
// Runs a POST at once and keeps its answer under a new id "job" + n.
std::string http_post_async(std::string_view url, std::string_view body, std::string_view content_type);
// The stored answer of that job, which leaves the list; "" when none has that id.
std::string http_job_poll(std::string_view job);
std::string url_decode(std::string_view text);

// Every request ends within this time, from its start to the last answer byte: a slow or
// endless peer costs at most this long. A request that runs out says so on the console.
constexpr uint64_t kHttpDeadlineUs = 30000000;
// Tests shorten it; 0 puts the default back.
void http_set_deadline_us(uint64_t us);

// The raw answer of the request in progress (256 KiB, shared with the TLS road).
constexpr size_t kHttpAnswerMax = 262144;
uint8_t* http_answer_buffer();
// What a fetch says when the server reset the connection before its answer was whole.
std::string http_reset_text(size_t received);
// What a fetch says when the server closed the connection without a byte of answer.
constexpr std::string_view kHttpNoAnswer = "no answer";
// The request's bytes: HTTP/1.0 on the plain road; HTTP/1.1 over TLS, where the
// Connection line comes before the User-Agent line.
std::string http_build_request(std::string_view method, std::string_view host, std::string_view path,
                               std::string_view content_type, std::string_view body, bool tls);
// Status and body of a raw answer of n bytes.
HttpResult http_parse_answer(const uint8_t* answer, size_t n);
// Bytes as text, each ill-formed UTF-8 sequence (maximal subpart) made one U+FFFD.
std::string utf8_lossy(const uint8_t* bytes, size_t n);

}  // namespace net
