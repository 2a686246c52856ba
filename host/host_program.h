#pragma once

namespace host {

// Start-up shared by the host commands that run a program with a window (vesk run,
// veskdev).

// Whether a window can show: there is a display and VESK_HEADLESS is not set.
bool window_can_show();

// Opens the SDL window the first time the program's window exists and presents (the
// window then pumps its own events in the same poll), unless there is no display or
// VESK_HEADLESS is set.
void show_window_when_opened();

// The kernel comes up before the program, quietly: its bring-up log is not the
// program's output. The start-up picture waits until the program uses the screen.
void quiet_kernel_init();

}  // namespace host
