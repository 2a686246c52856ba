#pragma once
// One whole frame of an exported game: the clocks, input, game_update, game_render over
// the whole window, present, Esc and the screenshot automation of the command line.
// The main program calls game_boot, then game_frame while the window is open and
// game_quit is below 0.5, then game_shutdown.
namespace rt {

// The step is the time since the previous frame clamped to 0..0.05 s. Inside the
// editor (game_embedded) it only advances, updates and draws. Gives 0.
double game_frame();

}  // namespace rt
