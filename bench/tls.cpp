// TLS client figures against openssl s_server: handshake time and the throughput of an
// 8 MiB answer, beside `openssl s_client` doing the same to the same server
// (TLS_CHACHA20_POLY1305_SHA256, X25519, a P-256 certificate).
//   bench_tls                    both clients, in-process timing, and their ratio, over a
//                                loopback socket
//   bench_tls tap                the same with this client on the network stack over the TAP
//                                device VESK_TAP (inside bench/tls_tap.py's network)
//   bench_tls [tap] handshake PORT  one handshake to a server already running (for outside timing)
//   bench_tls [tap] fetch PORT      one 8 MiB fetch from it
#include <signal.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "crypto/random.h"
#include "crypto/trust_anchors.h"
#include "desktop/system_register.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "net/dhcp.h"
#include "net/tcp.h"
#include "net/tls.h"
#include "tests/net/socket_link.h"

using namespace board;
using namespace kernel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kBig = 8 << 20;
const char* kDir = "/tmp/vesk-bench-tls-web";

// Where the server listens and the name the client asks for: loopback through a socket,
// or the namespace's bridge through the stack.
struct Road {
    const char* address = "127.0.0.1";
    const char* host = "bench.test";
    bool tap = false;
};
Road g_road;

bool system_random(uint32_t& out) { return getrandom(&out, sizeof out, 0) == sizeof out; }

int sh(const std::string& cmd) { return system(cmd.c_str()); }

crypto::OwnedAnchor g_anchor;

void setup() {
    std::string d = kDir;
    if (access((d + "/cert.der").c_str(), R_OK) != 0) {
        sh("mkdir -p " + d + " && cd " + d +
           " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout key.pem -out cert.pem"
           " -days 30 -subj /CN=bench -addext subjectAltName=DNS:bench.test,DNS:web.test"
           " -addext basicConstraints=critical,CA:true >/dev/null 2>&1"
           " && openssl x509 -in cert.pem -outform DER -out cert.der && head -c " +
           std::to_string(kBig) + " /dev/urandom > big.bin");
    }
    FILE* f = fopen((d + "/cert.der").c_str(), "rb");
    std::vector<uint8_t> der(4096);
    der.resize(fread(der.data(), 1, der.size(), f));
    fclose(f);
    crypto::trust_anchor_from_cert(der.data(), der.size(), g_anchor);
    crypto::trust_anchors_set({&g_anchor, 1});
    crypto::random_set_source(system_random);
    if (!g_road.tap) {
        tlstest::SocketLink::keep_flights() = false;
        net::tls_set_transport(&tlstest::kSocketTransport);
        return;
    }
    kernel_ensure_init();
    host_console_echo(false);
    if (!net::dhcp_lease()) {
        fprintf(stderr, "no lease on VESK_TAP: run inside bench/tls_tap.py\n");
        exit(1);
    }
}

// The stack keeps a TLS connection open until the next one starts; s_server serves one
// client at a time, so end ours with a FIN before the other client's turn.
void close_link() {
    if (!g_road.tap) {
        tlstest::SocketLink::close();
        return;
    }
    for (int i = 0; i < net::kTcpSlotCount; i++)
        if (net::tcp_slot(i).state == net::TcpState::Established) net::tcp_close(i);
}

pid_t start_server(uint16_t port) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(kDir) != 0) _exit(1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp("openssl", "openssl", "s_server", "-tls1_3", "-accept",
               (std::string(g_road.address) + ":" + std::to_string(port)).c_str(),
               "-cert", "cert.pem", "-key", "key.pem", "-WWW", "-quiet", (char*)nullptr);
        _exit(127);
    }
    usleep(300000);
    return pid;
}

double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// One handshake; its time in seconds, or -1.
double handshake(uint16_t port) {
    auto t = Clock::now();
    net::TlsHandshakeResult hs = net::tls13_request(g_road.host, port, nullptr, nullptr);
    double took = seconds(t);
    if (!hs.error.empty()) {
        fprintf(stderr, "handshake: %s\n", hs.error.c_str());
        return -1;
    }
    close_link();
    return took;
}

size_t fetch(uint16_t port) {
    net::TlsHandshakeResult hs = net::tls13_request(g_road.host, port, nullptr, nullptr);
    if (!hs.error.empty()) {
        fprintf(stderr, "fetch: handshake: %s\n", hs.error.c_str());
        return 0;
    }
    const std::string req = "GET /big.bin HTTP/1.0\r\n\r\n";
    net::tls_send_app_data(hs.session, reinterpret_cast<const uint8_t*>(req.data()), req.size());
    // Left unfilled, as the HTTP client's answer buffer is: the fetch touches it first.
    static std::unique_ptr<uint8_t[]> answer(new uint8_t[kBig + 4096]);
    net::TlsReadResult r = net::tls_read_app_data(hs.session, answer.get(), kBig + 4096);
    close_link();
    if (!r.error.empty() || r.written <= kBig) fprintf(stderr, "fetch: %zu bytes, %s\n", r.written, r.error.c_str());
    return r.written;
}

std::string s_client(uint16_t port) {
    return "openssl s_client -connect " + std::string(g_road.address) + ":" + std::to_string(port) +
           " -tls1_3 -ciphersuites TLS_CHACHA20_POLY1305_SHA256 -groups X25519";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc >= 2 && std::string(argv[1]) == "tap") {
        g_road = Road{"10.77.0.1", "web.test", true};
        argc--, argv++;
    }
    setup();
    if (argc == 3) {
        uint16_t port = uint16_t(atoi(argv[2]));
        if (std::string(argv[1]) == "handshake") return handshake(port) >= 0 ? 0 : 1;
        if (std::string(argv[1]) == "fetch") return fetch(port) > kBig ? 0 : 1;
        return 2;
    }
    uint16_t port = tlstest::free_port();
    pid_t server = start_server(port);
    std::vector<double> ours, theirs, ours_bulk, theirs_bulk;
    for (int i = 0; i < 15; i++) {
        ours.push_back(handshake(port));
        auto t = Clock::now();
        sh(s_client(port) + " </dev/null >/dev/null 2>&1");
        theirs.push_back(seconds(t));
    }
    for (int i = 0; i < 5; i++) {
        auto t = Clock::now();
        size_t n = fetch(port);
        ours_bulk.push_back(n / seconds(t) / 1e6);
        t = Clock::now();
        sh("printf 'GET /big.bin HTTP/1.0\\r\\n\\r\\n' | " + s_client(port) + " -quiet >/dev/null 2>&1");
        theirs_bulk.push_back(kBig / seconds(t) / 1e6);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    double h = median(ours) * 1e3, hs = median(theirs) * 1e3, b = median(ours_bulk), bs = median(theirs_bulk);
    printf("over %s\n", g_road.tap ? "the network stack and TAP (the server on the bridge)" : "a loopback socket");
    printf("%-44s %10.2f ms\n", "handshake, this client (median of 15)", h);
    printf("%-44s %10.2f ms  (a process each)\n", "handshake, openssl s_client", hs);
    printf("%-44s %10.1f MB/s\n", "8 MiB answer, this client (median of 5)", b);
    printf("%-44s %10.1f MB/s  (a process each)\n", "8 MiB answer, openssl s_client", bs);
    printf("%-44s %10.2f\n", "handshake time ratio (this / s_client)", h / hs);
    printf("%-44s %10.2f\n", "throughput ratio (s_client / this)", bs / b);
    return 0;
}
