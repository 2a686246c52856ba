#include "daw/hdmi_audio.h"

#include "kernel/console.h"

using namespace kernel;

namespace daw {

void hdmi_audio_start() { console_not_available("hdmi audio"); }
void hdmi_tone_test() { console_not_available("hdmi audio"); }
void hdmi_audio_select(int) {}

}  // namespace daw
