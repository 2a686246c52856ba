#include "net/net_config.h"

#include "net/net_reset.h"

namespace net {

namespace {
NetConfig config;
}

NetConfig& net_config() { return config; }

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
