#include "net/http_answer.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace net {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// Position just after the blank line that ends the header block, or kNone.
size_t header_end(const uint8_t* a, size_t n) {
    for (size_t i = 0; i + 4 <= n; i++) {
        if (memcmp(a + i, "\r\n\r\n", 4) == 0) return i + 4;
    }
    return kNone;
}

bool is_http(const uint8_t* a, size_t n) { return n >= 5 && memcmp(a, "HTTP/", 5) == 0; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// What the header block says about the body's framing.
struct Framing {
    bool chunked = false;
    bool has_length = false;
    bool bad_length = false;
    uint64_t length = 0;
    bool no_body = false;  // 1xx, 204, 304
};

Framing read_framing(const uint8_t* a, size_t end) {
    Framing f;
    std::string_view block(reinterpret_cast<const char*>(a), end);
    uint16_t status = 0;
    if (end >= 12 && block[9] >= '0' && block[9] <= '9' && block[10] >= '0' && block[10] <= '9' &&
        block[11] >= '0' && block[11] <= '9') {
        status = static_cast<uint16_t>((block[9] - '0') * 100 + (block[10] - '0') * 10 + (block[11] - '0'));
    }
    f.no_body = (status >= 100 && status < 200) || status == 204 || status == 304;
    size_t pos = block.find('\n');
    while (pos != std::string_view::npos && pos + 1 < end) {
        size_t next = block.find('\n', pos + 1);
        std::string_view line = block.substr(pos + 1, next == std::string_view::npos ? end : next - pos - 1);
        pos = next;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon), value = trim(line.substr(colon + 1));
        if (base::equals_ascii_lower(name, "content-length")) {
            uint64_t v = 0;
            bool ok = !value.empty();
            for (char c : value) {
                if (c < '0' || c > '9' || v > (uint64_t{1} << 40)) ok = false;
                else v = v * 10 + static_cast<uint64_t>(c - '0');
            }
            // Two differing lengths cannot both be true.
            if (!ok || (f.has_length && f.length != v)) f.bad_length = true;
            f.has_length = true;
            f.length = v;
        } else if (base::equals_ascii_lower(name, "transfer-encoding")) {
            // Only the last coding frames the body (RFC 9112 section 6.1).
            size_t comma = value.rfind(',');
            std::string_view last = trim(comma == std::string_view::npos ? value : value.substr(comma + 1));
            f.chunked = base::equals_ascii_lower(last, "chunked");
        }
    }
    return f;
}

enum class Chunks : uint8_t { Done, NeedMore, Malformed };

// One line from p: its length without the line end, and where the next line starts;
// false when the line end has not arrived.
bool take_line(const uint8_t* p, size_t n, size_t& len, size_t& next) {
    for (size_t i = 0; i < n; i++) {
        if (p[i] == '\n') {
            len = i > 0 && p[i - 1] == '\r' ? i - 1 : i;
            next = i + 1;
            return true;
        }
    }
    return false;
}

int hex_value(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the chunked transfer coding: hex sizes, extensions after ";" ignored, the
// trailer section skipped. The data goes to out (which may lie in the same buffer before
// p: it never overtakes the input), or nowhere when out is null; `written` counts it.
Chunks decode_chunks(const uint8_t* p, size_t n, uint8_t* out, size_t& written) {
    written = 0;
    size_t pos = 0;
    for (;;) {
        size_t len, next;
        if (!take_line(p + pos, n - pos, len, next)) return n - pos > 1024 ? Chunks::Malformed : Chunks::NeedMore;
        const uint8_t* line = p + pos;
        uint64_t size = 0;
        size_t i = 0;
        for (; i < len && hex_value(line[i]) >= 0; i++) {
            if (size >> 40) return Chunks::Malformed;
            size = size * 16 + static_cast<uint64_t>(hex_value(line[i]));
        }
        if (i == 0) return Chunks::Malformed;
        while (i < len && (line[i] == ' ' || line[i] == '\t')) i++;
        if (i < len && line[i] != ';') return Chunks::Malformed;
        pos += next;
        if (size == 0) break;
        if (n - pos < size) return Chunks::NeedMore;
        if (out) memmove(out + written, p + pos, size);
        written += size;
        pos += size;
        size_t left = n - pos;
        if (left == 0) return Chunks::NeedMore;
        if (p[pos] == '\n') {
            pos += 1;
        } else if (p[pos] == '\r') {
            if (left < 2) return Chunks::NeedMore;
            if (p[pos + 1] != '\n') return Chunks::Malformed;
            pos += 2;
        } else {
            return Chunks::Malformed;
        }
    }
    // Trailer fields up to an empty line.
    for (;;) {
        size_t len, next;
        if (!take_line(p + pos, n - pos, len, next)) return Chunks::NeedMore;
        pos += next;
        if (len == 0) return Chunks::Done;
    }
}

std::string cut_text(size_t n) { return "answer cut at " + std::to_string(n) + " bytes"; }

}  // namespace

