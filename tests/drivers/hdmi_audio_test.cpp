// HDMI audio against a recording register fake: stream words, control blocks, the
// refill rule, port choice, CTS, the start's writes and the port switch.
#include "drivers/hdmi_audio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "drivers/dma_pages.h"
#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/dma_window.h"
#include "kernel/kernel_init.h"
#include "tests/drivers/xhci_fake.h"

using namespace drivers;

namespace {

// Registers read back the last value written or seeded, and zero if untouched. The write log keeps
// the order and the repeats, which the start and port-switch tests compare.
struct FakeHdmi final : HdmiRegs {
    std::map<uint64_t, uint32_t> regs;
    std::vector<std::pair<uint64_t, uint32_t>> writes;
    // Byte 0 says whether the record is valid and the 128 EDID bytes follow, so EDID byte n sits
    // at record[n + 1].
    uint8_t record[129] = {};
    // Time moves only through wait_us, so a wait of seconds costs the test nothing and gives the
    // same result on each run.
    uint64_t clock_us = 0;
    uint32_t read(uint64_t a) override {
        if (a == kDmaDebug) return regs[a];
        return regs[a];
    }
    void write(uint64_t a, uint32_t v) override {
        writes.push_back({a, v});
        regs[a] = v;
        // The packet scheduler acknowledges an enabled RAM packet at once.
        if (a == kHdmiPorts[0].controller + 0xc4 || a == kHdmiPorts[1].controller + 0xc4)
            regs[a - 0xc4 + 0xcc] = v & 0x10;
    }
    void wait_us(uint32_t us) override { clock_us += us; }
    uint64_t now_ms() override { return clock_us / 1000; }
    void barrier() override {}
    void edid(uint8_t out[129]) override { std::memcpy(out, record, 129); }
};

// One chunk of 1,024 stereo frames, left sample at the even index and right at the odd one.
int16_t render_frames[2048];
const int16_t* test_render() { return render_frames; }

class HdmiTest : public testing::Test {
protected:
    FakeHdmi hw;
    kernel::DmaWindow saved{};
    uint8_t saved_kind = 0;
    void SetUp() override {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        // The DMA window and board kind are globals shared with other tests, so both are kept here
        // and put back in TearDown.
        saved = kernel::dma_window;
        saved_kind = kernel::board_kind;
        kernel::board_kind = kernel::kBoardPi5;
        // Rounds up to a 64 KiB boundary: 0x12345 becomes 0x20000. The window then has 1 MiB and
        // an empty free list, so a test knows where its pages come from.
        uint64_t base = (kernel::dma_window.next + 0xffff) & ~0xffffull;
        kernel::dma_window = {0, base, base + (1u << 20)};
        // The driver's state outlives a test. Without this, a start would find the stream of the
        // test before and answer that it is already running.
        hdmi_audio_forget();
        hdmi_audio_set_render(nullptr);
        // Drops text printed during setup, since several tests compare the whole console output.
        board::host_console_take();
    }
    void TearDown() override {
        kernel::dma_window = saved;
        kernel::board_kind = saved_kind;
        hdmi_audio_forget();
        hdmi_audio_set_render(nullptr);
        board::host_console_take();
        board::host_console_echo(true);
    }
    // A frame is two 32-bit words, left (side 0) then right (side 1). Frame 217's left word is
    // therefore at byte 1,736 of the ring.
    uint32_t word(uint32_t frame, int side) {
        return fake::mem32(hdmi_audio.state.ring + 8 * frame + 4 * side);
    }
    // The register holds the control block's address divided by 32. Blocks are 32 bytes long, so
    // the next block reads as one more.
    void set_playing(uint64_t block) { hw.regs[kDmaConblkAd] = uint32_t((hdmi_audio.state.control_blocks + 32 * block) / 32); }
    void running_dma() { hw.regs[kDmaCs] = 1; }
};

TEST_F(HdmiTest, SubframesCarryPreambleSampleStatusAndParity) {
    // The sample sits in bits 12 to 27, the channel status bit in bit 30 and even parity in bit
    // 31. The preamble in the low four bits is left out of the parity: preamble 2 alone leaves bit
    // 31 clear, while a lone status bit sets it and gives 0xc0000002.
    EXPECT_EQ(hdmi_subframe(0, 2, hdmi_channel_status_bit(24)), 0x00000002u);
    EXPECT_EQ(hdmi_subframe(0, 2, hdmi_channel_status_bit(25)), 0xc0000002u);
    EXPECT_EQ(hdmi_subframe(-1, 4, false), 0x0ffff004u);                // 16 ones: even
    EXPECT_EQ(hdmi_subframe(1, 8, false), 0x80001008u);                 // one: parity set
    // The status bits go out lowest bit first. The 0x02 in byte 3 is position 3 * 8 + 1 = 25, the
    // one that differs from position 24 above. Positions 40 to 191 are zero.
    const uint8_t bytes[5] = {0x04, 0x00, 0x00, 0x02, 0x0b};
    for (uint32_t p = 0; p < 192; p++)
        EXPECT_EQ(hdmi_channel_status_bit(p), p < 40 && ((bytes[p / 8] >> (p % 8)) & 1)) << p;
    // The phase is counted in cycles, so a quarter is the positive peak and three quarters the
    // negative one.
    EXPECT_EQ(hdmi_tone_sample(0.25f), 9000);
    EXPECT_EQ(hdmi_tone_sample(0.75f), -9000);
    EXPECT_EQ(hdmi_tone_sample(0.0f), 0);
}

TEST_F(HdmiTest, FillKeepsTheBlockPositionAcrossChunks) {
    ASSERT_TRUE(hdmi_audio_memory(hdmi_audio.state));
    HdmiAudioState& s = hdmi_audio.state;
    // A chunk is 1,024 frames and a status block 192, so chunk 1 starts at position 1024 - 5 * 192
    // = 64. A fill that began again at position 0 would fail from frame 1,024 on.
    for (uint32_t c = 0; c < 3; c++) hdmi_audio_fill(s, c, 0);
    EXPECT_EQ(s.frame_counter, 3072u);
    for (uint32_t f = 0; f < 3072; f++) {
        uint32_t pos = f % 192, left = word(f, 0), right = word(f, 1);
        // The left word's preamble is 8 at the start of a block and 2 elsewhere; the right word
        // has 4 throughout.
        ASSERT_EQ(left & 0xf, pos == 0 ? 8u : 2u) << f;
        ASSERT_EQ(right & 0xf, 4u) << f;
        ASSERT_EQ((left >> 30) & 1, uint32_t(hdmi_channel_status_bit(pos))) << f;
        ASSERT_EQ((right >> 30) & 1, uint32_t(hdmi_channel_status_bit(pos))) << f;
    }
    // Frame 217 is position 25 of the second block, where the status bit is set, so the silent
    // word has bits 30 and 31 on.
    EXPECT_EQ(word(192 + 25, 0), 0xc0000002u);
    EXPECT_EQ(word(192 + 24, 0), 0x00000002u);
}

TEST_F(HdmiTest, FillPlaysTheToneThenTheMixerOrSilence) {
    ASSERT_TRUE(hdmi_audio_memory(hdmi_audio.state));
    HdmiAudioState& s = hdmi_audio.state;
    s.tone_end = 100;
    // The last argument is the current time, held against tone_end: 50 is before 100, so this
    // chunk is tone.
    hdmi_audio_fill(s, 0, 50);
    // 1024 * 440 / 48000 is about 9.387 cycles. The nine whole ones are dropped, which keeps the
    // phase small however long the tone plays.
    EXPECT_NEAR(s.tone_phase, 1024 * 440.0 / 48000 - 9, 1e-3);
    // Phase after k frames is k * 440 / 48000: frame 27 sits near a quarter cycle.
    int16_t peak = 0;
    // One cycle takes 48000 / 440, about 109.1 frames, so 110 frames are sure to include the peak.
    // The cast to 16 bits cuts off the status and parity bits left above the sample.
    for (uint32_t f = 0; f < 110; f++) peak = std::max<int16_t>(peak, int16_t(word(f, 0) >> 12));
    EXPECT_GT(peak, 8990);
    EXPECT_EQ(word(10, 0) >> 12 & 0xffff, word(10, 1) >> 12 & 0xffff);
    // Left and right get opposite signs and distinct values, so swapped sides or a wrong index
    // would show: frame 7 holds 14 and -15.
    for (int i = 0; i < 2048; i++) render_frames[i] = int16_t(i % 2 ? -i : i);
    // A time equal to tone_end already counts as past the tone.
    hdmi_audio_fill(s, 1, 100);  // tone over, no mixer: silence
    // Silent words still carry preamble, status and parity, so the check is limited to the sample
    // bits.
    EXPECT_EQ(word(1024 + 5, 0) & 0x0ffff000, 0u);
    hdmi_audio_set_render(test_render);
    hdmi_audio_fill(s, 2, 100);
    EXPECT_EQ(int16_t(word(2048 + 7, 0) >> 12), 14);
    EXPECT_EQ(int16_t(word(2048 + 7, 1) >> 12), -15);
}

TEST_F(HdmiTest, ControlBlocksLoopOverTheRingIntoTheMai) {
    ASSERT_TRUE(hdmi_audio_memory(hdmi_audio.state));
    const HdmiAudioState& s = hdmi_audio.state;
    hdmi_write_control_blocks(s, kHdmiPorts[1]);
    for (uint32_t i = 0; i < 8; i++) {
        uint64_t cb = s.control_blocks + 32 * i;
        EXPECT_EQ(fake::mem32(cb), 0x148u | 17u << 16);
        // Each block plays one chunk: 1,024 frames of 8 bytes make 8,192.
        EXPECT_EQ(fake::mem32(cb + 4), uint32_t(s.ring + 8192 * i));
        EXPECT_EQ(fake::mem32(cb + 8), 0x7c72003cu);
        EXPECT_EQ(fake::mem32(cb + 12), 8192u);
        // Addresses are wider than 32 bits. This word holds the source's upper byte in bits 0 to 7
        // and the destination's in bits 8 to 15, making the destination 0x107c72003c.
        EXPECT_EQ(fake::mem32(cb + 16), uint32_t((s.ring + 8192 * i) >> 32 & 0xff) | 0x10u << 8);
        // The link is an address divided by 32, and block 7 links back to block 0, so the ring
        // plays on without being restarted.
        EXPECT_EQ(fake::mem32(cb + 20), uint32_t((s.control_blocks + 32 * ((i + 1) % 8)) / 32));
        EXPECT_EQ(fake::mem32(cb + 24), 0u);
    }
}

TEST_F(HdmiTest, RefillFollowsTheControlBlockBeingPlayed) {
    running_dma();
    ASSERT_TRUE(hdmi_audio_start(hw, false));
    HdmiAudioState& s = hdmi_audio.state;
    // Refill writes from next_chunk up to, but not including, the chunk being played. From 6 with
    // 2 playing it fills 6, 7, 0 and 1, or 4,096 frames. Equal numbers mean there is nothing to
    // do, and seven chunks is the longest run, as with 4 and 3.
    struct Case {
        uint64_t next;
        int64_t playing;  // -1: outside the page
        uint64_t next_after;
        uint32_t frames_written;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 1, 1024}, {1, 5, 5, 4096}, {6, 2, 2, 4096}, {3, -1, 3, 0}, {4, 3, 3, 7 * 1024},
    };
    for (const Case& c : cases) {
        s.next_chunk = c.next;
        // 256 bytes is eight blocks, so this address is just past the last one. Such a position
        // must leave next_chunk and the ring as they are.
        if (c.playing < 0) hw.regs[kDmaConblkAd] = uint32_t((s.control_blocks + 256) / 32);
        else set_playing(uint64_t(c.playing));
        uint32_t before = s.frame_counter;
        hdmi_audio_refill(hw);
        EXPECT_EQ(s.next_chunk, c.next_after) << c.next << " " << c.playing;
        // The unsigned difference stays right even if frame_counter wraps.
        EXPECT_EQ(s.frame_counter - before, c.frames_written) << c.next << " " << c.playing;
    }
}

