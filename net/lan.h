#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The LAN peer service behind the net_* builtins: one host with up to 8 peers, or one
// joined connection; lines of text ended by a line feed; UDP announce and discover.
// All work happens in lan_poll passes inside the builtins.
namespace net {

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

constexpr size_t kLanPeerMax = 8;
// What a joiner past the last free place is sent before its connection is closed.
constexpr std::string_view kLanFullLine = "full\n";
// A peer that sends this many bytes without a line feed is dropped as if it closed.
constexpr size_t kLanPendingMax = 65536;
// Past this many announcers heard, those silent for 5 s go, then the oldest.
constexpr size_t kLanHeardMax = 256;
size_t lan_heard_count();

}  // namespace net
