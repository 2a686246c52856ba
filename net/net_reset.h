#pragma once

// Back to the state at power-on, for tests: every module's state and the port's start.
namespace net {

void net_stack_reset();

void eth_forget_start();
void arp_forget();
void udp_forget();
void tcp_forget();
void http_forget();
void lan_forget();
void dhcp_forget();

}  // namespace net
