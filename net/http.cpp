#include "net/http.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "kernel/console.h"
#include "kernel/uptime.h"
#include "net/arp.h"
#include "net/dns.h"
#include "net/eth.h"
#include "net/http_answer.h"
#include "net/https.h"
#include "net/net_config.h"
#include "net/net_reset.h"
#include "net/tcp.h"
#include "net/tls_record.h"
#include "net/tls_transport.h"

using namespace kernel;

namespace net {

namespace {

struct Job {
    std::string id;
    std::string answer;
};

uint16_t last_status = 0;
uint64_t deadline_us = kHttpDeadlineUs;
uint64_t job_counter = 1;
std::vector<Job> jobs;

struct UrlParts {
    bool tls;
    std::string_view host;
    uint16_t port;
    std::string_view path;
};

// Splits the URL; nothing for a bad port, an empty host or a control byte (a CR or LF
// would let the URL add header lines of its own).
std::optional<UrlParts> split_url(std::string_view url) {
    for (char c : url) {
        if (static_cast<uint8_t>(c) < 0x20) return std::nullopt;
    }
    UrlParts u{false, {}, 80, "/"};
    if (url.size() >= 7 && url.substr(0, 7) == "http://") {
        url.remove_prefix(7);
    } else if (url.size() > 7 && url.substr(0, 8) == "https://") {
        url.remove_prefix(8);
        u.tls = true;
        u.port = 443;
    }
    size_t slash = url.find('/');
    std::string_view host = url.substr(0, slash);
    if (slash != std::string_view::npos) u.path = url.substr(slash);
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        uint32_t port = 0;
        for (char c : host.substr(colon + 1)) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + static_cast<uint32_t>(c - '0');
            if (port > 65535) return std::nullopt;
        }
        u.port = static_cast<uint16_t>(port);
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    u.host = host;
    return u;
}

}  // namespace

std::string http_build_request(std::string_view method, std::string_view host, std::string_view path,
                               std::string_view content_type, std::string_view body, bool tls) {
    std::string r;
    r.append(method).append(" ").append(path).append(tls ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n");
    r.append("Host: ").append(host).append("\r\n");
    r.append(tls ? "Connection: close\r\nUser-Agent: VeskOS\r\n" : "User-Agent: VeskOS\r\nConnection: close\r\n");
    if (!body.empty()) {
        r.append("Content-Type: ").append(content_type).append("\r\n");
        r.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    }
    r.append("\r\n").append(body);
    return r;
}

namespace {

void say(std::string_view why) {
    if (net_wait_cut()) return;  // the run ends with "interrupted" instead
    console_write("[http] ");
    console_write(why.data(), why.size());
    console_write("\n");
}

std::string deadline_text() {
    uint64_t ms = deadline_us / 1000;
    return "no complete answer within " + (ms % 1000 ? std::to_string(ms) + " ms" : std::to_string(ms / 1000) + " s");
}

// What a road brought back: the answer's length, or why there is none (already said on
// the console when `said`).
struct RoadAnswer {
    size_t length = 0;
    std::string error;
    bool said = false;
    bool orderly = false;  // the server closed in order (matters to an answer without a length)
};

// Reads the answer until it is whole by its own framing, the server closes or resets
// the connection, its header block runs too long, the buffer is full or time runs out.
// Silence is no end: while the answer is incomplete both sides resend what was lost, so
// the road waits for the deadline.
RoadAnswer read_plain_answer(int slot, uint64_t deadline) {
    uint8_t* answer = http_answer_buffer();
    RoadAnswer out;
    size_t& n = out.length;
    while (n < kHttpAnswerMax) {
        uint64_t now = uptime_us();
        if (net_wait_over(deadline)) {
            out.error = deadline_text();
            break;
        }
        size_t k = tcp_recv_wait(slot, answer + n, kHttpAnswerMax - n, deadline - now);
        if (k == 0) {
            const TcpSlot& s = tcp_slot(slot);
            if (s.state != TcpState::Closed) {
                if (!net_wait_over(deadline)) continue;
                out.error = deadline_text();
            } else if (s.gave_up) {
                out.error = "connection lost: nothing acknowledged after " + std::to_string(kTcpMaxRetransmits) + " resends";
            } else if (s.refused) {
                // Only an orderly close ends an answer that has no length of its own.
                out.error = http_reset_text(n);
            }
            out.orderly = s.peer_finished;
            break;
        }
        n += k;
        HttpProgress p = http_answer_progress(answer, n);
        if (p == HttpProgress::Complete || p == HttpProgress::HeaderTooLong) break;
    }
    if (!out.error.empty() && http_answer_progress(answer, n) == HttpProgress::Complete) out.error.clear();
    return out;
}

// A lookup that got no reply at all (a lost datagram) is made once more, as the TLS
// road's second attempt makes it; a server's "no such name" stands.
std::optional<Ipv4> lookup_plain_host(std::string_view host) {
    Resolved r = lookup_host(host);
    if (r.status == Lookup::NoAnswer) {
        say("could not resolve host (retrying)");
        r = lookup_host(host);
    }
    if (r.status != Lookup::Found) return std::nullopt;
    return r.address;
}

// The plain road.
RoadAnswer plain_request(const UrlParts& u, std::string_view method, std::string_view content_type,
                         std::string_view body, uint64_t deadline) {
    if (const char* why = net_unready()) return {0, why};
    auto address = parse_ipv4(u.host);
    if (!address) address = lookup_plain_host(u.host);
    if (!address) return {0, "could not resolve host"};
    TcpConnect c = tcp_connect(*address, u.port, 5000000);
    if (!c.ok) return {0, c.refused ? "connection refused" : "connect failed: no answer"};
    std::string request = http_build_request(method, u.host, u.path, content_type, body, false);
    RoadAnswer out;
    if (request.size() > kTcpSegmentMax) {
        out.error = "request over " + std::to_string(kTcpSegmentMax) + " bytes";
    } else if (!tcp_write(c.slot, reinterpret_cast<const uint8_t*>(request.data()), request.size())) {
        out.error = "write request failed";
    } else {
        out = read_plain_answer(c.slot, deadline);
        if (out.error.empty() && out.length == 0) out.error = kHttpNoAnswer;
    }
    tcp_close(c.slot);
    return out;
}

RoadAnswer tls_request(const UrlParts& u, std::string_view method, std::string_view content_type,
                       std::string_view body, uint64_t deadline) {
    tls_set_deadline(deadline);
    RoadAnswer out;
    for (int attempt = 0; attempt < 2; attempt++) {
        HttpsOutcome o = https_request(u.host, u.port, method, u.path, content_type, body);
        if (o.ok) {
            out.length = o.length;
            out.orderly = o.orderly;
            if (o.length == 0) out.error = kHttpNoAnswer;
            break;
        }
        if (o.error.empty()) break;
        if (o.error == kTlsTimeLimit) o.error = deadline_text();
        // Once request bytes went out a second attempt could repeat the request (a POST
        // twice): only a failure before that is retried, and not one the server chose.
        bool again = attempt == 0 && !o.sent && !o.final;
        say(again ? o.error + " (retrying)" : o.error);
        if (!again) {
            out.error = o.error;
            out.said = true;
            break;
        }
    }
    tls_set_deadline(0);
    return out;
}

// Length of the maximal ill-formed subpart at p (at least 1), or 0 when p starts a
// well-formed character whose length is then in `good`.
size_t bad_prefix(const uint8_t* p, size_t n, size_t& good) {
    uint8_t b = p[0];
    good = 0;
    if (b < 0x80) return good = 1, 0;
    size_t len;
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    for (size_t i = 1; i < len; i++) {
        if (i >= n) return i;
        uint8_t c = p[i];
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return i;
    }
    good = len;
    return 0;
}

}  // namespace

std::string utf8_lossy(const uint8_t* bytes, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        size_t good;
        size_t bad = bad_prefix(bytes + i, n - i, good);
        if (bad) {
            out.append("\xEF\xBF\xBD");
            i += bad;
        } else {
            out.append(reinterpret_cast<const char*>(bytes + i), good);
            i += good;
        }
    }
    return out;
}

