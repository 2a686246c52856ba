// net-fetch IP PORT PATH OUT: leases an address on the wired port (VESK_TAP), sends
// GET PATH over one TCP connection and writes the bytes received until the server
// closes to OUT. Prints "complete: N bytes in T us" (connect to close) when the server's FIN arrived in order (the stream
// is whole), "failed" otherwise; with --connects N instead, opens and closes N
// connections and prints each set-up time in microseconds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/system_register.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/uptime.h"
#include "net/dhcp.h"
#include "net/dns.h"
#include "net/tcp.h"

using namespace board;
using namespace kernel;

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc != 5) {
        fprintf(stderr, "usage: net-fetch IP PORT PATH OUT | net-fetch IP PORT --connects N\n");
        return 2;
    }
    kernel_ensure_init();
    host_console_echo(false);
    auto ip = net::parse_ipv4(argv[1]);
    uint16_t port = static_cast<uint16_t>(atoi(argv[2]));
    if (!ip || !net::dhcp_lease()) {
        printf("failed: no lease\n");
        return 1;
    }
    if (std::string(argv[3]) == "--connects") {
        for (int i = 0, n = atoi(argv[4]); i < n; i++) {
            uint64_t t0 = uptime_us();
            net::TcpConnect c = net::tcp_connect(*ip, port, 5000000);
            uint64_t t1 = uptime_us();
            if (c.ok) {
                printf("%llu\n", static_cast<unsigned long long>(t1 - t0));
            } else {
                printf("failed: connect %d\n", i);
            }
            net::tcp_close(c.slot);
            // The next local port comes from the millisecond clock: let it move on, or
            // the server would still hold the closed connection under the same ports.
            uint64_t until = uptime_us() + 2000;
            while (uptime_us() < until) {
            }
        }
        return 0;
    }
    uint64_t t0 = uptime_us();
    net::TcpConnect c = net::tcp_connect(*ip, port, 5000000);
    if (!c.ok) {
        printf("failed: connect\n");
        return 1;
    }
    std::string request = std::string("GET ") + argv[3] + " HTTP/1.0\r\nConnection: close\r\n\r\n";
    net::tcp_write(c.slot, reinterpret_cast<const uint8_t*>(request.data()), request.size());
    FILE* out = fopen(argv[4], "wb");
    if (!out) return 2;
    uint8_t buf[65536];
    size_t total = 0;
    while (size_t n = net::tcp_recv_wait(c.slot, buf, sizeof buf, 3000000)) {
        fwrite(buf, 1, n, out);
        total += n;
    }
    fclose(out);
    const net::TcpSlot& s = net::tcp_slot(c.slot);
    bool whole = s.peer_finished;
    if (whole) {
        printf("complete: %zu bytes in %llu us\n", total, static_cast<unsigned long long>(uptime_us() - t0));
    } else {
        printf("failed after %zu bytes (state %d, %d stored)\n", total, static_cast<int>(s.state),
               net::tcp_ooo_count(c.slot));
    }
    net::tcp_close(c.slot);
    return whole ? 0 : 1;
}
