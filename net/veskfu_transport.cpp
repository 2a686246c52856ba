/*
 * Fetches one path by HTTP GET, from the local repository when the card's "repo" object holds an
 * address and otherwise from the registry over TLS. Both ways build a request, check that the
 * network is ready, read the answer and let repo_answer_body reduce it to the body in the caller's
 * buffer. A local answer is gathered in the one shared g_answer first, so the next local fetch
 * overwrites it; a registry answer is read straight into the caller's buffer.
 */
#include "net/veskfu_transport.h"

#include <cstring>

#include "base/byte_order.h"
#include "crypto/wipe.h"
#include "fs/fs_read.h"
#include "fs/storage_mount.h"
#include "kernel/uptime.h"
#include "net/http.h"
#include "net/http_answer.h"
#include "net/https.h"
#include "net/tls.h"
#include "net/tls_transport.h"
#include "net/veskfu_settings.h"

namespace net {

namespace {

constexpr size_t kRequestArea = 512;
constexpr std::string_view kRepoHost = "veskos-repo";

uint8_t g_answer[kRepoAnswerMax];

bool request_path_ok(std::string_view path) {
    for (char c : path)
        if (static_cast<uint8_t>(c) < 0x21) return false;
    return !path.empty();
}

// A request that is too long becomes empty instead of being cut; callers take the empty string as
// "do not send".
std::string fitted(std::string text) { return text.size() <= kRequestArea ? text : std::string(); }

void quiet(void*, std::string_view) {}

// Why no request can go out now (no port, no address), as the fetches say it.
std::optional<RepoGet> unready_get() {
    const TlsTransport* t = tls_transport();
    // The transport may leave this hook unset, which counts as ready.
    const char* why = t->unready ? t->unready() : nullptr;
    if (!why) return std::nullopt;
    return RepoGet{false, 0, false, why, 0, true};
}

RepoGet get_local(const RepoAddress& a, std::string_view path, uint8_t* buf, size_t cap) {
    std::string request = repo_request(path);
    if (request.empty()) return {false, 0, false};
    if (auto no = unready_get()) return *no;
    const TlsTransport* t = tls_transport();
    uint32_t address = base::get_be32(a.ip);  // the transport's numbers read the first byte highest
    if (!t->connect(address, a.port)) return {false, 0, false};
    if (!t->send(reinterpret_cast<const uint8_t*>(request.data()), request.size())) return {false, 0, false};
    RepoRead r = repo_read_answer();
    // An answer is whole when its own framing says so or when the area is full. The full case goes
    // on to repo_answer_body with that fact noted.
    bool whole = http_answer_settled(g_answer, r.length) || r.length == kRepoAnswerMax;
    // Neither closed nor whole means that time ran out; without this test a partial answer would
    // be handed on as if it had ended.
    if (!r.closed && !whole) {
        return {false, 0, false, "no complete answer within " + std::to_string(kRepoAnswerUs / 1000000) + " s"};
    }
    // The same words as the shell's fetch for the same ends.
    if (r.reset && !whole) return {false, 0, false, http_reset_text(r.length)};
    if (r.length == 0) return {false, 0, false, std::string(kHttpNoAnswer)};
    return repo_answer_body(g_answer, r.length, r.length == kRepoAnswerMax, r.orderly, buf, cap);
}

}  // namespace

std::optional<RepoAddress> parse_repo_addr(std::string_view text) {
    RepoAddress a{};
    uint32_t v = 0, port = 0;
    int k = 0;
    bool in_port = false, digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Past 65535 the value only has to stay out of range, not exact.
            v = v > 1000000 ? v : v * 10 + static_cast<uint32_t>(c - '0');
            digit = true;
            if (in_port) port = v;
        } else if (c == '.') {
            // Keeps k++ within the first three places and refuses a dot in the port.
            if (k > 2 || in_port) return std::nullopt;
            a.ip[k++] = static_cast<uint8_t>(v > 255 ? 255 : v);
            v = 0;
        } else if (c == ':') {
            if (k != 3) return std::nullopt;
            a.ip[3] = static_cast<uint8_t>(v > 255 ? 255 : v);
            in_port = true;
            k = 4;
            v = 0;
        } else if (c == '\n' || c == '\r' || c == ' ') {
            // The address ends at the first blank or line end, and what follows is ignored. A
            // leading blank leaves k at 0 and is refused below.
            break;
        } else {
            return std::nullopt;
        }
    }
    // A colon with no digits after it leaves port at 0 and is refused.
    if (k != 4 || !in_port || !digit || port < 1 || port > 65535) return std::nullopt;
    a.port = static_cast<uint16_t>(port);
    return a;
}