std::string http_reset_text(size_t received) {
    return "connection reset by the server after " + std::to_string(received) + " bytes";
}

uint8_t* http_answer_buffer() {
    static std::unique_ptr<uint8_t[]> buffer;
    if (!buffer) buffer.reset(new uint8_t[kHttpAnswerMax]);
    return buffer.get();
}

HttpResult http_parse_answer(const uint8_t* a, size_t n) {
    HttpResult r{0, {}};
    if (n == 0) return r;
    auto digit = [&](size_t i) { return a[i] >= '0' && a[i] <= '9'; };
    if (n >= 12 && memcmp(a, "HTTP/", 5) == 0 && digit(9) && digit(10) && digit(11)) {
        r.status = static_cast<uint16_t>((a[9] - '0') * 100 + (a[10] - '0') * 10 + (a[11] - '0'));
    }
    size_t start = 0;
    for (size_t i = 0; n >= 4 && i + 4 <= n; i++) {
        if (memcmp(a + i, "\r\n\r\n", 4) == 0) {
            start = i + 4;
            break;
        }
    }
    r.body = utf8_lossy(a + start, n - start);
    return r;
}

HttpResult http_request(std::string_view method, std::string_view url, std::string_view content_type,
                        std::string_view body) {
    auto u = split_url(url);
    if (!u) return {0, {}};
    uint64_t deadline = uptime_us() + deadline_us;
    arp_resolve_gateway();  // starts the port and learns the gateway; the outcome is not needed
    RoadAnswer a = u->tls ? tls_request(*u, method, content_type, body, deadline)
                          : plain_request(*u, method, content_type, body, deadline);
    HttpChecked c{};
    if (a.error.empty() && a.length > 0) {
        c = http_check_answer(http_answer_buffer(), a.length, a.length >= kHttpAnswerMax, a.orderly);
    }
    if (!a.error.empty() && !a.said) say(a.error);
    if (!c.error.empty()) say(c.error);
    last_status = c.result.status;
    return std::move(c.result);
}

uint16_t http_last_status() { return last_status; }

void http_set_deadline_us(uint64_t us) { deadline_us = us ? us : kHttpDeadlineUs; }

std::string http_post_async(std::string_view url, std::string_view body, std::string_view content_type) {
    std::string id = "job" + std::to_string(job_counter++);
    HttpResult r = http_request("POST", url, content_type, body);
    std::string answer = r.status == 0 ? "ERROR: no response from " + std::string(url) : std::move(r.body);
    jobs.push_back({id, std::move(answer)});
    return id;
}

std::string http_job_poll(std::string_view job) {
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        if (it->id == job) {
            std::string answer = std::move(it->answer);
            jobs.erase(it);
            return answer;
        }
    }
    return {};
}

std::string url_decode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '+') {
            bytes.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(c);
        }
    }
    return utf8_lossy(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void http_forget() {
    last_status = 0;
    deadline_us = kHttpDeadlineUs;
    job_counter = 1;
    jobs.clear();
}

}  // namespace net
