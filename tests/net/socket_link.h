#pragma once
// A TLS transport over a Linux TCP socket to 127.0.0.1 (every host name resolves there),
// for the TLS tests and the benchmark.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "net/tls_transport.h"

namespace tlstest {

// Everything the client received in this run, for recording a flight.
inline std::vector<uint8_t>& received() {
    static std::vector<uint8_t> r;
    return r;
}
inline std::vector<uint8_t>& sent() {
    static std::vector<uint8_t> s;
    return s;
}

struct SocketLink {
    // Whether received() and sent() keep the bytes: the replay tests read them; the
    // benchmark turns it off so that its figures are the client's alone.
    static bool& keep_flights() {
        static bool k = true;
        return k;
    }
    static int& fd() {
        static int f = -1;
        return f;
    }
    static bool resolve(std::string_view, uint32_t& a) {
        a = 0x7f000001;
        return true;
    }
    static bool connect(uint32_t a, uint16_t port) {
        if (fd() >= 0) ::close(fd());
        received().clear();
        sent().clear();
        fd() = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(a);
        int one = 1;
        setsockopt(fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return ::connect(fd(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    static bool send(const uint8_t* p, size_t n) {
        if (fd() < 0 || n > 1400) return false;
        if (keep_flights()) sent().insert(sent().end(), p, p + n);
        return ::send(fd(), p, n, MSG_NOSIGNAL) == ssize_t(n);
    }
    static size_t recv(uint8_t* p, size_t cap, uint64_t timeout_us) {
        if (fd() < 0 || cap == 0) return 0;
        pollfd pf{fd(), POLLIN, 0};
        if (::poll(&pf, 1, int(timeout_us / 1000)) <= 0) return 0;
        ssize_t n = ::recv(fd(), p, cap, 0);
        if (n <= 0) return 0;
        if (keep_flights()) received().insert(received().end(), p, p + n);
        return size_t(n);
    }
    static void close() {
        if (fd() >= 0) ::close(fd());
        fd() = -1;
    }
};

inline const net::TlsTransport kSocketTransport{SocketLink::resolve, SocketLink::connect, SocketLink::send,
                                                SocketLink::recv};

// A port on 127.0.0.1 that nothing listens on now.
inline uint16_t free_port() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(0x7f000001);
    ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    uint16_t port = ntohs(sa.sin_port);
    ::close(s);
    return port;
}

}  // namespace tlstest
