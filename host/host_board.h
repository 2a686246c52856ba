#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace board {

// Host-only controls of the board seam, for tests and the host commands.

// Everything written to the serial port since the last call (also echoed to stdout
// unless host_console_echo(false)).
std::string host_console_take();
void host_console_echo(bool on);

// Feeds bytes as if they arrived on the serial port.
void host_serial_feed(const std::string& bytes);
// Reads stdin (non-blocking) into the serial ring on each poll.
void host_serial_use_stdin(bool on);

// Runs `handler` as an interrupt of the board would come: at once, or, while the main
// flow holds interrupts off (board_irq_mask), when it lets them in again.
void host_irq_raise(std::function<void()> handler);

// Pins the generic-timer counter to a value (tests); host_clock_release() goes back to
// the monotonic clock.
void host_clock_set(uint64_t counter);
void host_clock_release();

// The screen size the framebuffer takes at start-up, without margins, so that a window
// of exactly that size fills it (the editor's --size). Called before kernel start-up.
void host_framebuffer_size(uint32_t width, uint32_t height);

// Writes the framebuffer as a PNG file; false when there is none or the write fails.
bool host_framebuffer_png(const std::string& path);
// 0x00RRGGBB pixels, rows row_words apart, as an 8-bit RGB PNG file (empty on failure).
std::vector<uint8_t> host_png_encode(const uint32_t* pixels, uint32_t width, uint32_t height, size_t row_words);
// The whole file; false when it cannot be written or bytes is empty.
bool host_write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Where board_halt goes. The default ends the process; tests install a handler that
// throws or longjmps to observe a panic.
void host_set_halt_handler(std::function<void()> handler);

// USB input as the drivers would record it (see board/usb_input.h): attach or detach a
// keyboard (kind 0) or mouse (kind 1), queue key bytes, set the keyboard report, apply
// mouse reports. The hook runs inside every usb_poll (the SDL window pumps events there).
void host_usb_attach(int kind, bool attached);
void host_usb_keys(const std::string& bytes);
void host_usb_report(const uint8_t report[8]);
void host_mouse_report(uint8_t buttons, int dx, int dy, int wheel);
void host_usb_set_poll_hook(std::function<void()> hook);

// Shows the framebuffer in an SDL2 window whose mouse and keys feed the USB input
// records (a mouse and keyboard count as attached while it is open). Events are read
// and the window redrawn inside usb_poll. False without SDL2 or without a display.
bool host_window_open(int scale);
void host_window_close();

// Runs in place of every pause of a polling loop (board_yield) and of every idle wait
// (board_idle); tests advance a virtual clock (host_clock_set) and play a network peer
// there. Empty: a short sleep.
void host_set_yield_hook(std::function<void()> hook);

// The wired port as an in-process queue pair (fresh and empty, link up, MAC
// 02:56:65:73:6B:4F) instead of the TAP device that VESK_TAP names. Frames the stack
// sends are taken with host_nic_take_sent; frames for the stack are queued with
// host_nic_deliver. VESK_NIC_FAULTS=seed drops, duplicates and reorders frames both
// ways on either kind of port.
void host_nic_use_queues();
void host_nic_deliver(const std::vector<uint8_t>& frame);
bool host_nic_take_sent(std::vector<uint8_t>& frame);
void host_nic_set_link(bool up);
void host_nic_set_mac(const uint8_t mac[6]);

// The random source becomes a generator with this seed (tests); the OS source otherwise.
void host_random_seed(uint64_t seed);

}  // namespace board
