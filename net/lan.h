#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The LAN peer service behind the net_* builtins. Until the network stack is in,
// these answer like a machine with no network: nothing happens, texts are empty,
// the status and peer count are 0.
void net_host(uint16_t port);
void net_join(std::string_view host, uint16_t port);
void net_send(std::string_view text);
void net_send_to(uint64_t peer, std::string_view text);
std::string net_recv();
std::string net_recv_from();
std::string net_events();
std::string net_clients();
void lan_poll();
uint8_t lan_status();
uint64_t lan_peer_count();
void net_close();
std::string net_test(uint16_t port);
void net_announce(uint16_t port, std::string_view text);
void net_announce_stop();
std::string net_discover(uint16_t port);
