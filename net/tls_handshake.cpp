#include <cstring>
#include <vector>

#include "crypto/cert_check.h"
#include "crypto/ed25519.h"
#include "crypto/hmac.h"
#include "crypto/random.h"
#include "crypto/sha2.h"
#include "crypto/signature.h"
#include "crypto/wipe.h"
#include "crypto/x25519.h"
#include "net/tls.h"
#include "net/tls_keys.h"
#include "net/tls_transport.h"

namespace net {

namespace {

constexpr uint64_t kFirstReadUs = 8000000;
constexpr uint64_t kReadUs = 6000000;
constexpr int kMaxTurns = 4000;
constexpr size_t kReassemblySize = 16384;
constexpr size_t kMaxHostName = 1232;

// ecdsa_secp256r1_sha256, rsa_pss_rsae_sha256, ed25519, rsa_pkcs1_sha256,
// rsa_pss_rsae_sha384, rsa_pkcs1_sha384
const uint8_t kSignatureSchemes[12] = {0x04, 0x03, 0x08, 0x04, 0x08, 0x07, 0x04, 0x01, 0x08, 0x05, 0x05, 0x01};
const char kServerVerifyContext[] = "TLS 1.3, server CertificateVerify";

uint8_t g_reassembly[kReassemblySize];

#ifdef VESK_HOST
TlsSecretObserver g_observer = nullptr;
#endif

size_t be16(const uint8_t* p) { return size_t(p[0]) << 8 | p[1]; }
size_t be24(const uint8_t* p) { return size_t(p[0]) << 16 | size_t(p[1]) << 8 | p[2]; }

struct Handshake {
    std::string_view host;
    void* log_ctx;
    TlsLog log;
    const TlsTransport* transport;
    uint8_t priv[32], pub[32];
    uint8_t client_random[32];
    crypto::Sha256 transcript;
    uint8_t hs_secret[32], c_hs[32], s_hs[32];
    TlsTrafficKeys c_keys, s_keys;
    bool keys_set = false;
    size_t reasm_len = 0;
    bool have_cert = false, have_verify = false, finished = false;
    crypto::CertKey key;
    // A CertificateRequest asks for our Certificate before the Finished: an empty one
    // (we hold no client certificate), echoing its request context.
    bool cert_requested = false;
    uint8_t request_context[255];
    size_t request_context_len = 0;
    std::string refusal;  // the alert the server sent, when it sent one
    bool cert_refused = false;  // its certificate failed our checks: the same on every try
    uint8_t final_hash[32];  // transcript through the server Finished

    ~Handshake() {
        crypto::wipe(priv, sizeof priv);
        crypto::wipe(hs_secret, sizeof hs_secret);
        crypto::wipe(c_hs, sizeof c_hs);
        crypto::wipe(s_hs, sizeof s_hs);
        crypto::wipe(&c_keys, sizeof c_keys);
        crypto::wipe(&s_keys, sizeof s_keys);
        crypto::wipe(g_reassembly, sizeof g_reassembly);
    }

    void emit(std::string_view text) const {
        if (log) log(log_ctx, text);
    }

    void observe([[maybe_unused]] std::string_view name, [[maybe_unused]] const uint8_t secret[32]) const {
#ifdef VESK_HOST
        if (g_observer) g_observer(name, client_random, secret);
#endif
    }

