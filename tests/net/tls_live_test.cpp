// The TLS client against `openssl s_server -tls1_3` on loopback.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "kernel/uptime.h"
#include "net/tls.h"
#include "tests/net/tls_fixture.h"

using namespace tlstest;

namespace {

std::map<std::string, std::string>& observed() {
    static std::map<std::string, std::string> m;
    return m;
}
void observe(std::string_view name, const uint8_t random[32], const uint8_t secret[32]) {
    observed()[std::string(name) + " " + testutil::to_hex(random, 32)] = testutil::to_hex(secret, 32);
}

std::string request(net::TlsSession& s, const std::string& path) {
    std::string req = "GET " + path + " HTTP/1.1\r\nHost: tls.test\r\nConnection: close\r\n\r\n";
    EXPECT_TRUE(net::tls_send_app_data(s, reinterpret_cast<const uint8_t*>(req.data()), req.size()));
    std::vector<uint8_t> answer(1 << 20);
    net::TlsReadResult r = net::tls_read_app_data(s, answer.data(), answer.size());
    EXPECT_EQ(r.error, "");
    return std::string(answer.begin(), answer.begin() + long(r.written));
}

struct TlsLive : TlsRig {};

// How long the server may take to answer before a step fails: a bound on a wrong turn,
// never the order of steps.
constexpr int kServerWaitMs = 30000;

bool ends_a_line(const uint8_t* answer, size_t n) { return n > 0 && answer[n - 1] == '\n'; }
bool any_bytes(const uint8_t*, size_t n) { return n > 0; }

// Whether the server sent bytes the client has not read: in the session's buffer or
// waiting on the socket.
bool server_sent_more(const net::TlsSession& s) {
    if (s.fill > s.read_pos) return true;
    pollfd pf{SocketLink::fd(), POLLIN, 0};
    return ::poll(&pf, 1, kServerWaitMs) == 1;
}

}  // namespace

TEST_F(TlsLive, ChainsOfEachKeyTypeCompleteAndTheirSecretsMatchTheServersKeyLog) {
    std::string body(100000, 'x');
    for (size_t i = 0; i < body.size(); i += 61) body[i] = '\n';
    testutil::write_bytes(*dir / "page.txt", std::vector<uint8_t>(body.begin(), body.end()));
    net::tls_observe_secrets(observe);
    const std::pair<const char*, const char*> chains[] = {
        {"leaf-rsa", "inter-rsa"},     {"leaf-ec", "inter-ec"},          {"leaf-ed25519", "inter-ec"},
        {"leaf-ec-ed", "inter-ed"},    {"leaf-ed-ed", "inter-ed-ed"},    {"leaf-ec-under-ed", "inter-ec-ed"},
    };
    for (auto [leaf, inter] : chains) {
        SCOPED_TRACE(leaf);
        std::string keylog = *dir / (std::string(leaf) + ".keys");
        std::filesystem::remove(keylog);  // the server appends; a repeated run starts afresh
        Server server;
        ASSERT_TRUE(server.start(server_args(leaf, inter, {"-WWW", "-keylogfile", keylog}), dir->path));
        observed().clear();
        std::string log;
        net::TlsHandshakeResult hs = net::tls13_request("tls.test", server.port, &log, collect_log);
        ASSERT_EQ(hs.error, "");
        EXPECT_EQ(log,
                  "tls: ClientHello sent\ntls: ServerHello parsed\ntls: server Finished; keys derived\n"
                  "tls: client Finished sent\n");
        std::string answer = request(hs.session, "/page.txt");
        ASSERT_GT(answer.size(), body.size());
        EXPECT_EQ(answer.substr(0, 15), "HTTP/1.0 200 ok");
        EXPECT_EQ(answer.substr(answer.size() - body.size()), body);  // over several full records
        server.stop();

        // Every secret the server wrote down, the client derived the same.
        std::string keys = testutil::run("cat " + keylog);
        int lines = 0;
        for (const char* name : {"CLIENT_HANDSHAKE_TRAFFIC_SECRET", "SERVER_HANDSHAKE_TRAFFIC_SECRET",
                                 "CLIENT_TRAFFIC_SECRET_0", "SERVER_TRAFFIC_SECRET_0"}) {
            size_t at = keys.find(std::string(name) + " ");
            ASSERT_NE(at, std::string::npos) << name;
            std::string line = keys.substr(at, keys.find('\n', at) - at);
            size_t sp = line.rfind(' ');
            EXPECT_EQ(observed()[line.substr(0, sp)], line.substr(sp + 1)) << name;
            lines++;
        }
        EXPECT_EQ(lines, 4);
        // Secrets go to the observer only, never to the log.
        for (auto& [k, v] : observed()) EXPECT_EQ(log.find(v), std::string::npos);
    }
    net::tls_observe_secrets(nullptr);
}