std::optional<RepoAddress> read_repo_addr() {
    alignas(8) uint8_t block[veskfs::kBlockSize];
    veskfs::PathObject o = veskfs::read_path_object(veskfs::card_volume(), "repo", block);
    if (o.status != veskfs::ReadStatus::read) return std::nullopt;
    // The object may be longer than the one block read, so the view is held to the block.
    size_t n = o.length < veskfs::kBlockSize ? o.length : veskfs::kBlockSize;
    return parse_repo_addr(std::string_view(reinterpret_cast<const char*>(block), n));
}

std::string repo_request(std::string_view path) {
    if (!request_path_ok(path)) return {};
    // HTTP/1.0 closes the connection after the answer by default; the registry's HTTP/1.1 request
    // has to ask for that.
    return fitted("GET " + std::string(path) + " HTTP/1.0\r\nHost: " + std::string(kRepoHost) +
                  "\r\nUser-Agent: veskfu/1 (VeskOS)\r\n\r\n");
}

std::string registry_request(std::string_view path, std::string_view host) {
    if (!request_path_ok(path)) return {};
    return fitted("GET " + std::string(path) + " HTTP/1.1\r\nHost: " + std::string(host) +
                  "\r\nConnection: close\r\nUser-Agent: VeskOS\r\n\r\n");
}

RepoGet repo_answer_body(uint8_t* answer, size_t n, bool full, bool orderly, uint8_t* buf, size_t cap) {
    HttpBody b = http_take_body(answer, n, full, orderly);
    if (!b.error.empty()) return {false, 0, full, std::move(b.error)};
    // Only 200 yields a body. A redirect or error page becomes a failure that carries the status,
    // so its text is not taken for a package.
    if (b.status != 200) {
        return {false, 0, false, "the server answered " + (b.status ? std::to_string(b.status) : "without a status"), b.status};
    }
    size_t k = b.length < cap ? b.length : cap;
    // The body now starts at the front of answer. http_get_registry passes the same memory as
    // answer and buf, hence memmove and not memcpy.
    memmove(buf, answer, k);
    return {true, k, b.length > cap};
}

RepoRead repo_read_answer() {
    const TlsTransport* t = tls_transport();
    // One deadline covers the whole answer: each recv gets only the time that is left, so a server
    // sending slowly cannot extend it.
    uint64_t deadline = kernel::uptime_us() + kRepoAnswerUs;
    RepoRead out{0, false, false, false};
    while (out.length < kRepoAnswerMax) {
        uint64_t now = kernel::uptime_us();
        if (now >= deadline) break;
        // The transport answers 0 before its wait is over only once the server closed.
        size_t n = t->recv(g_answer + out.length, kRepoAnswerMax - out.length, deadline - now);
        if (n == 0) {
            out.closed = kernel::uptime_us() < deadline;
            // A transport without closed_in_order has its close taken as orderly; one without
            // reset never reports a reset.
            out.orderly = out.closed && (!t->closed_in_order || t->closed_in_order());
            out.reset = out.closed && t->reset && t->reset();
            break;
        }
        out.length += n;
        // Stops without waiting for the close. closed then stays false, which is why get_local
        // also tests for a whole answer.
        if (http_answer_settled(g_answer, out.length)) break;
    }
    return out;
}

const uint8_t* repo_answer() { return g_answer; }

RepoGet http_get_repo(std::string_view path, uint8_t* buf, size_t cap) {
    std::optional<RepoAddress> local = read_repo_addr();
    // With no readable "repo" object, or one that does not parse as an address, the registry is
    // used. Once there is an address, a failed local fetch is returned as it is and the registry
    // is not tried.
    if (local) return get_local(*local, path, buf, cap);
    return http_get_registry(path, buf, cap);
}

RepoGet http_get_registry(std::string_view path, uint8_t* buf, size_t cap) {
    std::string_view host = registry_host();
    std::string request = registry_request(path, host);
    if (request.empty() || cap == 0) return {false, 0, false};
    if (auto no = unready_get()) return *no;
    TlsHandshakeResult hs = tls13_request(host, kRegistryPort, nullptr, quiet);
    // Only a registry that was never connected to is left unnamed: past that, what it did is said.
    if (!hs.error.empty()) return {false, 0, false, hs.connected ? hs.error : std::string()};
    // The deadline is kept by the TLS layer, not by this call, so it is set just before the
    // exchange and taken off right after, ahead of any return.
    tls_set_deadline(kernel::uptime_us() + kHttpDeadlineUs);
    HttpsOutcome got = https_exchange(hs.session, request, buf, cap);
    tls_set_deadline(0);
    // Must follow the exchange, which still needs the session.
    crypto::wipe(&hs.session, sizeof hs.session);
    // A record that failed to open or was cut is a damaged answer, not a shorter one.
    if (!got.ok) return {false, 0, false, std::move(got.error)};
    if (got.length == 0) return {false, 0, false, std::string(kHttpNoAnswer)};
    // Headers and body share buf, so cap limits both together; an answer that fills it exactly is
    // treated as possibly cut.
    return repo_answer_body(buf, got.length, got.length == cap, got.orderly, buf, cap);
}

}  // namespace net
