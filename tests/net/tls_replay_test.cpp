// A server flight recorded from s_server with the client's randomness pinned, replayed
// with changes re-sealed under the server's handshake keys.
#include <gtest/gtest.h>

#include <functional>

#include "net/tls.h"
#include "crypto/chacha20_poly1305.h"
#include "net/http.h"
#include "net/tls_keys.h"
#include "tests/net/tls_fixture.h"

using namespace tlstest;

namespace {

// One handshake message without its four-byte header. server_bytes writes the header from
// body.size(), so a test that grows or shrinks body still gets a consistent outer length, while
// lengths inside the body stay as the test left them.
struct Message {
    uint8_t type;
    std::vector<uint8_t> body;
};

struct Flight {
    // Unlike the entries of messages, this keeps its four-byte handshake header, so offsets count
    // from there: the random starts at 6 and the session id length is at 38.
    std::vector<uint8_t> server_hello;  // the plaintext record's body
    std::vector<Message> messages;      // EncryptedExtensions .. Finished
    // Copied out untouched, so it may also hold plaintext, garbage or a record cut short.
    std::vector<uint8_t> after;         // records after the flight, already sealed
};

// The flight and the secrets that seal it: s_hs for the handshake messages, s_ap for application
// records. They fit a client only if it draws the same pinned words as during the recording.
struct Recording {
    Flight flight;
    uint8_t s_hs[32], s_ap[32];
};

Recording g_rec;
// Set at the very end of record_flight, so the real server is run once and later tests of the
// binary share the result.
bool g_recorded = false;

void capture(std::string_view name, const uint8_t*, const uint8_t secret[32]) {
    if (name == "SERVER_HANDSHAKE_TRAFFIC_SECRET") memcpy(g_rec.s_hs, secret, 32);
    if (name == "SERVER_TRAFFIC_SECRET_0") memcpy(g_rec.s_ap, secret, 32);
}

size_t be16(const uint8_t* p) { return size_t(p[0]) << 8 | p[1]; }

// The sealer leaves its record in the shared transmit buffer, so it is copied out before the next
// call overwrites it. keys is a reference because successive records must be sealed with one
// running state.
std::vector<uint8_t> seal(net::TlsTrafficKeys& keys, uint8_t type, const std::vector<uint8_t>& plain) {
    size_t n = net::tls_record_seal(keys, type, plain.data(), plain.size());
    const uint8_t* tx = net::tls_buffers().tx;
    return std::vector<uint8_t>(tx, tx + n);
}

// a and b must be different vectors: inserting a vector's own range into itself is undefined.
void append(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }

// An unencrypted record. The length field has two bytes, so body must stay below 65,536 bytes; 300
// bytes give 1, 44.
std::vector<uint8_t> record(uint8_t type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> r = {type, 3, 3, uint8_t(body.size() >> 8), uint8_t(body.size())};
    append(r, body);
    return r;
}

// The server's bytes for a flight: ServerHello, change_cipher_spec, then the messages
// sealed in records of at most 1,000 bytes so that messages straddle records.
std::vector<uint8_t> server_bytes(const Flight& f) {
    std::vector<uint8_t> out = record(22, f.server_hello);
    // This record travels in the clear and takes no sequence number, so the first sealed record
    // after it is still number 0.
    append(out, {20, 3, 3, 0, 1, 1});
    std::vector<uint8_t> stream;
    for (const Message& m : f.messages) {
        size_t n = m.body.size();
        // Type, then a 24-bit big-endian length: a body of 300 bytes gets 0, 1, 44.
        append(stream, {m.type, uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        append(stream, m.body);
    }
    // Derived anew for each flight, so sealing starts again at the first record, as a client with
    // a new connection expects.
    net::TlsTrafficKeys keys = net::tls_traffic_keys(g_rec.s_hs);
    for (size_t off = 0; off < stream.size(); off += 1000) {
        // The last record takes what is left: a stream of 2,300 bytes goes out as 1,000, 1,000 and
        // 300.
        size_t k = std::min<size_t>(1000, stream.size() - off);
        append(out, seal(keys, 22, std::vector<uint8_t>(stream.begin() + long(off), stream.begin() + long(off + k))));
    }
    append(out, f.after);
    return out;
}

// The replay transport hands out the prepared bytes in pieces of at most 700.
std::vector<uint8_t> g_replay;
// Never passes g_replay.size(): replay_recv subtracts the two as unsigned numbers.
size_t g_replay_pos = 0;
bool replay_resolve(std::string_view, uint32_t& a) {
    a = 0x7f000001;
    return true;
}
// Rewinds, so a second connection gets the same bytes from the start. g_replay must be filled
// before the request begins.
bool replay_connect(uint32_t, uint16_t) {
    g_replay_pos = 0;
    return true;
}
int g_hellos = 0;  // ClientHellos seen: one per attempt
// Drops the bytes and only looks at the first: 0x16 is a plaintext handshake record, which here
// means a ClientHello, since the client's Finished travels as type 23. A send of more than 1,400
// bytes fails.
bool replay_send(const uint8_t* p, size_t n) {
    if (n > 0 && p[0] == 0x16) g_hellos++;
    return n <= 1400;
}
// Never waits: once the bytes are used up it returns 0, which stands for the server's silence or
// close. With 1,500 bytes left and a large cap, the calls return 700, 700, 100, then 0.
size_t replay_recv(uint8_t* p, size_t cap, uint64_t) {
    size_t n = std::min({cap, size_t(700), g_replay.size() - g_replay_pos});
    memcpy(p, g_replay.data() + g_replay_pos, n);
    g_replay_pos += n;
    return n;
}
const net::TlsTransport kReplay{replay_resolve, replay_connect, replay_send, replay_recv};

struct TlsReplay : TlsRig {
    // The order matters. The base class installs the system's random source, so the pinned one
    // must come after it; recording needs the socket transport, so kReplay goes in last.
    void SetUp() override {
        TlsRig::SetUp();
        crypto::random_set_source(pinned_random);
        if (!g_recorded) record_flight();
        net::tls_set_transport(&kReplay);
    }

    void record_flight() {
        Server server;
        ASSERT_TRUE(server.start(server_args("leaf-ec", "inter-ec", {"-WWW"}), dir->path));
        // Replays start from the same zero. The client then repeats its key share, and the
        // recorded ServerHello leads to the same secrets again.
        pinned_counter() = 0;
        net::tls_observe_secrets(capture);
        net::TlsHandshakeResult hs = net::tls13_request("tls.test", server.port, nullptr, nullptr);
        // Removed before the check below, so a failed handshake does not leave the observer
        // installed.
        net::tls_observe_secrets(nullptr);
        ASSERT_EQ(hs.error, "");
        const std::vector<uint8_t>& in = received();
        net::TlsTrafficKeys keys = net::tls_traffic_keys(g_rec.s_hs);
        std::vector<uint8_t> stream;
        bool done = false;
        // Walks the raw records from the first byte and stops at the Finished: what follows is
        // sealed under the application keys, which keys cannot open. Types other than 22 and 23,
        // such as change_cipher_spec, are stepped over.
        for (size_t pos = 0; !done && pos + 5 <= in.size();) {
            size_t len = be16(&in[pos + 3]);
            std::vector<uint8_t> body(in.begin() + long(pos) + 5, in.begin() + long(pos + 5 + len));
            if (in[pos] == 22) g_rec.flight.server_hello = body;
            if (in[pos] == 23) {
                // Opens in place with the record header as authenticated data; afterwards the
                // first o.len bytes of body are the plaintext.
                net::TlsOpened o = net::tls_record_open(keys, &in[pos], body.data(), body.size());
                ASSERT_TRUE(o.ok);
                stream.insert(stream.end(), body.begin(), body.begin() + long(o.len));
                // Rescans from the start after each record, because a message may straddle
                // records. With 600 bytes collected of a 900-byte message, 904 > 600 breaks off
                // until more arrive.
                for (size_t m = 0; m + 4 <= stream.size() && !done;) {
                    size_t mlen = size_t(stream[m + 1]) << 16 | size_t(stream[m + 2]) << 8 | stream[m + 3];
                    if (m + 4 + mlen > stream.size()) break;
                    if (stream[m] == 20) done = true;
                    m += 4 + mlen;
                }
            }
            pos += 5 + len;
        }
        ASSERT_TRUE(done);
        // Needs no bounds checks: the loop above ended only once a whole Finished was in the
        // stream.
        for (size_t m = 0; m < stream.size();) {
            size_t mlen = size_t(stream[m + 1]) << 16 | size_t(stream[m + 2]) << 8 | stream[m + 3];
            g_rec.flight.messages.push_back(
                {stream[m], std::vector<uint8_t>(stream.begin() + long(m + 4), stream.begin() + long(m + 4 + mlen))});
            m += 4 + mlen;
        }
        // Tests erase messages by position, so this order is fixed: Certificate at 1,
        // CertificateVerify at 2, Finished at 3.
        ASSERT_EQ(g_rec.flight.messages.size(), 4u);  // EE, Certificate, CertificateVerify, Finished
        g_recorded = true;
    }

    // Returns a reference into f, so edits change that flight. Callers index the body at once, so
    // the type must still be present; otherwise they get a shared message with an empty body.
    static Message& find(Flight& f, uint8_t type) {
        for (Message& m : f.messages)
            if (m.type == type) return m;
        static Message none;
        return none;
    }

    net::TlsHandshakeResult replay(const Flight& f, std::string* log = nullptr) {
        g_replay = server_bytes(f);
        // Without this reset the client would draw another key share, and its keys would not open
        // the recorded flight.
        pinned_counter() = 0;
        return net::tls13_request("tls.test", 443, log, log ? collect_log : nullptr);
    }
};

// A record under the server's application keys, of any size (the client's sealer stops
// at its transmit buffer).
std::vector<uint8_t> app_record(uint8_t type, const std::string& text, uint64_t seq = 0) {
    // The record number comes from seq, not from the state in keys. The caller must count: 0 for
    // the first record after the flight, 1 for the second.
    net::TlsTrafficKeys keys = net::tls_traffic_keys(g_rec.s_ap);
    // 17 is the inner type byte plus the 16-byte tag. "all" gives 3 + 17 = 20, and 25 bytes with
    // the header.
    size_t body = text.size() + 17;
    std::vector<uint8_t> r(5 + text.size() + 1);
    const uint8_t header[5] = {23, 3, 3, uint8_t(body >> 8), uint8_t(body)};
    memcpy(r.data(), header, 5);
    memcpy(r.data() + 5, text.data(), text.size());
    // The true type is encrypted behind the text; the outer header says 23 whatever it is.
    r.back() = type;
    uint8_t nonce[12], tag[16];
    memcpy(nonce, keys.iv, 12);
    // XORs the big-endian sequence number into the last eight nonce bytes; seq 1 changes only the
    // lowest bit of nonce[11].
    for (int i = 0; i < 8; i++) nonce[4 + i] ^= uint8_t(seq >> (56 - 8 * i));
    crypto::aead_seal(keys.key, nonce, r.data(), 5, r.data() + 5, text.size() + 1, tag);
    r.insert(r.end(), tag, tag + 16);
    return r;
}

}  // namespace

// Each change is made before sealing, so the records still decrypt and it is the check on the
// message itself that must fail.
TEST_F(TlsReplay, ChangedFlightsEndWithTheirErrors) {
    const uint8_t hrr_random[32] = {0xcf, 0x21, 0xad, 0x74, 0xe5, 0x9a, 0x61, 0x11, 0xbe, 0x1d, 0x8c,
                                    0x02, 0x1e, 0x65, 0xb8, 0x91, 0xc2, 0xa2, 0x11, 0x16, 0x7a, 0xbb,
                                    0x8c, 0x5e, 0x07, 0x9e, 0x09, 0xe2, 0xc8, 0xa8, 0x33, 0x9c};
    struct Case {
        const char* name;
        std::function<void(Flight&)> change;
        const char* error;
    } cases[] = {
        {"as recorded", [](Flight&) {}, ""},
        {"CertificateVerify signature off by a bit", [](Flight& f) { find(f, 15).body[12] ^= 0x10; },
         "server signature invalid"},
        {"scheme not offered (ecdsa_secp384r1_sha384)", [](Flight& f) { find(f, 15).body[0] = 5; },
         "server signature invalid"},
        {"scheme for certificates only (rsa_pkcs1_sha256)",
         [](Flight& f) { find(f, 15).body[0] = 4, find(f, 15).body[1] = 1; }, "server signature invalid"},
        {"signature length past the message", [](Flight& f) { find(f, 15).body[3]++; }, "server signature invalid"},
        {"no CertificateVerify", [](Flight& f) { f.messages.erase(f.messages.begin() + 2); },
         "server signature invalid"},
        {"no Certificate", [](Flight& f) { f.messages.erase(f.messages.begin() + 1, f.messages.begin() + 3); },
         "server signature invalid"},
        {"certificate list past the message", [](Flight& f) { find(f, 11).body[3]++; },
         "server certificate rejected: malformed"},
        {"certificate entry past the list", [](Flight& f) { find(f, 11).body[5]++; },
         "server certificate rejected: malformed"},
        {"Finished off by a bit", [](Flight& f) { find(f, 20).body[31] ^= 1; }, "server Finished does not match"},
        {"Finished of 31 bytes", [](Flight& f) { find(f, 20).body.pop_back(); }, "server Finished does not match"},
        {"HelloRetryRequest",
         [&](Flight& f) {
             std::vector<uint8_t>& sh = f.server_hello;
             // 4 header + 2 version + 32 random = 38. After the session id come suite (2),
             // compression (1) and extensions length (2), so extensions begin at 44 + sid.
             size_t sid = sh[38];
             memcpy(&sh[6], hrr_random, 32);
             sh.resize(44 + sid);
             append(sh, {0x00, 0x2b, 0x00, 0x02, 0x03, 0x04, 0x00, 0x33, 0x00, 0x02, 0x00, 0x1d});
             sh[42 + sid] = 0, sh[43 + sid] = 12;
             // The handshake length leaves out its own four header bytes. With a 32-byte session
             // id the message is 44 + 32 + 12 = 88 bytes, so 84 is written.
             sh[1] = 0, sh[2] = uint8_t((sh.size() - 4) >> 8), sh[3] = uint8_t(sh.size() - 4);
         },
         "no server key_share"},
        {"ServerHello cut inside its session id", [](Flight& f) { f.server_hello.resize(50); }, "no server key_share"},
        {"ServerHello extensions longer than the body",
         [](Flight& f) { f.server_hello[43 + f.server_hello[38]] += 40; }, "decrypt failed (bad keys?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy, so one case's change does not carry into the next.
        Flight f = g_rec.flight;
        c.change(f);
        EXPECT_EQ(replay(f).error, c.error);
    }
}

TEST_F(TlsReplay, ReplayedHandshakeLogsItsSteps) {
    std::string log;
    EXPECT_EQ(replay(g_rec.flight, &log).error, "");
    EXPECT_EQ(log,
              "tls: ClientHello sent\ntls: ServerHello parsed\ntls: server Finished; keys derived\n"
              "tls: client Finished sent\n");
    // The server sent nothing more: cut inside the next record header.
    Flight f = g_rec.flight;
    // With no Finished the client goes on reading until replay_recv returns 0.
    f.messages.pop_back();
    log.clear();
    EXPECT_EQ(replay(f, &log).error, "truncated handshake");
    EXPECT_NE(log.find("tls: trunc-hdr rtype=0 rlen=0 rxlen="), std::string::npos);
}

TEST_F(TlsReplay, ApplicationRecordsAfterTheFinishedAreTheAnswer) {
    // Must outlive cases, whose last entry points into it. Its record length is 16,384 + 17 =
    // 16,401, or 0x4011.
    std::string big(16384, 'b');
    struct Case {
        const char* name;
        std::vector<uint8_t> after;
        const char* answer;
        const char* error;
    } cases[] = {
        {"data then close_notify", [] {
             auto a = app_record(23, "HTTP/1.1 200 OK\r\n\r\nhi");
             // The explicit length keeps the zero byte, which would otherwise end the string.
             append(a, app_record(21, std::string("\x01\x00", 2), 1));
             return a;
         }(), "HTTP/1.1 200 OK\r\n\r\nhi", ""},
        {"data then silence", app_record(23, "all"), "all", ""},
        {"a ticket is skipped", [] {
             auto a = app_record(22, std::string("\x04\x00\x00\x01\x00", 5));
             append(a, app_record(23, "after", 1));
             return a;
         }(), "after", ""},
        // Sealed with a zero type byte: "pad", the type 23, then three zeros.
        {"three zero bytes of padding", app_record(0, std::string("pad\x17\x00\x00", 6)), "pad", ""},
        {"corrupted record", [] {
             auto a = app_record(23, "first");
             auto b = app_record(23, "second", 1);
             // Offset 8 lies in the ciphertext, past the five header bytes, so authentication
             // fails; the text of the earlier record is still delivered.
             b[8] ^= 1;
             append(a, b);
             return a;
         }(), "first", "decrypt failed (bad record)"},
        {"record cut off by the close", [] {
             auto a = app_record(23, "first");
             auto b = app_record(23, "second", 1);
             // The header still promises 6 + 17 = 23 bytes, but only 20 arrive.
             b.resize(b.size() - 3);
             append(a, b);
             return a;
         }(), "first", "truncated record"},
        {"record over 18,432 bytes", [] {
             auto a = app_record(23, "first");
             append(a, {23, 3, 3, 0x48, 0x01});
             // 0x4801 is 18,433, one over the limit. The whole body is supplied, so size and not
             // truncation is the error.
             a.resize(a.size() + 18433);
             return a;
         }(), "first", "enc record too big"},
        {"fatal alert", [] {
             auto a = app_record(23, "first");
             append(a, app_record(21, std::string("\x02\x28", 2), 1));
             return a;
         }(), "first", "server alert 40 (handshake_failure)"},
        // A server that gave up before its keys were in use, or never spoke TLS after the
        // handshake: named at once, not waited on as the start of a long record.
        {"fatal alert in the clear", [] {
             auto a = app_record(23, "first");
             append(a, record(21, {2, 116}));
             return a;
         }(), "first", "server alert 116 (certificate_required)"},
        {"close_notify in the clear is no orderly end", [] {
             auto a = app_record(23, "first");
             append(a, record(21, {1, 0}));
             return a;
         }(), "first", "server alert 0 (close_notify)"},
        {"text after the records", [] {
             auto a = app_record(23, "first");
             // Read as a header, "garba" would announce 0x6261 = 25,185 bytes.
             append(a, {'g', 'a', 'r', 'b', 'a', 'g', 'e', '\r', '\n'});
             return a;
         }(), "first", "not a TLS record"},
        {"one byte that starts no record", [] {
             auto a = app_record(23, "first");
             a.push_back(0);
             return a;
         }(), "first", "not a TLS record"},
        {"a record type without the version", [] {
             auto a = app_record(23, "first");
             append(a, {23, 'x', 'y'});
             return a;
         }(), "first", "not a TLS record"},
        {"one full 16,384-byte record", app_record(23, big), big.c_str(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight f = g_rec.flight;
        f.after = c.after;
        net::TlsHandshakeResult hs = replay(f);
        ASSERT_EQ(hs.error, "");
        std::vector<uint8_t> answer(65536);
        net::TlsReadResult r = net::tls_read_app_data(hs.session, answer.data(), answer.size());
        EXPECT_EQ(r.error, c.error);
        std::string got(answer.begin(), answer.begin() + long(r.written));
        EXPECT_EQ(got.size(), strlen(c.answer));
        EXPECT_TRUE(got == c.answer);
    }
}

TEST_F(TlsReplay, EncryptedRecordBeforeTheServerHelloIsRefused) {
    // Its keys do not matter: the client has none yet and refuses the record for its outer type.
    g_replay = app_record(23, "early");
    append(g_replay, server_bytes(g_rec.flight));
    pinned_counter() = 0;
    EXPECT_EQ(net::tls13_request("tls.test", 443, nullptr, nullptr).error, "encrypted record before keys");
}

TEST_F(TlsReplay, HttpsRetriesOnlyBeforeTheRequestWentOut) {
    struct Case {
        const char* name;
        bool break_finished;
        std::vector<uint8_t> after;
        int hellos;
        const char* lines;
        uint16_t status;
    } cases[] = {
        // The retry draws fresh randomness, so the recorded flight no longer fits its keys.
        {"handshake fails: one retry", true, {}, 2,
         "[http] server Finished does not match (retrying)\n[http] decrypt failed (bad keys?)\n", 0},
        {"answer tampered after the POST went out: no second POST", false,
         [] {
             auto a = app_record(23, "HTTP/1.1 200 OK\r\n\r\npart");
             auto b = app_record(23, "rest", 1);
             b[7] ^= 4;
             append(a, b);
             return a;
         }(),
         1, "[http] decrypt failed (bad record)\n", 0},
        {"answer without a length ended by close_notify", false,
         [] {
             auto a = app_record(23, "HTTP/1.1 201 Created\r\n\r\ndone");
             append(a, app_record(21, std::string("\x01\x00", 2), 1));
             return a;
         }(),
         1, "", 201},
        {"answer with a length, no close_notify", false,
         app_record(23, "HTTP/1.1 201 Created\r\nContent-Length: 4\r\n\r\ndone"), 1, "", 201},
        {"answer without a length and a bare close: maybe cut", false,
         app_record(23, "HTTP/1.1 201 Created\r\n\r\ndone"), 1,
         "[http] answer ended early: no orderly close after 4 bytes\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight f = g_rec.flight;
        if (c.break_finished) find(f, 20).body[0] ^= 1;
        f.after = c.after;
        g_replay = server_bytes(f);
        g_hellos = 0;
        // Reset once per case, not per attempt: the first handshake fits the recording, and a
        // retry draws later words.
        pinned_counter() = 0;
        ::testing::internal::CaptureStdout();
        net::HttpResult r = net::http_request("POST", "https://tls.test/jobs", "application/json", "{}");
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_hellos, c.hellos);
        EXPECT_EQ(r.status, c.status);
        std::string http_lines;
        // Keeps the lines marked [http], each with its newline, and drops other output such as the
        // TLS steps.
        for (size_t at = out.find("[http] "); at != std::string::npos; at = out.find("[http] ", at + 1))
            http_lines += out.substr(at, out.find('\n', at) + 1 - at);
        EXPECT_EQ(http_lines, c.lines);
        // A failed request hands over no partial body: the "part" that arrived before the tampered
        // record is withheld.
        if (c.status == 0) {
            EXPECT_EQ(r.body, "");
        }
    }
}
