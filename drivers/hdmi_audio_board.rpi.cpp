// The audio seam on the image: the HDMI audio driver over MMIO, the generic timer and
// the firmware's EDID.
#include "board/audio.h"
#include "drivers/hdmi_audio.h"
#include "drivers/mailbox.h"
#include "drivers/mmio_regs.h"

namespace {

struct MmioHdmi final : drivers::MmioRegs<drivers::HdmiRegs> {
    void edid(uint8_t record[129]) override { drivers::mailbox_get_edid(record); }
};

MmioHdmi mmio_hdmi;

}  // namespace

namespace board {

void board_audio_set_render(AudioRender render) { drivers::hdmi_audio_set_render(render); }
bool board_audio_start(bool verbose) { return drivers::hdmi_audio_start(mmio_hdmi, verbose); }
void board_audio_refill() { drivers::hdmi_audio_refill(mmio_hdmi); }
void board_audio_tone() { drivers::hdmi_tone_test(mmio_hdmi); }
void board_audio_select(int port) { drivers::hdmi_audio_select_port(mmio_hdmi, port); }

}  // namespace board
