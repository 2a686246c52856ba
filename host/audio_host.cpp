// The audio seam on the host. Without VESK_AUDIO_WAV the driver answers as on a board
// without HDMI audio. With it, the driver's ring, fill and test tone run as on the Pi 5,
// the DMA's position is the clock's (48,000 frames a second), and every chunk the
// position has passed is appended to that WAV file just before the refill rewrites it.
#include <cstdio>
#include <cstdlib>

#include "board/audio.h"
#include "board/cpu.h"
#include "drivers/hdmi_audio.h"
#include "host/null_regs.h"
#include "kernel/phys.h"
#include "kernel/uptime.h"

using namespace drivers;

namespace {

struct RefusingHdmi final : host::NullRegs<HdmiRegs> {
    void edid(uint8_t record[129]) override { record[0] = 0; }
};

void append_chunk(uint64_t chunk);

// The DMA as the clock moves it: CONBLK_AD of the block being played, CS active while the
// stream runs. Reading the position first records every chunk played since the last read,
// as the ring holds it now: a refill that comes later than the ring lasts hears the
// chunks it did not rewrite played again, as the real DMA replays them.
struct ClockDma final : host::NullRegs<HdmiRegs> {
    uint64_t start_us = 0, recorded = 0;
    uint32_t read(uint64_t address) override {
        if (address == kDmaCs) return hdmi_audio.running ? 1 : 0;
        if (address != kDmaConblkAd) return 0;
        uint64_t played = (kernel::uptime_us() - start_us) * 48000 / 1000000 / kAudioChunkFrames;
        for (; recorded < played; recorded++) append_chunk(recorded % kAudioChunks);
        return static_cast<uint32_t>((hdmi_audio.state.control_blocks + 32 * (played % kAudioChunks)) / 32);
    }
    // The stream's clock runs on while the driver waits; tests move a pinned clock in the yield.
    void wait_us(uint32_t us) override {
        uint64_t until = kernel::uptime_us() + us;
        while (kernel::uptime_us() < until) board::board_yield();
    }
    void edid(uint8_t record[129]) override { record[0] = 0; }
};

RefusingHdmi refusing;
ClockDma clock_dma;
std::FILE* wav = nullptr;
uint32_t wav_bytes = 0;

void put_le(uint8_t* p, uint32_t v, int n) {
    for (int i = 0; i < n; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void write_wav_header() {
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0};
    put_le(h + 4, 36 + wav_bytes, 4);
    put_le(h + 24, 48000, 4);
    put_le(h + 28, 48000 * 4, 4);
    put_le(h + 32, 4, 2);
    put_le(h + 34, 16, 2);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put_le(h + 40, wav_bytes, 4);
    std::fseek(wav, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, wav);
    std::fseek(wav, 0, SEEK_END);
}

// The samples of one chunk back out of their subframes (bits 12 to 27).
void append_chunk(uint64_t chunk) {
    if (!wav) return;
    const uint8_t* src = kernel::phys_ptr(hdmi_audio.state.ring + chunk * kAudioChunkBytes);
    uint8_t out[kAudioChunkFrames * 4];
    for (uint32_t i = 0; i < kAudioChunkFrames * 2; i++) {
        uint32_t w = src[4 * i] | src[4 * i + 1] << 8 | src[4 * i + 2] << 16 | uint32_t{src[4 * i + 3]} << 24;
        put_le(out + 2 * i, (w >> 12) & 0xffff, 2);
    }
    std::fwrite(out, 1, sizeof out, wav);
    wav_bytes += sizeof out;
    write_wav_header();
}

}  // namespace

namespace board {

void board_audio_set_render(AudioRender render) { hdmi_audio_set_render(render); }

bool board_audio_start(bool verbose) {
    if (hdmi_audio.running) return true;
    const char* path = std::getenv("VESK_AUDIO_WAV");
    if (!path || !*path) return hdmi_audio_start(refusing, verbose);
    if (!hdmi_audio_memory(hdmi_audio.state)) return false;
    if (wav) std::fclose(wav);
    wav = std::fopen(path, "wb");
    if (!wav) return false;
    wav_bytes = 0;
    write_wav_header();
    HdmiAudioState& s = hdmi_audio.state;
    s.next_chunk = 0;
    s.tone_end = 0;
    s.frame_counter = 0;
    s.tone_phase = 0;
    for (uint32_t i = 0; i < kAudioChunks; i++) hdmi_audio_fill(s, i, kernel::uptime_ms());
    clock_dma.start_us = kernel::uptime_us();
    clock_dma.recorded = 0;
    hdmi_audio.running = true;
    return true;
}

void board_audio_refill() {
    if (!hdmi_audio.running || !wav) return;
    hdmi_audio_refill(clock_dma);
}

// The driver's tone through the same ring, with its lines; the host has no MAI to dump.
void board_audio_tone() {
    if (!board_audio_start(true) || !wav) return;
    hdmi_tone_play(clock_dma);
}

void board_audio_select(int port) {
    hdmi_audio.forced_port = port == 1 ? 1 : 0;
    board_audio_tone();
}

}  // namespace board
