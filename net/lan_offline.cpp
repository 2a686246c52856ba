// The LAN peer service of a machine without a network stack yet.
#include "net/lan.h"

void net_host(uint16_t) {}
void net_join(std::string_view, uint16_t) {}
void net_send(std::string_view) {}
void net_send_to(uint64_t, std::string_view) {}
std::string net_recv() { return {}; }
std::string net_recv_from() { return {}; }
std::string net_events() { return {}; }
std::string net_clients() { return {}; }
void lan_poll() {}
uint8_t lan_status() { return 0; }
uint64_t lan_peer_count() { return 0; }
void net_close() {}
std::string net_test(uint16_t) { return {}; }
void net_announce(uint16_t, std::string_view) {}
void net_announce_stop() {}
std::string net_discover(uint16_t) { return {}; }

namespace net {
void lan_forget() {}
}
