#pragma once
// The TLS client's test rig: a transport over a Linux TCP socket to 127.0.0.1 (every host
// name resolves there), a random source that is real or pinned, and `openssl s_server`
// run on fixtures made by the test.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "crypto/random.h"
#include "crypto/trust_anchors.h"
#include "net/tls.h"
#include "net/tls_transport.h"
#include "tests/crypto/crypto_util.h"
#include "tests/net/socket_link.h"

namespace tlstest {

inline bool system_random(uint32_t& out) { return getrandom(&out, sizeof out, 0) == sizeof out; }

// A pinned generator: the same words every run, from a counter.
inline uint32_t& pinned_counter() {
    static uint32_t c = 0;
    return c;
}
inline bool pinned_random(uint32_t& out) {
    uint32_t x = ++pinned_counter() * 0x9e3779b9u;
    out = x ^ (x >> 15);
    return true;
}


// openssl s_server on 127.0.0.1 with its stdin and stdout as pipes.
struct Server {
    pid_t pid = -1;
    int in = -1, out = -1;
    uint16_t port = 0;

    // The port is free when chosen but may be taken before the server binds it (another
    // test's outgoing connection): a server that never says ACCEPT is tried on a new port.
    bool start(const std::vector<std::string>& extra, const std::string& cwd) {
        for (int attempt = 0; attempt < 3; attempt++) {
            if (start_once(extra, cwd)) return true;
            stop();
            seen.clear();
        }
        return false;
    }

    bool start_once(const std::vector<std::string>& extra, const std::string& cwd) {
        port = free_port();
        int pin[2], pout[2];
        if (pipe(pin) || pipe(pout)) return false;
        std::vector<std::string> args = {"openssl", "s_server", "-tls1_3", "-accept",
                                         "127.0.0.1:" + std::to_string(port), "-naccept", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid = fork();
        if (pid == 0) {
            dup2(pin[0], 0);
            dup2(pout[1], 1);
            dup2(pout[1], 2);
            ::close(pin[1]);
            ::close(pout[0]);
            if (chdir(cwd.c_str()) != 0) _exit(127);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp("openssl", argv.data());
            _exit(127);
        }
        ::close(pin[0]);
        ::close(pout[1]);
        in = pin[1];
        out = pout[0];
        return wait_for("ACCEPT", 10000);
    }

    // Reads the server's output until `word` shows up.
    std::string seen;
    bool wait_for(const std::string& word, int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (seen.find(word) == std::string::npos) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd pf{out, POLLIN, 0};
            if (::poll(&pf, 1, left) <= 0) return false;
            char buf[1024];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return false;
            seen.append(buf, size_t(n));
        }
        return true;
    }

    void type(const std::string& text) {
        if (::write(in, text.data(), text.size()) < 0) return;
    }

    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
        pid = -1;
        in = out = -1;
    }
    ~Server() { stop(); }
};

inline void collect_log(void* ctx, std::string_view text) { static_cast<std::string*>(ctx)->append(text); }

}  // namespace tlstest

namespace tlstest {

// Certificates made once per test binary, both roots trusted, the socket transport and
// the system's random source in place.
struct TlsRig : ::testing::Test {
    static testutil::ScratchDir* dir;
    static std::vector<crypto::OwnedAnchor>* roots;

    static void SetUpTestSuite() {
        if (dir) return;
        dir = new testutil::ScratchDir;
        std::atexit([] { delete dir; });  // kept for every suite of the binary, removed at its end
        std::string src = getenv("VESK_SOURCE") ? getenv("VESK_SOURCE") : ".";
        testutil::run("bash " + src + "/tests/crypto/make_certs.sh " + dir->path);
        const char* names[] = {"root-rsa", "root-ec", "root-ed"};
        roots = new std::vector<crypto::OwnedAnchor>(3);
        for (int i = 0; i < 3; i++) {
            auto der = testutil::read_bytes(*dir / (std::string(names[i]) + ".der"));
            crypto::trust_anchor_from_cert(der.data(), der.size(), (*roots)[i]);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(testutil::have_openssl());
        crypto::trust_anchors_set(*roots);
        crypto::random_set_source(system_random);
        net::tls_set_transport(&kSocketTransport);
    }
    void TearDown() override {
        SocketLink::close();
        net::tls_set_deadline(0);
        crypto::trust_anchors_set({});
        crypto::cert_clock_set(crypto::kBuildTime);
        net::tls_set_transport(nullptr);
        crypto::random_set_source(nullptr);
    }

    // s_server with a leaf, its key and intermediate, plus any further options.
    static std::vector<std::string> server_args(const std::string& leaf, const std::string& inter,
                                                std::vector<std::string> extra = {}) {
        std::vector<std::string> a = {"-cert", *dir / (leaf + ".pem"), "-key", *dir / (leaf + ".key")};
        if (!inter.empty()) {
            a.push_back("-cert_chain");
            a.push_back(*dir / (inter + ".pem"));
        }
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};
inline testutil::ScratchDir* TlsRig::dir = nullptr;
inline std::vector<crypto::OwnedAnchor>* TlsRig::roots = nullptr;

}  // namespace tlstest
