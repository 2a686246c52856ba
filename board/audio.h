#pragma once
#include <cstdint>

namespace board {

// The audio sink. rpi: HDMI audio on the Pi 5 (drivers/hdmi_audio.h), refused on other
// boards; host: the same ring and fill, its play position moved by the clock, and the
// played samples appended to the WAV file named by VESK_AUDIO_WAV (no file: refused).

// The mixer the stream plays when no test tone does: 1,024 interleaved 16-bit stereo
// frames, or nullptr for silence. Registered at start-up by the layer that owns it.
using AudioRender = const int16_t* (*)();
void board_audio_set_render(AudioRender render);

// Brings the stream up; true when it runs (or already ran).
bool board_audio_start(bool verbose);
// Refills the chunks the stream has played since the last call (at most 8).
void board_audio_refill();
// The console's test tone: starts the stream and plays 2 s of 440 Hz.
void board_audio_tone();
// Forces output port 0 or 1 and plays the test tone there.
void board_audio_select(int port);

}  // namespace board