TEST_F(HdmiTest, PortChoiceAndCts) {
    // With both ports plugged in, an sc value of 2 on port 1 alone picks port 1, and the same
    // value decides when neither is plugged in. Ties go to port 0.
    struct Port {
        uint32_t hp0, sc0, hp1, sc1;
        int port;
    } ports[] = {{1, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {1, 0, 1, 2, 1}, {0, 0, 0, 2, 1},
                 {1, 2, 1, 2, 0}, {1, 0, 1, 0, 0}, {0, 2, 0, 0, 0}};
    for (const Port& p : ports) EXPECT_EQ(hdmi_choose_port(p.hp0, p.sc0, p.hp1, p.sc1), p.port);
    // The clock is in units of 10 kHz, and 2,500 to 60,000 is accepted with both ends included.
    // Outside that, or with an invalid record, the result is 148,500 kHz.
    struct Clock {
        bool valid;
        uint32_t units;
        uint32_t khz;
    } clocks[] = {{true, 2500, 25000}, {true, 60000, 600000}, {true, 2499, 148500}, {true, 60001, 148500},
                  {true, 14850, 148500}, {false, 2500, 148500}};
    for (const Clock& c : clocks) {
        uint8_t r[129] = {};
        r[0] = c.valid;
        // The record stores the clock low byte first, in EDID bytes 54 and 55, one further on here
        // because of the leading flag.
        r[55] = uint8_t(c.units);
        r[56] = uint8_t(c.units >> 8);
        EXPECT_EQ(hdmi_cts_khz(r), c.khz) << c.units;
    }
}

TEST_F(HdmiTest, StartProgramsThePortAndStartsTheDma) {
    const HdmiPort& p = kHdmiPorts[0];
    hw.regs[p.controller + 0x1c8] = 1;
    hw.regs[p.controller + 0xe8] = 1;
    // With every low bit set beforehand, the expected 0xf7 shows that the start clears bit 3 and
    // keeps its neighbours.
    hw.regs[kDvpMiscConfig] = 0xff;
    hw.record[0] = 1;
    hw.record[55] = 0x3a, hw.record[56] = 0x02;  // 570 -> under 2,500: the default
    running_dma();
    ASSERT_TRUE(hdmi_audio_start(hw, false));
    EXPECT_EQ(board::host_console_take(),
              "HDMI audio (Pi 5, MAI + DMA):\n"
              "  port: HDMI0 (detected)\n"
              "  -> audio stream running\n");
    const uint64_t c = p.controller, mai = kMaiBase + 0x10, cb = hdmi_audio.state.control_blocks;
    // The order is part of the check. The RAM packet is switched off by the zero at 0xc4 before
    // its words change, and switched on again after the last of them.
    std::vector<std::pair<uint64_t, uint32_t>> want = {
        {kDvpMiscConfig, 0xf7}, {mai, 0x8207},
        {c + 0xd0, 0x01001800}, {c + 0xd4, 148500}, {c + 0xd8, 148500}, {mai + 0x10, 0x0008ca00},
        {mai, 0x3028}, {mai + 0x8, 0x00020900}, {c + 0xc0, 0x21002003}, {mai + 0x4, 0x10101c1c},
        {c + 0xa8, 0x0c000003}, {c + 0xa4, 0x10}, {c + 0xc4, 0},
        {p.ram_packet + 0x90, 0x000a0184}, {p.ram_packet + 0x94, 0x00000170},
    };
    // Seven zero words complete the nine-word packet, so nothing from an earlier packet stays in
    // it.
    for (int i = 2; i < 9; i++) want.push_back({p.ram_packet + 0x90 + 4 * i, 0});
    want.push_back({c + 0xc4, 0x10010});
    // The control block address goes in before CS is set to 1, because the engine begins with
    // whatever block that register names.
    want.push_back({kDmaCs, 0x80000000u});
    want.push_back({kDmaConblkAd, uint32_t(cb / 32)});
    want.push_back({kDmaCs, 1});
    EXPECT_EQ(hw.writes, want);
    EXPECT_TRUE(hdmi_audio.running);
    // The first chunk's first left word opens a block.
    EXPECT_EQ(word(0, 0) & 0xf, 8u);
    // A second start changes nothing.
    hw.writes.clear();
    EXPECT_TRUE(hdmi_audio_start(hw, true));
    EXPECT_EQ(board::host_console_take(), "HDMI audio: already running\n");
    EXPECT_TRUE(hw.writes.empty());
}

TEST_F(HdmiTest, StartRefusesOtherBoardsAndSaysWhatWentWrong) {
    kernel::board_kind = kernel::kBoardPi3;
    // With false as its last argument the start refuses another board without a word; with true it
    // gives the reason.
    EXPECT_FALSE(hdmi_audio_start(hw, false));
    EXPECT_EQ(board::host_console_take(), "");
    EXPECT_FALSE(hdmi_audio_start(hw, true));
    EXPECT_EQ(board::host_console_take(), "HDMI audio: this driver is for the Raspberry Pi 5 (BCM2712)\n");
    kernel::board_kind = kernel::kBoardPi5;
    hw.regs[kDmaDebug] = 2;  // DMA not clean: false, but the stream stays marked running
    running_dma();
    EXPECT_FALSE(hdmi_audio_start(hw, false));
    std::string out = board::host_console_take();
    EXPECT_NE(out.find("  the display link is in DVI mode (no audio packets); config.txt hdmi_drive=2 forces HDMI\n"),
              std::string::npos);
    EXPECT_NE(out.find("  -> DMA did not run cleanly (see CS/DEBUG)\n"), std::string::npos);
    EXPECT_TRUE(hdmi_audio.running);
    // The failed start left the stream marked as running, so the next start would return early and
    // not reach the memory check.
    hdmi_audio_forget();
    // One page is left, far short of the 65,536 bytes that eight chunks need.
    kernel::dma_window.end = kernel::dma_window.next + 4096;
    EXPECT_FALSE(hdmi_audio_start(hw, false));
    EXPECT_NE(board::host_console_take().find("  no DMA memory for the audio ring\n"), std::string::npos);
}

TEST_F(HdmiTest, ControlBlockPageComesOffTheFreeListProperly) {
    DmaPage a = dma_page_alloc(), b = dma_page_alloc();
    dma_page_free(a.address);
    dma_page_free(b.address);  // list: b -> a
    running_dma();
    ASSERT_TRUE(hdmi_audio_start(hw, false));
    EXPECT_EQ(hdmi_audio.state.control_blocks, b.address);
    // The list head must have moved on to a. If it still named b, a later allocation would hand
    // out the page the DMA reads its control blocks from.
    EXPECT_EQ(kernel::dma_window.free_pages, a.address);
    EXPECT_EQ(dma_page_alloc().address, a.address);
}

TEST_F(HdmiTest, PortSwitchStopsRestartsOnTheForcedPortAndReusesTheRing) {
    running_dma();
    ASSERT_TRUE(hdmi_audio_start(hw, false));
    // A copy, so the addresses can be compared after the restart.
    HdmiAudioState first = hdmi_audio.state;
    uint64_t next = kernel::dma_window.next;
    board::host_console_take();
    hw.writes.clear();
    hdmi_audio_select_port(hw, 1);
    std::string out = board::host_console_take();
    // The DMA is stopped before the MAI control register is written.
    EXPECT_EQ(hw.writes[0], (std::pair<uint64_t, uint32_t>{kDmaCs, 0x80000000u}));
    EXPECT_EQ(hw.writes[1], (std::pair<uint64_t, uint32_t>{kMaiBase + 0x10, 0x201u}));
    EXPECT_NE(out.find("  port: HDMI1 (forced)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  playing a 2 s 440 Hz tone...\n"), std::string::npos);
    EXPECT_NE(out.find("  after tone: DMA CS=0x00000001\n  after tone: MAI_CTL="), std::string::npos);
    EXPECT_NE(out.find("  (heard it? then VeskStationX projects play through HDMI)\n"), std::string::npos);
    EXPECT_EQ(hdmi_audio.current_port, 1);
    EXPECT_EQ(hdmi_audio.state.ring, first.ring);
    EXPECT_EQ(hdmi_audio.state.control_blocks, first.control_blocks);
    // Nothing more was taken from the window, so switching ports back and forth does not use up
    // DMA memory.
    EXPECT_EQ(kernel::dma_window.next, next);
    EXPECT_EQ(fake::mem32(first.control_blocks), 0x148u | 17u << 16);
    // Selecting the port already playing just plays the tone again.
    hw.writes.clear();
    hdmi_audio_select_port(hw, 1);
    EXPECT_TRUE(hw.writes.empty());
    EXPECT_TRUE(board::host_console_take().starts_with("HDMI audio: already running\n  playing a 2 s 440 Hz tone...\n"));
}

}  // namespace
