#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/http.h"

namespace desktop {

// The services of other subsystems that the console, the setup form and the desktop
// builtins call. Each is one thin call; where the subsystem is not in the tree yet it
// answers with its failure result and says so on the console.

// Key bytes: the serial port polled (the FIFO where the board has no receive
// interrupt), then next_key_byte. -1 when none is waiting.
int poll_key_byte();
bool usb_attached(int kind);  // 0 keyboard, 1 mouse

// Whole milliseconds since boot.
uint64_t uptime_ms_now();

// Board name line of the current board kind, without the line feed.
const char* board_name_line();
uint8_t current_board_kind();

// Devices.
void call_rp1_usb_probe();
void call_wifi_probe();
void call_storage_mount();
bool call_card_mounted();
// Why the mounted card takes no writes (it was found damaged), or "".
const char* call_card_refusal();
void call_sd_format();
bool call_hdmi_audio_start();
void call_hdmi_tone_test();
void call_hdmi_audio_select(int output);

// Wired network (the shared start flags live with the network stack).
// Starts the controller once (shared eth_started / eth_ready); true when it is up.
bool call_eth_start();
// The link of the PHY after two status reads; false without a PHY or on a failed read.
bool call_eth_link_up();
// The desktop start's lease (given up after 12 s of silence) and the console command's
// (about a minute; `waiting` is called once when the first wait has run out).
bool call_dhcp_lease();
bool call_dhcp_lease_command(void (*waiting)());
void call_eth_dump();
uint32_t call_own_ip();   // first octet in the byte stored first
uint32_t call_gateway_ip();
net::HttpResult call_http_get(std::string_view url);
void call_pkg_sync();
void call_pkg_list(std::string_view query);
bool call_pkg_install(std::string_view name);
// What `vesk run` starts the last installed package by, or "" when nothing of it runs.
std::string call_pkg_run_target();

// The language runner: an error text, or none when the program ran.
std::optional<std::string> call_run_path(std::string_view path, std::span<const std::string> args);
std::optional<std::string> call_run_source(std::string_view source);

// Free 4 KiB page frames of the page-frame allocator.
uint64_t call_free_frames();

}  // namespace desktop
