#include "net/tls_record.h"

#include <cstring>

#include "crypto/chacha20_poly1305.h"
#include "crypto/wipe.h"
#include "kernel/uptime.h"
#include "net/tls_keys.h"
#include "net/tls_transport.h"

namespace net {

namespace {

TlsBuffers g_buffers;

constexpr int kReadSteps = 8000;
constexpr const char* kTruncated = "truncated record";

void record_nonce(TlsTrafficKeys& keys, uint8_t nonce[12]) {
    memcpy(nonce, keys.iv, 12);
    for (int i = 0; i < 8; i++) nonce[4 + i] ^= uint8_t(keys.seq >> (56 - 8 * i));
    keys.seq++;
}

std::string decimal(unsigned v) { return std::to_string(v); }

// An alert that ended the answer, by number and name.
std::string alert_text(uint8_t description) {
    return "server alert " + decimal(description) + " (" + tls_alert_name(description) + ")";
}

// Handshake messages after the handshake: a KeyUpdate steps the server's keys, the rest
// (session tickets) are not used.
void post_handshake_messages(TlsSession& s, const uint8_t* p, size_t len) {
    size_t off = 0;
    while (off + 4 <= len) {
        size_t mlen = size_t(p[off + 1]) << 16 | size_t(p[off + 2]) << 8 | p[off + 3];
        if (mlen > len - off - 4) return;
        if (p[off] == 24 && mlen == 1) {
            tls_next_secret(s.server_secret);
            s.server_keys = tls_traffic_keys(s.server_secret);
        }
        off += 4 + mlen;
    }
}

}  // namespace

TlsBuffers& tls_buffers() { return g_buffers; }

std::string tls_alert_name(uint8_t d) {
    switch (d) {
        case 0: return "close_notify";
        case 10: return "unexpected_message";
        case 20: return "bad_record_mac";
        case 22: return "record_overflow";
        case 40: return "handshake_failure";
        case 42: return "bad_certificate";
        case 43: return "unsupported_certificate";
        case 44: return "certificate_revoked";
        case 45: return "certificate_expired";
        case 46: return "certificate_unknown";
        case 47: return "illegal_parameter";
        case 48: return "unknown_ca";
        case 49: return "access_denied";
        case 50: return "decode_error";
        case 51: return "decrypt_error";
        case 70: return "protocol_version";
        case 71: return "insufficient_security";
        case 80: return "internal_error";
        case 86: return "inappropriate_fallback";
        case 90: return "user_canceled";
        case 109: return "missing_extension";
        case 110: return "unsupported_extension";
        case 112: return "unrecognized_name";
        case 113: return "bad_certificate_status_response";
        case 115: return "unknown_psk_identity";
        case 116: return "certificate_required";
        case 120: return "no_application_protocol";
        default: return "alert " + decimal(d);
    }
}

size_t tls_record_seal(TlsTrafficKeys& keys, uint8_t inner_type, const uint8_t* plain, size_t len) {
    if (len > kTlsMaxSealPlain) len = kTlsMaxSealPlain;
    uint8_t* rec = g_buffers.tx;
    size_t body = len + 17;
    rec[0] = 0x17;
    rec[1] = 0x03;
    rec[2] = 0x03;
    rec[3] = uint8_t(body >> 8);
    rec[4] = uint8_t(body);
    if (len) memmove(rec + 5, plain, len);
    rec[5 + len] = inner_type;
    uint8_t nonce[12];
    record_nonce(keys, nonce);
    crypto::aead_seal(keys.key, nonce, rec, 5, rec + 5, len + 1, rec + 5 + len + 1);
    return len + 22;
}

TlsOpened tls_record_open(TlsTrafficKeys& keys, const uint8_t header[5], uint8_t* body, size_t len) {
    if (len < 16) return {false, 0, 0};
    uint8_t nonce[12];
    record_nonce(keys, nonce);
    size_t clen = len - 16;
    if (!crypto::aead_open(keys.key, nonce, header, 5, body, clen, body + clen)) return {false, 0, 0};
    size_t end = clen;
    while (end > 0 && body[end - 1] == 0) end--;
    if (end == 0) return {false, 0, 0};
    return {true, body[end - 1], end - 1};
}

TlsReadResult tls_read_app_data(TlsSession& s, uint8_t* dest, size_t cap, TlsAnswerWhole whole, uint64_t wait_us) {
    TlsBuffers& b = g_buffers;
    const TlsTransport* t = tls_transport();
    size_t written = 0;
    for (int step = 0; step < kReadSteps; step++) {
        size_t avail = s.fill - s.read_pos;
        const uint8_t* at = b.rx + s.read_pos;
        // Bytes that cannot start a record are named as such at once, not waited on as
        // the start of a long one.
        bool bad_type = avail >= 1 && (at[0] < 20 || at[0] > 23);
        if (bad_type || (avail >= 2 && at[1] != 3)) return {written, "not a TLS record"};
        size_t body = avail >= 5 ? (size_t(at[3]) << 8 | at[4]) : 0;
        if (avail >= 5 && at[0] != 20 && body > kTlsMaxRecordBody) return {written, "enc record too big"};
        if (avail < 5 || avail < 5 + body) {
            if (s.read_pos != 0) {
                memmove(b.rx, b.rx + s.read_pos, avail);
                s.fill = avail;
                s.read_pos = 0;
            }
            if (s.fill == kTlsRxSize) return {written, "record too large"};
            if (tls_deadline_passed()) return {written, kTlsTimeLimit};
            uint64_t wait = tls_wait_left(wait_us);
            uint64_t asked_at = kernel::uptime_us();
            size_t n = t->recv(b.rx + s.fill, kTlsRxSize - s.fill, wait);
            if (n == 0) {
                if (tls_deadline_passed()) return {written, kTlsTimeLimit};
                // The transport answers 0 before its wait is over only once the peer closed.
                bool closed = kernel::uptime_us() - asked_at < wait;
                if (whole && !closed) continue;
                // Quiet (or a close) between records is the end of the answer; inside one it is a cut.
                if (avail == 0) return {written, "", TlsEnd::closed};
                return {written, kTruncated};
            }
            s.fill += n;
            continue;
        }
        uint8_t* header = b.rx + s.read_pos;
        s.read_pos += 5 + body;
        if (header[0] == 20) continue;
        // An alert in the clear: a server that gave up on us before protecting it. Named,
        // but never an orderly end, as anyone on the path could have sent it.
        if (header[0] == 21 && body == 2) return {written, alert_text(header[6])};
        // Opened where it arrived: the record's bytes are behind read_pos now, so the
        // next move of the buffer drops them, and the plaintext is copied only once.
        uint8_t* plain = header + 5;
        TlsOpened o = tls_record_open(s.server_keys, header, plain, body);
        if (!o.ok) {
            crypto::wipe(plain, body);
            return {written, "decrypt failed (bad record)"};
        }
        if (o.inner_type == 23) {
            size_t k = o.len < cap - written ? o.len : cap - written;
            memcpy(dest + written, plain, k);
            written += k;
            if (written == cap) return {written, ""};
            if (whole && whole(dest, written)) return {written, "", TlsEnd::whole};
        } else if (o.inner_type == 21) {
            if (o.len >= 2 && plain[1] == 0) return {written, "", TlsEnd::close_notify};
            return {written, alert_text(o.len >= 2 ? plain[1] : 0)};
        } else if (o.inner_type == 22) {
            post_handshake_messages(s, plain, o.len);
        }
    }
    return {written, "answer did not end"};
}

std::string tls_server_last_word(TlsSession& s) {
    uint8_t data;  // the first byte of an answer is enough to know there was one
    TlsReadResult r = tls_read_app_data(s, &data, 1, nullptr, 0);
    // Without waiting, a record still arriving reads as cut: that says nothing.
    if (r.error == kTruncated || r.error == kTlsTimeLimit) return "";
    return r.error;
}

}  // namespace net
