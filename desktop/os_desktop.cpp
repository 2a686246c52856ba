/*
 * Starts the desktop's devices and answers questions about the system. os_boot does its work once,
 * guarded by a flag: the home files are entered first, then USB, storage, network and audio follow
 * in that order. os_console hands over to the text shell until its loop ends, and os_app_run runs
 * a program by reference. os_info reads the current device state and, once the setup form has been
 * applied, that form's record.
 */
#include <array>
#include <span>

#include "base/text.h"
#include "base/theme.h"
#include "board/framebuffer.h"
#include "desktop/console_loop.h"
#include "desktop/device_calls.h"
#include "desktop/os_builtins.h"
#include "desktop/setup_form.h"
#include "desktop/shell.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/fbcon.h"
#include "kernel/splash.h"
#include "runtime/embedded_files.h"

using namespace base;
using namespace board;
using namespace kernel;
using namespace runtime;

namespace desktop {

namespace {

// Set by the first os_boot and not cleared again.
bool desktop_started = false;

// Only a view: the text behind s must outlive the span.
std::span<const uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string u64_text(uint64_t v) { return std::to_string(v); }

}  // namespace

// Each step needs the one before it, so the first failure ends the sequence. Nothing is returned,
// and os_boot carries on without a network.
void os_start_network() {
    if (!call_eth_start()) return;
    if (!call_eth_link_up()) {
        console_write("net: no link -- plug in a cable and run `dhcp`\n");
        return;
    }
    if (!call_dhcp_lease()) console_write("net: DHCP got no lease (run `dhcp` to retry)\n");
}

void os_add_home_files() {
    // The user part is always "vesk": these rows are the image's own home.
    for (const char* folder : kHomeFolders) {
        // The empty .keep file gives each folder a path in the table, even one that holds no
        // sample file.
        embedded_add(std::string("home/vesk/") + folder + "/.keep", {});
    }
    for (const SampleFile& f : os_sample_files()) {
        embedded_add(std::string("home/vesk/") + f.name, bytes_of(f.contents));
    }
}

bool os_boot() {
    if (desktop_started) return false;
    // Set before the work starts, so a call made during start-up does not run the steps again.
    desktop_started = true;
    console_write("VeskOS aarch64 (Raspberry Pi) -- starting the desktop\n");
    os_add_home_files();
    call_rp1_usb_probe();
    call_storage_mount();
    os_start_network();
    return call_hdmi_audio_start();
}

void os_console(std::string_view command) {
    boot_splash();
    if (framebuffer_info.present) fbcon_reset();
    console_write("VeskOS console -- type 'exit' to return to the desktop, 'help' for commands.\n");
    if (!command.empty()) {
        // Prompt and command are echoed so that the screen reads as if the command had been typed.
        console_write(kShellPrompt);
        console_write(command.data(), command.size());
        console_write("\n");
        shell_exec(command);
    }
    console_loop(true);
    console_mirror = false;
}

bool os_app_run(std::string_view reference) {
    // The prefix is five characters long: "vesk:Scripts/hello.vesk" runs the path
    // "Scripts/hello.vesk".
    if (reference.size() < 5 || reference.substr(0, 5) != "vesk:") return false;
    auto error = call_run_path(reference.substr(5), {});
    if (!error) return true;
    console_write(error->data(), error->size());
    console_write("\n");
    return false;
}

std::string os_user() { return "vesk"; }

// An unknown key gives empty text, and so do the setup form's keys until the form has been
// applied.
std::string os_info(std::string_view key) {
    if (key == "ip") {
        uint32_t ip = call_own_ip();
        if (ip == 0) return "";
        return ipv4_text(ip);
    }
    if (key == "user") return "vesk";
    if (key == "board") {
        switch (current_board_kind()) {
            case 0: return "Raspberry Pi 3";
            case 1: return "Raspberry Pi 4";
            case 2: return "Raspberry Pi 5";
            default: return "Raspberry Pi";
        }
    }
    if (key == "mouse") return usb_attached(1) ? "USB mouse" : "none";
    if (key == "keyboard") return usb_attached(0) ? "USB keyboard" : "serial only";
    // 256 frames make one MiB, rounded down: 51300 free frames read as "200 MiB free".
    if (key == "memory") return u64_text(call_free_frames() / 256) + " MiB free";
    if (key == "display") return u64_text(fb_visible_width()) + " x " + u64_text(fb_visible_height());
    if (key == "network") return "not available yet";
    // The answers of the setup form, once it has been applied (passwords never).
    if (setup_record.applied) {
        const SetupRecord& r = setup_record;
        if (key == "hostname") return r.hostname;
        if (key == "language") return setup_language_name(r.language);
        if (key == "timezone") return setup_time_zone_name(r.time_zone);
        if (key == "username") return r.username;
        if (key == "ssh") return r.ssh ? "enabled" : "disabled";
        if (key == "ssh_port") return r.ssh_port;
    }
    return "";
}

// Built from the same list as os_add_home_files, so the folders named here are those entered into
// the file table.
std::vector<std::string> os_home_folders() { return {kHomeFolders.begin(), kHomeFolders.end()}; }

}  // namespace desktop