TEST_F(TlsLive, RejectedCertificatesNameTheFailedCheck) {
    struct Case {
        const char *leaf, *inter, *host;
        int64_t clock_days;
        const char* error;
    } cases[] = {
        {"short", "inter-ec", "tls.test", 3, "server certificate rejected: expired"},
        {"leaf-ec", "inter-ec", "other.test", 0, "server certificate rejected: wrong host"},
        {"self", "", "tls.test", 0, "server certificate rejected: unknown issuer"},
        {"unknown-ca", "inter-stranger", "tls.test", 0, "server certificate rejected: unknown issuer"},
        {"bad-sig", "inter-ec", "tls.test", 0, "server certificate rejected: bad signature"},
        {"bad-sig-ed", "inter-ed", "tls.test", 0, "server certificate rejected: bad signature"},
        {"cn-only", "inter-ec", "tls.test", 0, "server certificate rejected: wrong host"},
        {"no-sign", "inter-rsa", "tls.test", 0, "server certificate rejected: key not for signing"},
        {"wild", "inter-ec", "wild.test", 0, "server certificate rejected: wrong host"},
        {"wild", "inter-ec", "a.wild.test", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaf) + " as " + c.host);
        if (c.clock_days) crypto::cert_clock_set(time(nullptr) + c.clock_days * 86400);
        else crypto::cert_clock_set(crypto::kBuildTime);
        std::string leaf = c.leaf;
        std::string key = leaf == "bad-sig" || leaf == "self" ? "leaf-ec" : leaf == "bad-sig-ed" ? "leaf-ec-ed" : leaf;
        std::vector<std::string> args = {"-cert", *dir / (std::string(c.leaf) + ".pem"), "-key", *dir / (key + ".key"), "-WWW"};
        if (*c.inter) args.insert(args.end(), {"-cert_chain", *dir / (std::string(c.inter) + ".pem")});
        Server server;
        ASSERT_TRUE(server.start(args, dir->path));
        net::TlsHandshakeResult hs = net::tls13_request(c.host, server.port, nullptr, nullptr);
        EXPECT_EQ(hs.error, c.error);
    }
}

TEST_F(TlsLive, KeyUpdateMidAnswerKeepsTheAnswerWhole) {
    // s_server takes a line as a command ("k", "K": send a KeyUpdate; "Q": close) only
    // when it comes alone in one read of its input, so a line is typed only once the
    // server has acted on the one before: the client has read the data line, or the
    // KeyUpdate's bytes have reached it. No pause of either side changes the answer.
    Server server;
    ASSERT_TRUE(server.start(server_args("leaf-ec", "inter-ec"), dir->path));
    net::TlsHandshakeResult hs = net::tls13_request("tls.test", server.port, nullptr, nullptr);
    ASSERT_EQ(hs.error, "");
    ASSERT_TRUE(server.wait_for("CIPHER is", kServerWaitMs)) << server.seen;
    net::tls_set_deadline(kernel::uptime_us() + kServerWaitMs * 1000ull);  // a wrong turn fails, never hangs
    std::vector<uint8_t> buf(4096);
    auto read_until = [&](net::TlsAnswerWhole whole) {
        net::TlsReadResult r = net::tls_read_app_data(hs.session, buf.data(), buf.size(), whole);
        return std::pair{r, std::string(buf.begin(), buf.begin() + long(r.written))};
    };
    std::string answer;
    const std::pair<const char*, bool> steps[] = {
        {"first half\n", false}, {"k\n", true}, {"second half\n", false}, {"K\n", true}, {"third part\n", false}};
    for (auto [line, key_update] : steps) {
        SCOPED_TRACE(line);
        server.type(line);
        if (key_update) {
            ASSERT_TRUE(server_sent_more(hs.session)) << "no KeyUpdate";
            continue;
        }
        auto [r, got] = read_until(ends_a_line);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(got, line);  // a command letter that went out as data shows here
        answer += got;
    }
    server.type("Q\n");
    auto [r, got] = read_until(any_bytes);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(got, "");  // the server closed: "Q" was its command, not data
    EXPECT_EQ(answer, "first half\nsecond half\nthird part\n");
}

TEST_F(TlsLive, CertificateRequestsGetAnEmptyCertificate) {
    // A server that asks for an optional client certificate takes the empty one and
    // answers; one that requires a certificate says so with a named alert.
    struct Case {
        const char* flag;
        const char* error;
    } cases[] = {{"-verify", ""}, {"-Verify", "server alert 116 (certificate_required)"}};
    testutil::write_bytes(*dir / "page.txt", std::vector<uint8_t>{'o', 'k', '\n'});
    for (const Case& c : cases) {
        Server server;
        ASSERT_TRUE(server.start(server_args("leaf-ec", "inter-ec", {"-WWW", c.flag, "1"}), dir->path));
        net::TlsHandshakeResult hs = net::tls13_request("tls.test", server.port, nullptr, nullptr);
        ASSERT_EQ(hs.error, "") << c.flag;
        std::string request = "GET /page.txt HTTP/1.0\r\n\r\n";
        net::tls_send_app_data(hs.session, reinterpret_cast<const uint8_t*>(request.data()), request.size());
        std::vector<uint8_t> answer(4096);
        net::TlsReadResult r = net::tls_read_app_data(hs.session, answer.data(), answer.size());
        EXPECT_EQ(r.error, c.error) << c.flag;
        std::string got(answer.begin(), answer.begin() + long(r.written));
        EXPECT_EQ(got.find("200 ok") != std::string::npos, *c.error == 0) << got;
    }
}

TEST_F(TlsLive, ARefusedHandshakeNamesTheAlert) {
    // Offered suite, group or schemes all refused: the server's alert, by name, and final.
    const std::vector<std::string> refusals[] = {{"-ciphersuites", "TLS_AES_128_GCM_SHA256"}, {"-groups", "P-256"}};
    for (const auto& extra : refusals) {
        Server server;
        ASSERT_TRUE(server.start(server_args("leaf-ec", "inter-ec", extra), dir->path));
        net::TlsHandshakeResult hs = net::tls13_request("tls.test", server.port, nullptr, nullptr);
        EXPECT_EQ(hs.error, "server refused the handshake: handshake_failure") << extra[0];
        EXPECT_TRUE(hs.final);
    }
}
