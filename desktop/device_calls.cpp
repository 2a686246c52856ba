/*
 * Forwards calls from the desktop code to the board, driver, storage, audio, network and language
 * subsystems, so that callers need only this one header. Most functions pass straight through and
 * keep no state here; the few with logic of their own choose an order of calls, convert a value or
 * turn a status into text.
 */
#include "desktop/device_calls.h"

#include <cstring>

#include "board/sdcard.h"
#include "board/audio.h"
#include "daw/engine.h"
#include "drivers/usb_rp1.h"
#include "drivers/wifi.h"
#include "board/serial.h"
#include "board/usb_input.h"
#include "board/timer.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/frames.h"
#include "kernel/kernel_init.h"
#include "kernel/key_input.h"
#include "kernel/serial_ring.h"
#include "lang/runner.h"
#include "net/dhcp.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/veskfu.h"
#include "runtime/rt_table.h"
#include "fs/block_device.h"
#include "fs/current_users.h"
#include "fs/mbr.h"
#include "fs/object_store.h"
#include "fs/storage_mount.h"
#include "fs/volume.h"
#include "runtime/paths.h"

using namespace board;
using namespace kernel;
using namespace drivers;
using namespace runtime;
using namespace lang;
using namespace daw;

namespace desktop {

using namespace veskfs;

int poll_key_byte() {
    board_serial_poll();
    return next_key_byte();
}
bool usb_attached(int kind) { return board::usb_hid_attached(kind); }

uint64_t uptime_ms_now() { return uptime_ms(); }

const char* board_name_line() { return board_name(board_kind); }
uint8_t current_board_kind() { return board_kind; }

void call_rp1_usb_probe() { rp1_usb_probe(); }
void call_wifi_probe() { wifi_probe(); }
void call_storage_mount() { storage_mount(); }
bool call_card_mounted() { return card_volume().mounted; }
// Without a mounted card the answer is "" and writable() is not asked, so an empty text alone does
// not show that a card is there; call_card_mounted tells the two apart.
const char* call_card_refusal() {
    Volume& card = card_volume();
    return card.mounted ? status_text(writable(card)) : "";
}
void call_sd_format() {
    if (!sd_init()) return;
    MbrPlacement place = mbr_scan();
    Volume& card = card_volume();
    // The test of place.ok comes first, so nothing is formatted when the partition scan found no
    // place for the volume. User names and default files are written only once the format has
    // succeeded.
    if (!place.ok || format(card, block_device(), place.base) != Status::ok) {
        console_write("storage: format failed\n");
        return;
    }
    console_write("storage: veskfs formatted after the partitions\n");
    set_user_names(card, "vesk");
    write_default_files(card);
}
// The workstation's mixer is what the stream plays; registered before any start.
bool call_hdmi_audio_start() {
    board_audio_set_render(daw_render);
    return board_audio_start(false);
}
void call_hdmi_tone_test() {
    board_audio_set_render(daw_render);
    board_audio_tone();
}
void call_hdmi_audio_select(int output) {
    board_audio_set_render(daw_render);
    board_audio_select(output);
}

bool call_eth_start() { return net::eth_ensure_up(); }
bool call_eth_link_up() { return net::eth_link_up(); }
bool call_dhcp_lease() { return net::dhcp_lease(); }
bool call_dhcp_lease_command(void (*waiting)()) { return net::dhcp_lease(net::DhcpPatience::kCommand, waiting); }
void call_eth_dump() { net::eth_dump(); }
uint32_t call_own_ip() {
    uint32_t v;
    memcpy(&v, net::net_config().own.data(), 4);
    return v;
}
uint32_t call_gateway_ip() {
    uint32_t v;
    memcpy(&v, net::net_config().gateway.data(), 4);
    return v;
}
net::HttpResult call_http_get(std::string_view url) { return net::http_request("GET", url, "", ""); }
void call_pkg_sync() { net::pkg_sync(); }
void call_pkg_list(std::string_view query) { net::pkg_list(query); }
bool call_pkg_install(std::string_view name) { return net::pkg_install(name); }
// The first installed path that run_entry accepts wins, so the order of the list decides. The
// result is a copy and does not depend on the list staying alive.
std::string call_pkg_run_target() {
    for (const std::string& path : net::pkg_installed_paths())
        if (run_entry(path)) return path;
    return {};
}

std::optional<std::string> call_run_path(std::string_view path, std::span<const std::string> args) {
    return run_path(path, std::vector<std::string>(args.begin(), args.end()));
}
std::optional<std::string> call_run_source(std::string_view source) { return run_source(source); }

// Converts KiB to 4 KiB frames: 1024 KiB free gives 256.
uint64_t call_free_frames() { return frame_free_kib() / 4; }

}  // namespace desktop
