#include "net/net_config.h"

#include "net/eth.h"
#include "net/net_reset.h"

namespace net {

namespace {
NetConfig config;
}

NetConfig& net_config() { return config; }

const char* net_unready() {
    if (!eth_ensure_up()) return "no network: the wired port is not up";
    // Without an address nothing can be asked of anyone: no name lookup, no connection.
    if (config.own == kNoIp) return "no network: this machine has no address (run `dhcp` for one)";
    return nullptr;
}

void net_stack_reset() {
    config = NetConfig{};
    eth_forget_start();
    arp_forget();
    udp_forget();
    tcp_forget();
    http_forget();
    lan_forget();
    dhcp_forget();
}

}  // namespace net
