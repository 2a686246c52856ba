#pragma once

namespace daw {

// Sound over HDMI. Not in this build: starting it and the tone test say so, and
// choosing an output does nothing.
void hdmi_audio_start();
void hdmi_tone_test();
void hdmi_audio_select(int output);

}  // namespace daw
