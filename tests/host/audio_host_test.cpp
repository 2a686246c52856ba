// The host's audio sink: the driver's ring played by the clock into a WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/audio.h"
#include "drivers/hdmi_audio.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"

namespace {

int16_t frames[2048];
int renders = 0;
const int16_t* render() {
    renders++;
    return frames;
}
// Every frame of a render holds the number of that render, so chunks tell apart.
const int16_t* numbered_render() {
    renders++;
    for (int16_t& f : frames) f = int16_t(renders);
    return frames;
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sink writing to a fresh WAV file, the clock pinned one second after boot.
class WavSink : public testing::Test {
protected:
    std::string path = testing::TempDir() + "vesk_audio_sink_test.wav";
    uint64_t t = 0;
    void SetUp() override {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        setenv("VESK_AUDIO_WAV", path.c_str(), 1);
        drivers::hdmi_audio_forget();
        renders = 0;
        t = kernel::boot_count + kernel::counter_freq;
        board::host_clock_set(t);
        board::host_console_take();
    }
    void TearDown() override {
        drivers::hdmi_audio_forget();
        board::board_audio_set_render(nullptr);
        board::host_set_yield_hook(nullptr);
        board::host_clock_release();
        unsetenv("VESK_AUDIO_WAV");
        std::remove(path.c_str());
        board::host_console_echo(true);
    }
    // The left sample of frame k of the recording.
    static int16_t left(const std::vector<uint8_t>& wav, size_t k) { return int16_t(le(wav, 44 + 4 * k, 2)); }
};

TEST(AudioHost, PlayedChunksGoToTheWavFileAsTheClockMoves) {
    kernel::kernel_ensure_init();
    board::host_console_echo(false);
    std::string path = testing::TempDir() + "vesk_audio_test.wav";
    setenv("VESK_AUDIO_WAV", path.c_str(), 1);
    for (int i = 0; i < 2048; i++) frames[i] = int16_t(i % 2 ? -(i / 2) : i / 2);
    drivers::hdmi_audio_forget();
    board::board_audio_set_render(render);
    uint64_t t = kernel::boot_count + kernel::counter_freq;
    board::host_clock_set(t);
    ASSERT_TRUE(board::board_audio_start(false));
    EXPECT_EQ(renders, 8);  // the prefill
    // 50 ms is 2,400 frames: blocks 0 and 1 have played, the DMA is on block 2.
    board::host_clock_set(t + kernel::counter_freq / 20);
    board::board_audio_refill();
    EXPECT_EQ(renders, 10);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(wav.size(), 44u + 2 * 1024 * 4);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le(wav, 4, 4), 36u + 2 * 1024 * 4);
    EXPECT_EQ(le(wav, 22, 2), 2u);
    EXPECT_EQ(le(wav, 24, 4), 48000u);
    EXPECT_EQ(le(wav, 40, 4), 2u * 1024 * 4);
    for (int k : {0, 5, 1023}) {
        EXPECT_EQ(int16_t(le(wav, 44 + 4 * k, 2)), k) << k;
        EXPECT_EQ(int16_t(le(wav, 44 + 4 * k + 2, 2)), -k) << k;
    }
    drivers::hdmi_audio_forget();
    board::board_audio_set_render(nullptr);
    board::host_clock_release();
    unsetenv("VESK_AUDIO_WAV");
    std::remove(path.c_str());
    board::host_console_echo(true);
}

TEST(AudioHost, WithoutAFileTheSinkRefusesAsABoardWithoutHdmiAudio) {
    kernel::kernel_ensure_init();
    board::host_console_echo(false);
    unsetenv("VESK_AUDIO_WAV");
    drivers::hdmi_audio_forget();
    board::host_console_take();
    EXPECT_FALSE(board::board_audio_start(false));
    board::board_audio_tone();
    EXPECT_EQ(board::host_console_take(), "HDMI audio: this driver is for the Raspberry Pi 5 (BCM2712)\n");
    board::host_console_echo(true);
}

TEST_F(WavSink, ARefillLaterThanTheRingHearsTheChunksTheDmaPlaysAgain) {
    board::board_audio_set_render(numbered_render);
    ASSERT_TRUE(board::board_audio_start(false));
    // 300 ms is 14 whole chunks: the ring's 8, then chunks 0 to 5 again, not yet refilled.
    board::host_clock_set(t + kernel::counter_freq * 3 / 10);
    board::board_audio_refill();
    std::vector<uint8_t> wav = read_all(path);
    ASSERT_EQ(wav.size(), 44u + 14 * 1024 * 4);
    const int16_t want[14] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6};
    for (size_t c = 0; c < 14; c++) {
        EXPECT_EQ(left(wav, c * 1024), want[c]) << c;
        EXPECT_EQ(left(wav, c * 1024 + 1023), want[c]) << c;
    }
    // The refill goes on where it left off, up to the chunk playing: chunks 0 to 5.
    EXPECT_EQ(renders, 14);
}

TEST_F(WavSink, TheToneTestPlaysThroughTheRingAndSaysSo) {
    board::host_set_yield_hook([this] { board::host_clock_set(t += kernel::counter_freq / 1000); });
    board::board_audio_tone();
    EXPECT_EQ(board::host_console_take(),
              "  playing a 2 s 440 Hz tone...\n"
              "  after tone: DMA CS=0x00000001\n"
              "  after tone: MAI_CTL=0x00000000\n"
              "  (heard it? then VeskStationX projects play through HDMI)\n");
    std::vector<uint8_t> wav = read_all(path);
    size_t count = (wav.size() - 44) / 4;
    ASSERT_GE(count, 2300u * 48 - 1024);  // 2.3 s, less the chunk still playing
    auto peak = [&](size_t from, size_t to) {
        int p = 0;
        for (size_t k = from; k < to; k++) p = std::max(p, std::abs(int(left(wav, k))));
        return p;
    };
    // The ring's first 8 chunks were filled before the tone began; the tone stops after 2 s.
    EXPECT_EQ(peak(0, 8 * 1024), 0);
    EXPECT_GT(peak(8 * 1024, 9 * 1024), 8900);
    EXPECT_LE(peak(0, count), 9000);
    EXPECT_EQ(peak(count - 1024, count), 0);
    // 440 Hz: a rising zero crossing every 48000 / 440 frames or so.
    int rising = 0;
    for (size_t k = 48000; k < 96000; k++) rising += left(wav, k - 1) < 0 && left(wav, k) >= 0;
    EXPECT_NEAR(rising, 440, 1);
}

}  // namespace