HttpProgress http_answer_progress(const uint8_t* a, size_t n) {
    if (!is_http(a, n)) return HttpProgress::Partial;
    size_t end = header_end(a, n);
    if (end == kNone) return n > kHttpHeaderMax ? HttpProgress::HeaderTooLong : HttpProgress::Partial;
    if (end > kHttpHeaderMax) return HttpProgress::HeaderTooLong;
    Framing f = read_framing(a, end);
    if (f.no_body) return HttpProgress::Complete;
    if (f.chunked) {
        size_t ignored;
        Chunks c = decode_chunks(a + end, n - end, nullptr, ignored);
        return c == Chunks::NeedMore ? HttpProgress::Partial : HttpProgress::Complete;
    }
    if (f.has_length && !f.bad_length && n - end >= f.length) return HttpProgress::Complete;
    return HttpProgress::Partial;
}

bool http_answer_settled(const uint8_t* a, size_t n) { return http_answer_progress(a, n) != HttpProgress::Partial; }

HttpBody http_take_body(uint8_t* a, size_t n, bool cut, bool orderly) {
    auto fail = [](std::string why) { return HttpBody{0, 0, std::move(why)}; };
    if (!is_http(a, n)) {
        if (cut) return fail(cut_text(n));
        return {0, n, {}};
    }
    size_t end = header_end(a, n);
    if ((end == kNone && n > kHttpHeaderMax) || (end != kNone && end > kHttpHeaderMax)) {
        return fail("header block over " + std::to_string(kHttpHeaderMax) + " bytes");
    }
    if (end == kNone) return fail("answer ended early: header block cut after " + std::to_string(n) + " bytes");
    uint16_t status = http_parse_answer(a, end).status;
    Framing f = read_framing(a, end);
    if (f.no_body) return {status, 0, {}};
    size_t have = n - end;
    if (f.chunked) {
        size_t length;
        Chunks c = decode_chunks(a + end, have, a, length);
        if (c == Chunks::Malformed) return fail("malformed chunked body");
        if (c == Chunks::NeedMore) {
            return fail(cut ? cut_text(n) : "answer ended early: chunked body unfinished after " + std::to_string(have) + " bytes");
        }
        return {status, length, {}};
    }
    if (f.bad_length) return fail("malformed Content-Length");
    if (f.has_length) {
        if (have < f.length) {
            return fail(cut ? cut_text(n)
                            : "answer ended early: " + std::to_string(have) + " of " + std::to_string(f.length) + " bytes");
        }
        memmove(a, a + end, static_cast<size_t>(f.length));
        return {status, static_cast<size_t>(f.length), {}};
    }
    if (cut) return fail(cut_text(n));
    // Without a length the body ends only where the server closed in order; a reset or a
    // close without close_notify may have cut it anywhere.
    if (!orderly) return fail("answer ended early: no orderly close after " + std::to_string(have) + " bytes");
    memmove(a, a + end, have);
    return {status, have, {}};
}

HttpChecked http_check_answer(const uint8_t* a, size_t n, bool cut, bool orderly) {
    std::vector<uint8_t> copy(a, a + n);
    HttpBody b = http_take_body(copy.data(), n, cut, orderly);
    if (!b.error.empty()) return {{0, {}}, std::move(b.error)};
    // An answer that is not HTTP is taken as it is.
    return {{b.status, utf8_lossy(copy.data(), b.length)}, {}};
}

}  // namespace net
