// HDMI audio on the BCM2712: port choice, MAI and CTS programming, the audio infoframe,
// a looping DMA over 8 control blocks, and the fill of IEC-958 subframes.
#include "drivers/hdmi_audio.h"

#include <bit>
#include <cmath>

#include "drivers/dma_pages.h"
#include "drivers/xhci_memory.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/dma_window.h"
#include "kernel/frames.h"
#include "kernel/print.h"

using namespace kernel;

namespace drivers {

// The index is the port number used throughout. dreq paces the DMA through the control blocks, and
// misc_bit is the bit that start clears in DVP MISC_CONFIG.
const HdmiPort kHdmiPorts[2] = {
    {"HDMI0", 0x107c701400ull, 0x107c703800ull, 0x10, 10, 3},
    {"HDMI1", 0x107c706400ull, 0x107c708800ull, 0x30, 17, 4},
};

HdmiAudioDriver hdmi_audio{false, 0, -1, {}};

namespace {

AudioRender render_fn = nullptr;

// Sent one bit per frame, lowest bit of each byte first; these five bytes cover positions 0 to 39
// of a 192-frame block.
constexpr uint8_t kChannelStatus[5] = {0x04, 0x00, 0x00, 0x02, 0x0b};
// The part of a sine period that passes per frame: at 48000 frames a second one period takes about
// 109 frames.
constexpr float kToneStep = 440.0f / 48000.0f;

// Registers of a port.
uint64_t scheduler_control(const HdmiPort& p) { return p.controller + 0xe8; }
uint64_t hotplug(const HdmiPort& p) { return p.controller + 0x1c8; }
uint64_t mai_ctl(const HdmiPort& p) { return kMaiBase + p.mai_group; }

void verbose_hex(bool verbose, const char* label, uint32_t value) {
    if (verbose) print_hex32(label, value);
}

}  // namespace

void hdmi_audio_set_render(AudioRender render) { render_fn = render; }

// Drops the ring and control-block addresses too, so the next start takes new memory.
void hdmi_audio_forget() {
    hdmi_audio = HdmiAudioDriver{false, 0, -1, {}};
}

uint32_t hdmi_subframe(int16_t sample, uint32_t preamble, bool status_bit) {
    // The preamble code fills bits 0-3, the sample bits 12-27 and the channel status bit 30. The
    // cast to uint16_t stops a negative sample from spreading its sign over the upper bits.
    uint32_t w = preamble | uint32_t{static_cast<uint16_t>(sample)} << 12 | uint32_t{status_bit} << 30;
    // Bit 31 makes the number of ones in bits 4-31 even; the preamble is not counted. Sample 1
    // with preamble 2 and status 0 is 0x1002, has one such bit, and becomes 0x80001002.
    return w | (uint32_t(std::popcount(w >> 4)) & 1) << 31;
}

bool hdmi_channel_status_bit(uint32_t position) {
    // Positions 40 to 191 read as 0, and the range test also guards the array. Position 25 is bit
    // 1 of byte 3 (0x02), so it gives 1.
    return position < 40 && ((kChannelStatus[position / 8] >> (position % 8)) & 1);
}

int16_t hdmi_tone_sample(float phase) {
    float v = std::sin(2.0f * 3.14159265358979f * phase) * 9000.0f;
    int32_t s = static_cast<int32_t>(v);
    return static_cast<int16_t>(s < -32768 ? -32768 : (s > 32767 ? 32767 : s));
}

uint32_t hdmi_cts_khz(const uint8_t record[129]) {
    // An invalid record falls back to 148500 kHz, the pixel clock of 1080p at 60 Hz.
    if (record[0] != 1) return 148500;
    // Byte 0 of the record is the valid flag, hence the 1 + before each EDID offset. Offset 54
    // opens the first detailed timing, whose clock is little-endian in units of 10 kHz: 14850
    // becomes 148500. Values outside 25 to 600 MHz are treated as unusable.
    uint32_t clock = record[1 + 54] | record[1 + 55] << 8;
    return clock >= 2500 && clock <= 60000 ? clock * 10 : 148500;
}

int hdmi_choose_port(uint32_t hotplug0, uint32_t scheduler0, uint32_t hotplug1, uint32_t scheduler1) {
    bool plugged0 = hotplug0 & 1, plugged1 = hotplug1 & 1;
    // A single plugged port wins. If both or neither report a cable, port 1 is taken only when its
    // scheduler bit 1 is set and port 0's is not; otherwise port 0.
    if (plugged0 != plugged1) return plugged1 ? 1 : 0;
    return (!(scheduler0 & 2) && (scheduler1 & 2)) ? 1 : 0;
}

void hdmi_audio_fill(HdmiAudioState& s, uint32_t chunk, uint64_t now_ms) {
    bool tone = s.tone_end > now_ms;
    // The mixer runs once per chunk and not at all during a tone, so its playback position stands
    // still meanwhile. A null result gives silence.
    const int16_t* mix = tone || !render_fn ? nullptr : render_fn();
    uint64_t at = s.ring + uint64_t{kAudioChunkBytes} * chunk;
    for (uint32_t k = 0; k < kAudioChunkFrames; k++) {
        int16_t left = 0, right = 0;
        if (tone) {
            s.tone_phase += kToneStep;
            // Keeps the phase within one period, so the float does not lose precision as the tone
            // goes on.
            if (s.tone_phase >= 1.0f) s.tone_phase -= 1.0f;
            left = right = hdmi_tone_sample(s.tone_phase);
        } else if (mix) {
            left = mix[2 * k];
            right = mix[2 * k + 1];
        }
        // Block position comes from a counter that runs on across chunks, because 1024 is not a
        // multiple of 192: the second chunk starts at position 64.
        uint32_t position = s.frame_counter % 192;
        bool status = hdmi_channel_status_bit(position);
        // Preamble 8 marks the first frame of a block, 2 any other left subframe and 4 the right
        // one. Both channels carry the same status bit.
        dma_write32(at + 8 * k, hdmi_subframe(left, position == 0 ? 8 : 2, status));
        dma_write32(at + 8 * k + 4, hdmi_subframe(right, 4, status));
        s.frame_counter++;
    }
}

void hdmi_write_control_blocks(const HdmiAudioState& s, const HdmiPort& port) {
    // The MAI data register of the port: for HDMI0 this is 0x107c72001c. Every block writes to
    // this one address.
    uint64_t dest = mai_ctl(port) + 0xc;
    for (uint32_t i = 0; i < kAudioChunks; i++) {
        uint64_t cb = s.control_blocks + 32 * i, source = s.ring + uint64_t{kAudioChunkBytes} * i;
        // The last block points back to the first, so the DMA loops without being restarted.
        uint64_t next = s.control_blocks + 32 * ((i + 1) % kAudioChunks);
        uint32_t words[8] = {0x148 | port.dreq << 16,
                             static_cast<uint32_t>(source),
                             static_cast<uint32_t>(dest),
                             kAudioChunkBytes,
                             static_cast<uint32_t>((source >> 32) & 0xff) | static_cast<uint32_t>((dest >> 32) & 0xff) << 8,
                             static_cast<uint32_t>(next / 32),
                             0,
                             0};
        for (int w = 0; w < 8; w++) dma_write32(cb + 4 * w, words[w]);
    }
}

bool hdmi_audio_memory(HdmiAudioState& s) {
    // A restart after a port switch keeps the ring and page it had: nothing is given
    // back, so taking new ones would eat the shared window at each switch.
    if (s.ring == 0) {
        if (dma_window.end != 0) {
            if (dma_window.next + kAudioRingBytes <= dma_window.end) {
                s.ring = dma_window.next;
                dma_window.next += kAudioRingBytes;
            }
        } else {
            // Order 4 is 16 pages of 4096 bytes, exactly the 64 KiB ring.
            FrameAlloc f = frame_alloc(4);
            if (f.ok) s.ring = f.address;
        }
        if (s.ring == 0) {
            console_write("  no DMA memory for the audio ring\n");
            return false;
        }
    }
    if (s.control_blocks == 0) {
        // A page through the allocator, so the free list stays linked for USB and Ethernet.
        DmaPage page = dma_page_alloc();
        if (!page.ok) {
            console_write("  no DMA memory for the control blocks\n");
            return false;
        }
        s.control_blocks = page.address;
    }
    return true;
}

bool hdmi_audio_start(HdmiRegs& regs, bool verbose) {
    if (hdmi_audio.running) {
        if (verbose) console_write("HDMI audio: already running\n");
        return true;
    }
    if (board_kind != kBoardPi5) {
        if (verbose) console_write("HDMI audio: this driver is for the Raspberry Pi 5 (BCM2712)\n");
        return false;
    }
    console_write("HDMI audio (Pi 5, MAI + DMA):\n");
    uint32_t hp[2], sc[2];
    for (int i = 0; i < 2; i++) {
        hp[i] = regs.read(hotplug(kHdmiPorts[i]));
        sc[i] = regs.read(scheduler_control(kHdmiPorts[i]));
    }
    verbose_hex(verbose, "  HDMI0 HOTPLUG=", hp[0]);
    verbose_hex(verbose, "  HDMI0 SCHEDULER_CONTROL=", sc[0]);
    verbose_hex(verbose, "  HDMI1 HOTPLUG=", hp[1]);
    verbose_hex(verbose, "  HDMI1 SCHEDULER_CONTROL=", sc[1]);
    // A forced port skips detection, even if nothing is plugged into it.
    bool forced = hdmi_audio.forced_port >= 0;
    int chosen = forced ? hdmi_audio.forced_port : hdmi_choose_port(hp[0], sc[0], hp[1], sc[1]);
    hdmi_audio.current_port = chosen;
    const HdmiPort& port = kHdmiPorts[chosen];
    console_write("  port: ");
    console_write(port.name);
    console_write(forced ? " (forced)\n" : " (detected)\n");

    const uint64_t c = port.controller;
    uint32_t scheduler = regs.read(scheduler_control(port));
    verbose_hex(verbose, "  RAM_PACKET_CONFIG=", regs.read(c + 0xc4));
    verbose_hex(verbose, "  MAI_CTL before=", regs.read(mai_ctl(port)));
    // DVI mode is only reported; set-up continues regardless.
    if (!(scheduler & 1))
        console_write(
            "  the display link is in DVI mode (no audio packets); config.txt hdmi_drive=2 forces HDMI\n");
    uint32_t misc = regs.read(kDvpMiscConfig);
    if (misc & (1u << port.misc_bit)) regs.write(kDvpMiscConfig, misc & ~(1u << port.misc_bit));
    verbose_hex(verbose, "  DVP MISC_CONFIG was ", misc);
    if (verbose) print_hex32("  DVP MISC_CONFIG now ", regs.read(kDvpMiscConfig));

    const uint64_t mai = mai_ctl(port);
    regs.write(mai, 0x8207);
    // Zeroed first, so a record left unfilled has valid flag 0 and hdmi_cts_khz picks its default.
    uint8_t record[129] = {};
    regs.edid(record);
    uint32_t cts = hdmi_cts_khz(record);
    regs.write(c + 0xd0, 0x01001800);
    regs.write(c + 0xd4, cts);
    regs.write(c + 0xd8, cts);
    regs.write(mai + 0x10, 0x0008ca00);
    regs.write(mai, 0x3028);
    regs.write(mai + 0x8, 0x00020900);
    regs.write(c + 0xc0, 0x21002003);
    regs.write(mai + 0x4, 0x10101c1c);
    regs.write(c + 0xa8, 0x0c000003);
    regs.write(c + 0xa4, 0x10);
    if (verbose) {
        print_hex32("  CRP_CFG=", regs.read(c + 0xd0));
        print_hex32("  CTS=", regs.read(c + 0xd4));
        print_hex32("  MAI_SMP=", regs.read(mai + 0x10));
        print_hex32("  MAI_CTL=", regs.read(mai));
        print_hex32("  MAI_FMT=", regs.read(mai + 0x8));
        print_hex32("  MAI_THR=", regs.read(mai + 0x4));
        print_hex32("  MAI_CONFIG=", regs.read(c + 0xa8));
    }

    // The packet slot is switched off, and up to 1000 * 100 us = 100 ms is allowed for the
    // scheduler to let go of it, before its contents are rewritten. A timeout does not stop the
    // start.
    regs.write(c + 0xc4, regs.read(c + 0xc4) & ~0x10u);
    for (int i = 0; i < 1000 && (regs.read(c + 0xcc) & 0x10); i++) regs.wait_us(100);
    // The bytes of an infoframe must sum to 0 modulo 256: 0x84 + 0x01 + 0x0a + 0x70 + 0x01 =
    // 0x100. Changing a payload byte means adjusting the checksum 0x70.
    const uint32_t infoframe[9] = {0x000a0184, 0x00000170, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 9; i++) regs.write(port.ram_packet + 0x90 + 4 * i, infoframe[i]);
    regs.write(c + 0xc4, regs.read(c + 0xc4) | 0x10010);
    for (int i = 0; i < 1000 && !(regs.read(c + 0xcc) & 0x10); i++) regs.wait_us(100);
    if (verbose) {
        print_hex32("  RAM_PACKET_CONFIG=", regs.read(c + 0xc4));
        uint32_t status = regs.read(c + 0xcc);
        print_hex32("  RAM_PACKET_STATUS=", status);
        console_write(status & 0x10 ? "  audio infoframe scheduled\n"
                                    : "  audio infoframe NOT acknowledged by the packet scheduler\n");
    }

    // Works on the global state, so the addresses are kept for later starts. The copy below is
    // filled first and stored back once the DMA has been started.
    if (!hdmi_audio_memory(hdmi_audio.state)) return false;
    HdmiAudioState s = hdmi_audio.state;
    s.next_chunk = 0;
    s.tone_end = 0;
    s.frame_counter = 0;
    s.tone_phase = 0;
    uint64_t now = regs.now_ms();
    // All eight chunks are filled before the DMA starts, so it never reads stale memory on its
    // first pass.
    for (uint32_t i = 0; i < kAudioChunks; i++) hdmi_audio_fill(s, i, now);
    hdmi_write_control_blocks(s, port);
    // Ring and control blocks must have reached memory before the DMA is told to fetch them.
    regs.barrier();
    // Resets the channel and gives it 1 ms before loading the first control block; writing 1 then
    // starts it.
    regs.write(kDmaCs, 0x80000000u);
    regs.wait_us(1000);
    regs.write(kDmaConblkAd, static_cast<uint32_t>(s.control_blocks / 32));
    regs.write(kDmaCs, 1);
    hdmi_audio.running = true;
    hdmi_audio.state = s;

    // A chunk lasts 1024 / 48000 s, about 21 ms, so after 60 ms the DMA should be in the third one
    // and an error would show in its status.
    regs.wait_us(60000);
    uint32_t cs = regs.read(kDmaCs), debug = regs.read(kDmaDebug), cb = regs.read(kDmaConblkAd);
    uint32_t mai_now = regs.read(mai);
    verbose_hex(verbose, "  DMA CS=", cs);
    verbose_hex(verbose, "  DMA DEBUG=", debug);
    verbose_hex(verbose, "  DMA current CB=", cb);
    verbose_hex(verbose, "  MAI_CTL now=", mai_now);
    if (!(debug & 7) && (cs & 1) && !(cs & 0x100)) {
        console_write("  -> audio stream running\n");
        if (mai_now & 0x400) console_write("  (MAI FIFO empty: DREQ pacing or MAI clock not reaching the FIFO)\n");
        return true;
    }
    console_write("  -> DMA did not run cleanly (see CS/DEBUG)\n");
    return false;
}

void hdmi_audio_refill(HdmiRegs& regs) {
    if (!hdmi_audio.running) return;
    HdmiAudioState& s = hdmi_audio.state;
    uint64_t at = uint64_t{regs.read(kDmaConblkAd)} * 32;
    // Multiplying by 32 turns the register back into an address. Anything outside the eight blocks
    // (8 * 32 = 256 bytes) gives no usable position, so nothing is refilled.
    if (at < s.control_blocks || at >= s.control_blocks + 256) return;
    uint64_t playing = (at - s.control_blocks) / 32;
    uint64_t now = regs.now_ms();
    // Stops at the chunk being played, which must not be rewritten. With next_chunk 6 and the DMA
    // in chunk 1, it fills 6, 7 and 0.
    for (int i = 0; i < 8 && s.next_chunk != playing; i++) {
        hdmi_audio_fill(s, static_cast<uint32_t>(s.next_chunk), now);
        s.next_chunk = (s.next_chunk + 1) % kAudioChunks;
    }
}

void hdmi_tone_test(HdmiRegs& regs) {
    if (!hdmi_audio_start(regs, true) || !hdmi_audio.running) return;
    hdmi_tone_play(regs);
}

void hdmi_tone_play(HdmiRegs& regs) {
    hdmi_audio.state.tone_end = regs.now_ms() + 2000;
    console_write("  playing a 2 s 440 Hz tone...\n");
    // Runs 300 ms past the tone, since up to a full ring of about 171 ms is already queued; the
    // tail then plays out while silence or the mixer follows.
    uint64_t until = regs.now_ms() + 2300;
    while (regs.now_ms() < until) {
        hdmi_audio_refill(regs);
        regs.wait_us(2000);
    }
    print_hex32("  after tone: DMA CS=", regs.read(kDmaCs));
    print_hex32("  after tone: MAI_CTL=", regs.read(mai_ctl(kHdmiPorts[hdmi_audio.current_port])));
    console_write("  (heard it? then VeskStationX projects play through HDMI)\n");
}

void hdmi_audio_select_port(HdmiRegs& regs, int port) {
    // Any value other than 1 selects port 0.
    hdmi_audio.forced_port = port == 1 ? 1 : 0;
    // Clearing running is what lets hdmi_audio_start set up the new port; otherwise it would
    // return early. If the port is unchanged, the stream goes on and only the tone is played.
    if (hdmi_audio.running && hdmi_audio.current_port != hdmi_audio.forced_port) {
        regs.write(kDmaCs, 0x80000000u);
        regs.wait_us(1000);
        regs.write(mai_ctl(kHdmiPorts[hdmi_audio.current_port]), 0x201);
        hdmi_audio.running = false;
    }
    hdmi_tone_test(regs);
}

}  // namespace drivers