    void transcript_add(const uint8_t* p, size_t n) { crypto::sha256_update(transcript, p, n); }
    void transcript_hash(uint8_t out[32]) const { crypto::sha256_peek(transcript, out); }
};

void put16(uint8_t* p, size_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

// Four 8-byte groups of two words; a failed draw leaves its group and the later ones zero.
void draw_field(uint8_t out[32]) {
    memset(out, 0, 32);
    for (int g = 0; g < 4; g++) {
        uint32_t a, b;
        if (!crypto::random32(a) || !crypto::random32(b)) return;
        for (int i = 0; i < 4; i++) {
            out[g * 8 + i] = uint8_t(a >> (8 * i));
            out[g * 8 + 4 + i] = uint8_t(b >> (8 * i));
        }
    }
}

size_t build_client_hello(uint8_t* r, const Handshake& hs, const uint8_t session_id[32]) {
    size_t h = hs.host.size();
    r[0] = 0x16;
    r[1] = 0x03;
    r[2] = 0x01;
    put16(r + 3, h + 163);
    r[5] = 0x01;
    r[6] = 0;
    put16(r + 7, h + 159);
    r[9] = 0x03;
    r[10] = 0x03;
    memcpy(r + 11, hs.client_random, 32);
    r[43] = 0x20;
    memcpy(r + 44, session_id, 32);
    put16(r + 76, 2);
    r[78] = 0x13;
    r[79] = 0x03;
    r[80] = 0x01;
    r[81] = 0x00;
    put16(r + 82, h + 84);
    uint8_t* e = r + 84;
    put16(e, 0x0000);  // server_name
    put16(e + 2, h + 5);
    put16(e + 4, h + 3);
    e[6] = 0;
    put16(e + 7, h);
    memcpy(e + 9, hs.host.data(), h);
    e += 9 + h;
    const uint8_t versions[7] = {0x00, 0x2b, 0x00, 0x03, 0x02, 0x03, 0x04};
    memcpy(e, versions, 7);
    e += 7;
    const uint8_t groups[8] = {0x00, 0x0a, 0x00, 0x04, 0x00, 0x02, 0x00, 0x1d};
    memcpy(e, groups, 8);
    e += 8;
    const uint8_t sigs[6] = {0x00, 0x0d, 0x00, 0x0e, 0x00, 0x0c};
    memcpy(e, sigs, 6);
    memcpy(e + 6, kSignatureSchemes, 12);
    e += 18;
    const uint8_t share[10] = {0x00, 0x33, 0x00, 0x26, 0x00, 0x24, 0x00, 0x1d, 0x00, 0x20};
    memcpy(e, share, 10);
    memcpy(e + 10, hs.pub, 32);
    return h + 168;
}

// Reads more into the receive buffer, moving the unread bytes to its start when it is full.
bool read_more(const Handshake& hs, TlsBuffers& b, size_t& fill, size_t& pos) {
    if (fill == kTlsRxSize) {
        memmove(b.rx, b.rx + pos, fill - pos);
        fill -= pos;
        pos = 0;
    }
    size_t n = hs.transport->recv(b.rx + fill, kTlsRxSize - fill, tls_wait_left(kReadUs));
    fill += n;
    return n > 0;
}

std::string server_hello(Handshake& hs, const uint8_t* body, size_t len) {
    hs.transcript_add(body, len);
    const std::string no_share = "no server key_share";
    if (len < 39) return no_share;
    size_t sid = body[38];
    if (44 + sid > len) return no_share;
    size_t ext_end = 44 + sid + be16(body + 42 + sid);
    if (ext_end > len) ext_end = len;
    const uint8_t* server_key = nullptr;
    for (size_t off = 44 + sid; off + 4 <= ext_end;) {
        size_t type = be16(body + off), elen = be16(body + off + 2);
        if (elen > ext_end - off - 4) break;
        if (type == 51 && elen >= 36 && be16(body + off + 6) == 32) {
            server_key = body + off + 8;
            break;
        }
        off += 4 + elen;
    }
    if (!server_key) return no_share;
    hs.emit("tls: ServerHello parsed\n");

    uint8_t shared[32], zeros[32] = {}, empty_hash[32], early[32], derived[32], th[32];
    if (!crypto::x25519(hs.priv, server_key, shared)) return no_share;
    crypto::sha256(nullptr, 0, empty_hash);
    crypto::hkdf_extract(zeros, 32, zeros, 32, early);
    tls_derive_secret(early, "derived", empty_hash, derived);
    crypto::hkdf_extract(derived, 32, shared, 32, hs.hs_secret);
    hs.transcript_hash(th);
    tls_derive_secret(hs.hs_secret, "c hs traffic", th, hs.c_hs);
    tls_derive_secret(hs.hs_secret, "s hs traffic", th, hs.s_hs);
    hs.s_keys = tls_traffic_keys(hs.s_hs);
    hs.c_keys = tls_traffic_keys(hs.c_hs);
    hs.keys_set = true;
    hs.observe("CLIENT_HANDSHAKE_TRAFFIC_SECRET", hs.c_hs);
    hs.observe("SERVER_HANDSHAKE_TRAFFIC_SECRET", hs.s_hs);
    crypto::wipe(shared, sizeof shared);
    crypto::wipe(early, sizeof early);
    crypto::wipe(derived, sizeof derived);
    return "";
}

std::string certificate(Handshake& hs, const uint8_t* body, size_t len) {
    const std::string rejected = "server certificate rejected: ";
    std::vector<crypto::Der> chain;
    if (len < 4 || 1 + size_t(body[0]) + 3 > len) return rejected + "malformed";
    size_t q = 1 + body[0];
    size_t end = q + 3 + be24(body + q);
    if (end != len) return rejected + "malformed";
    for (q += 3; q < end;) {
        if (end - q < 3) return rejected + "malformed";
        size_t clen = be24(body + q);
        q += 3;
        if (clen == 0 || clen > end - q) return rejected + "malformed";
        chain.push_back(crypto::Der{body + q, clen});
        q += clen;
        if (end - q < 2) return rejected + "malformed";
        size_t elen = be16(body + q);
        q += 2;
        if (elen > end - q) return rejected + "malformed";
        q += elen;
    }
    crypto::CertVerdict v = crypto::cert_chain_check(chain, hs.host, hs.key);
    if (v != crypto::CertVerdict::ok) {
        hs.cert_refused = true;
        return rejected + std::string(crypto::cert_verdict_text(v));
    }
    hs.have_cert = true;
    return "";
}

std::string certificate_verify(Handshake& hs, const uint8_t* body, size_t len) {
    const std::string invalid = "server signature invalid";
    if (!hs.have_cert || len < 4) return invalid;
    size_t scheme = be16(body), slen = be16(body + 2);
    if (4 + slen != len) return invalid;
    const uint8_t* sig = body + 4;
    uint8_t content[64 + sizeof kServerVerifyContext + 32];
    memset(content, 0x20, 64);
    memcpy(content + 64, kServerVerifyContext, sizeof kServerVerifyContext);  // with its zero byte
    hs.transcript_hash(content + 64 + sizeof kServerVerifyContext);
    const crypto::PublicKey& key = hs.key.key;
    bool ok = false;
    switch (scheme) {
        case 0x0403: ok = crypto::p256_verify(key, content, sizeof content, sig, slen); break;
        case 0x0804: ok = crypto::rsa_pss_verify(key, crypto::Hash::sha256, content, sizeof content, sig, slen); break;
        case 0x0805: ok = crypto::rsa_pss_verify(key, crypto::Hash::sha384, content, sizeof content, sig, slen); break;
        case 0x0807:
            ok = key.type == crypto::KeyType::ed25519 && slen == 64 &&
                 crypto::ed25519_verify(key.n, content, sizeof content, sig);
            break;
        default: ok = false;  // not offered, or only for certificates
    }
    if (!ok) return invalid;
    hs.have_verify = true;
    return "";
}

std::string server_finished(Handshake& hs, const uint8_t* body, size_t len) {
    if (!hs.have_cert || !hs.have_verify) return "server signature invalid";
    uint8_t fk[32], th[32], expect[32];
    hs.transcript_hash(th);
    tls_finished_key(hs.s_hs, fk);
    crypto::hmac_sha256(fk, 32, th, 32, expect);
    crypto::wipe(fk, sizeof fk);
    if (len != 32 || !crypto::equal_ct(expect, body, 32)) return "server Finished does not match";
    return "";
}

// Walks the complete messages in the reassembly buffer, keeping an incomplete tail.
std::string handshake_messages(Handshake& hs) {
    size_t off = 0;
    std::string err;
    while (!hs.finished && hs.reasm_len - off >= 4) {
        const uint8_t* msg = g_reassembly + off;
        size_t mlen = be24(msg + 1);
        if (mlen > hs.reasm_len - off - 4) break;
        switch (msg[0]) {
            case 11: err = certificate(hs, msg + 4, mlen); break;
            case 15: err = certificate_verify(hs, msg + 4, mlen); break;
            case 20: err = server_finished(hs, msg + 4, mlen); break;
            case 13:
                if (mlen >= 1 && size_t{msg[4]} + 1 <= mlen) {
                    hs.cert_requested = true;
                    hs.request_context_len = msg[4];
                    memcpy(hs.request_context, msg + 5, msg[4]);
                }
                break;
            default: break;
        }
        if (!err.empty()) return err;
        hs.transcript_add(msg, 4 + mlen);
        if (msg[0] == 20) {
            hs.transcript_hash(hs.final_hash);
            hs.finished = true;
        }
        off += 4 + mlen;
    }
    memmove(g_reassembly, g_reassembly + off, hs.reasm_len - off);
    hs.reasm_len -= off;
    return "";
}

std::string protected_record(Handshake& hs, TlsBuffers& b, const uint8_t* rec, size_t len) {
    if (!hs.keys_set) return "encrypted record before keys";
    if (len > kTlsMaxRecordBody) return "enc record too big";
    memcpy(b.stage, rec + 5, len);
    TlsOpened o = tls_record_open(hs.s_keys, rec, b.stage, len);
    if (!o.ok) return "decrypt failed (bad keys?)";
    if (o.inner_type == 21 && o.len >= 2) {
        hs.refusal = tls_alert_name(b.stage[1]);
        return "server refused the handshake: " + hs.refusal;
    }
    if (o.inner_type != 22) return "";
    if (hs.reasm_len + o.len > kReassemblySize) return "handshake too large";
    memcpy(g_reassembly + hs.reasm_len, b.stage, o.len);
    hs.reasm_len += o.len;
    crypto::wipe(b.stage, len);
    return handshake_messages(hs);
}

std::string client_finish(Handshake& hs, TlsSession& session) {
    uint8_t zeros[32] = {}, empty_hash[32], derived[32], master[32], c_ap[32], s_ap[32];
    crypto::sha256(nullptr, 0, empty_hash);
    tls_derive_secret(hs.hs_secret, "derived", empty_hash, derived);
    crypto::hkdf_extract(derived, 32, zeros, 32, master);
    tls_derive_secret(master, "c ap traffic", hs.final_hash, c_ap);
    tls_derive_secret(master, "s ap traffic", hs.final_hash, s_ap);
    hs.observe("CLIENT_TRAFFIC_SECRET_0", c_ap);
    hs.observe("SERVER_TRAFFIC_SECRET_0", s_ap);
    session.client_keys = tls_traffic_keys(c_ap);
    session.server_keys = tls_traffic_keys(s_ap);
    memcpy(session.server_secret, s_ap, 32);
    crypto::wipe(master, sizeof master);
    crypto::wipe(c_ap, sizeof c_ap);
    crypto::wipe(s_ap, sizeof s_ap);
    if (!hs.keys_set) return "no client hs keys";

    uint8_t fk[32], msg[36] = {0x14, 0x00, 0x00, 0x20};
    tls_finished_key(hs.c_hs, fk);
    crypto::hmac_sha256(fk, 32, hs.final_hash, 32, msg + 4);
    crypto::wipe(fk, sizeof fk);
    const uint8_t ccs[6] = {0x14, 0x03, 0x03, 0x00, 0x01, 0x01};
    hs.transport->send(ccs, sizeof ccs);
    if (hs.cert_requested) {
        // Certificate: context, then an empty list; the client Finished covers it.
        uint8_t cert[4 + 1 + 255 + 3] = {11, 0, 0, 0};
        size_t body = 1 + hs.request_context_len + 3;
        cert[3] = uint8_t(body);
        cert[4] = uint8_t(hs.request_context_len);
        memcpy(cert + 5, hs.request_context, hs.request_context_len);
        memset(cert + 5 + hs.request_context_len, 0, 3);
        hs.transcript_add(cert, 4 + body);
        uint8_t th[32];
        hs.transcript_hash(th);
        tls_finished_key(hs.c_hs, fk);
        crypto::hmac_sha256(fk, 32, th, 32, msg + 4);
        crypto::wipe(fk, sizeof fk);
        size_t c = tls_record_seal(hs.c_keys, 22, cert, 4 + body);
        if (!hs.transport->send(tls_buffers().tx, c)) return "write Certificate failed";
    }
    size_t n = tls_record_seal(hs.c_keys, 22, msg, sizeof msg);
    if (!hs.transport->send(tls_buffers().tx, n)) return "write Finished failed";
    hs.emit("tls: client Finished sent\n");
    return "";
}

}  // namespace

size_t write_decimal(uint64_t v, char* out) {
    char tmp[20];
    size_t n = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (size_t i = 0; i < n; i++) out[i] = tmp[n - 1 - i];
    return n;
}

void tls_diag_line(void* log_ctx, TlsLog log, std::string_view tag, uint64_t a, uint64_t b, uint64_t c,
                   uint64_t d) {
    std::string line = "tls: ";
    line += tag;
    const char* names[4] = {" rtype=", " rlen=", " rxlen=", " pos="};
    uint64_t values[4] = {a, b, c, d};
    for (int i = 0; i < 4; i++) {
        char digits[20];
        line += names[i];
        line.append(digits, write_decimal(values[i], digits));
    }
    line += '\n';
    if (line.size() > 96) line.resize(96);
    if (log) log(log_ctx, line);
}

bool tls_is_diag_line(std::string_view line) {
    return line.substr(0, 5) == "tls: " && line.find(" rtype=") != std::string_view::npos;
}

#ifdef VESK_HOST
void tls_observe_secrets(TlsSecretObserver observer) { g_observer = observer; }
#endif

namespace {

// The handshake on a connection just opened.
TlsHandshakeResult handshake_on_connection(Handshake& hs) {
    TlsHandshakeResult result{};
    void* log_ctx = hs.log_ctx;
    TlsLog log = hs.log;
    const TlsTransport* t = hs.transport;
    TlsBuffers& b = tls_buffers();
    for (int i = 0; i < 8; i++) {
        uint32_t w;
        if (!crypto::random32(w)) return {result.session, "no entropy (RNG)"};
        for (int k = 0; k < 4; k++) hs.priv[i * 4 + k] = uint8_t(w >> (8 * k));
    }
    crypto::x25519_public(hs.priv, hs.pub);
    uint8_t session_id[32];
    draw_field(hs.client_random);
    draw_field(session_id);

    if (hs.host.size() > kMaxHostName) return {result.session, "write ClientHello failed"};
    size_t hello = build_client_hello(b.tx, hs, session_id);
    if (!t->send(b.tx, hello)) return {result.session, "write ClientHello failed"};
    hs.emit("tls: ClientHello sent\n");
    crypto::sha256_init(hs.transcript);
    hs.transcript_add(b.tx + 5, hello - 5);

    TlsHandshakeResult time_limit{result.session, kTlsTimeLimit, true};
    size_t fill = t->recv(b.rx, kTlsRxSize, tls_wait_left(kFirstReadUs)), pos = 0;
    if (fill == 0) return tls_deadline_passed() ? time_limit : TlsHandshakeResult{result.session, "no ServerHello"};
    for (int turn = 1; !hs.finished; turn++) {
        if (turn > kMaxTurns) return {result.session, "handshake stalled"};
        size_t avail = fill - pos;
        if (avail < 5) {
            if (!read_more(hs, b, fill, pos)) {
                if (tls_deadline_passed()) return time_limit;
                tls_diag_line(log_ctx, log, "trunc-hdr", 0, 0, fill, pos);
                return {result.session, "truncated handshake"};
            }
            continue;
        }
        const uint8_t* rec = b.rx + pos;
        size_t type = rec[0], len = be16(rec + 3);
        if (avail < 5 + len) {
            if (fill == kTlsRxSize && pos == 0) {
                tls_diag_line(log_ctx, log, "too-large", type, len, fill, 0);
                return {result.session, "record too large"};
            }
            if (!read_more(hs, b, fill, pos)) {
                if (tls_deadline_passed()) return time_limit;
                tls_diag_line(log_ctx, log, "trunc-rec", type, len, fill, pos);
                return {result.session, "truncated record"};
            }
            continue;
        }
        pos += 5 + len;
        std::string err;
        // An unprotected alert is the server refusing what we offered (suite, group,
        // signature schemes): named, and not worth a second attempt.
        if (type == 21 && len >= 2) {
            return {result.session, "server refused the handshake: " + tls_alert_name(rec[6]), true};
        }
        if (type == 22) err = server_hello(hs, rec + 5, len);
        else if (type == 23) err = protected_record(hs, b, rec, len);
        if (!err.empty()) return {result.session, err, !hs.refusal.empty() || hs.cert_refused};
    }
    hs.emit("tls: server Finished; keys derived\n");
    result.session.read_pos = pos;
    result.session.fill = fill;
    std::string err = client_finish(hs, result.session);
    if (!err.empty()) {
        // A server that closed right after its flight may have said why (an alert, or
        // bytes that do not open): that, not our failed write, is the cause, and final.
        std::string said = tls_server_last_word(result.session);
        crypto::wipe(&result.session, sizeof result.session);
        return said.empty() ? TlsHandshakeResult{{}, err} : TlsHandshakeResult{{}, said, true};
    }
    return result;
}

}  // namespace

TlsHandshakeResult tls13_request(std::string_view host, uint16_t port, void* log_ctx, TlsLog log) {
    Handshake hs;
    hs.host = host;
    hs.log_ctx = log_ctx;
    hs.log = log;
    hs.transport = tls_transport();
    const TlsTransport* t = hs.transport;
    uint32_t address = 0;
    // Nothing a second attempt could change: the port stays down, a lease comes only from `dhcp`.
    if (const char* why = t->unready ? t->unready() : nullptr) return {{}, why, true};
    if (!t->resolve(host, address)) return {{}, "could not resolve host"};
    if (!t->connect(address, port)) return {{}, "connect failed"};
    TlsHandshakeResult result = handshake_on_connection(hs);
    result.connected = true;
    return result;
}

size_t tls_send_app_data(TlsSession& session, const uint8_t* data, size_t len) {
    const TlsTransport* t = tls_transport();
    size_t off = 0;
    while (off < len) {
        size_t k = len - off < kTlsRequestPiece ? len - off : kTlsRequestPiece;
        size_t n = tls_record_seal(session.client_keys, 23, data + off, k);
        if (!t->send(tls_buffers().tx, n)) break;
        off += k;
    }
    return off;
}

}  // namespace net
