#pragma once
#include <cstdint>

#include "drivers/phys_regs.h"

namespace drivers {

// The Pi 5's HDMI audio: IEC-958 subframes from a 64 KiB ring of 8 chunks, carried by
// DMA channel 0 to the MAI of one HDMI port, paced by the port's DREQ. Polled: the
// refill rule, applied once per frame, rewrites the chunks the DMA has left. Registers
// come through an accessor (MMIO on the image, a recording fake in host tests).
struct HdmiRegs : PhysRegs {
    // EDID block 0 as the firmware's 129-byte record (byte 0: 1 when valid).
    virtual void edid(uint8_t record[129]) = 0;
};

// 1,024 interleaved 16-bit stereo frames, or nullptr for silence.
using AudioRender = const int16_t* (*)();

struct HdmiAudioState {
    uint64_t ring;
    uint64_t control_blocks;
    uint64_t next_chunk;
    uint64_t tone_end;
    uint32_t frame_counter;
    float tone_phase;
};

struct HdmiPort {
    const char* name;
    uint64_t controller, ram_packet;
    uint64_t mai_group;
    uint32_t dreq, misc_bit;
};
extern const HdmiPort kHdmiPorts[2];

constexpr uint32_t kAudioChunks = 8;
constexpr uint32_t kAudioChunkFrames = 1024;
constexpr uint32_t kAudioChunkBytes = kAudioChunkFrames * 8;
constexpr uint64_t kAudioRingBytes = kAudioChunks * kAudioChunkBytes;
constexpr uint64_t kMaiBase = 0x107c720000ull;
constexpr uint64_t kDvpMiscConfig = 0x107c700008ull;
constexpr uint64_t kDmaCs = 0x1000010000ull;
constexpr uint64_t kDmaConblkAd = 0x1000010004ull;
constexpr uint64_t kDmaDebug = 0x1000010020ull;

// The mixer the fill calls when no tone plays; registered by the audio workstation.
void hdmi_audio_set_render(AudioRender render);

bool hdmi_audio_start(HdmiRegs& regs, bool verbose);
void hdmi_audio_fill(HdmiAudioState& state, uint32_t chunk, uint64_t now_ms);
// The refill rule: up to 8 chunks behind the DMA's control block.
void hdmi_audio_refill(HdmiRegs& regs);
void hdmi_tone_test(HdmiRegs& regs);
// The tone on a running stream, refilled through these registers, and the lines after it.
void hdmi_tone_play(HdmiRegs& regs);
void hdmi_audio_select_port(HdmiRegs& regs, int port);

// Pieces of the stream, for tests and the host's player.
uint32_t hdmi_subframe(int16_t sample, uint32_t preamble, bool status_bit);
bool hdmi_channel_status_bit(uint32_t position);
int16_t hdmi_tone_sample(float phase);
uint32_t hdmi_cts_khz(const uint8_t record[129]);
int hdmi_choose_port(uint32_t hotplug0, uint32_t scheduler0, uint32_t hotplug1, uint32_t scheduler1);
// Writes the eight control blocks of a ring for a port.
void hdmi_write_control_blocks(const HdmiAudioState& state, const HdmiPort& port);
// Memory for the ring and its control blocks; false (with the line) when it runs out.
bool hdmi_audio_memory(HdmiAudioState& state);

// The driver's state: running flag, ports, the stream.
struct HdmiAudioDriver {
    bool running;
    int current_port;
    int forced_port;  // -1 for none
    HdmiAudioState state;
};
extern HdmiAudioDriver hdmi_audio;
// Back to never started (tests).
void hdmi_audio_forget();

}  // namespace drivers
