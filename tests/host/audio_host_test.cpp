// The host's audio sink: the driver's ring played by the clock into a WAV file.
#include <gtest/gtest.h>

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

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}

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

}  // namespace
