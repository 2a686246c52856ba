// Per-frame device work of `present`: an idle usb_poll over two controllers with eight
// keyboard endpoints (register-level fakes), and a refill pass of the HDMI audio ring.
// No argument: both figures. "poll N" or "refill N" does N of one kind only, and N = 0
// only the set-up, for whole-process timing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "desktop/system_register.h"
#include "drivers/hdmi_audio.h"
#include "drivers/xhci.h"
#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/kernel_init.h"
#include "tests/drivers/xhci_fake.h"

using namespace drivers;

namespace {

using Clock = std::chrono::steady_clock;

// Two fake controllers behind one accessor, told apart by address.
struct TwoHosts final : XhciRegs {
    fake::Xhci a, b;
    TwoHosts() { b.cap = 0x1f00300000ull; }
    fake::Xhci& of(uint64_t address) { return address >= b.cap && address < b.cap + 0x10000 ? b : a; }
    uint32_t read(uint64_t address) override { return of(address).read(address); }
    void write(uint64_t address, uint32_t value) override { of(address).write(address, value); }
    void wait_us(uint32_t us) override { a.wait_us(us); }
    uint64_t now_ms() override { return a.now_ms(); }
    void barrier() override {}
};

struct PlayingDma final : HdmiRegs {
    uint32_t block = 0;
    uint32_t read(uint64_t address) override {
        return address == kDmaConblkAd ? uint32_t((hdmi_audio.state.control_blocks + 32 * block) / 32) : 1;
    }
    void write(uint64_t, uint32_t) override {}
    void wait_us(uint32_t) override {}
    uint64_t now_ms() override { return 0; }
    void barrier() override {}
    void edid(uint8_t record[129]) override { record[0] = 0; }
};

int16_t mix[2048];
const int16_t* render() { return mix; }

double per_call_us(long n, void (*f)(void*), void* arg) {
    auto start = Clock::now();
    for (long i = 0; i < n; i++) f(arg);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / (n ? n : 1);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    std::string_view mode = argc > 1 ? argv[1] : "";
    long n = argc > 2 ? std::atol(argv[2]) : 0;
    bool all = mode.empty();
    kernel::kernel_ensure_init();
    board::host_console_echo(false);
    kernel::board_kind = kernel::kBoardPi5;

    static TwoHosts hosts;
    for (uint32_t p = 1; p <= 4; p++) {
        hosts.a.plug(p, fake::keyboard(), false);
        hosts.b.plug(p, fake::keyboard(), false);
    }
    xhci_start(hosts, hosts.a.cap, "usb0");
    xhci_start(hosts, hosts.b.cap, "usb1");
    usb_poll(hosts);  // the first full scan

    static PlayingDma dma;
    hdmi_audio_set_render(render);
    hdmi_audio_start(dma, false);
    board::host_console_take();

    if (all || mode == "poll") {
        long calls = all ? 200000 : n;
        double us = per_call_us(calls, [](void*) { usb_poll(hosts); }, nullptr);
        if (all) std::printf("%-40s %10.3f us\n", "idle usb_poll (2 hosts, 8 endpoints)", us);
    }
    if (all || mode == "refill") {
        long calls = all ? 2000 : n;
        // Each pass finds the DMA one block past the last refill: 7 chunks, then 1 more.
        double us = per_call_us(
            calls,
            [](void*) {
                dma.block = uint32_t((hdmi_audio.state.next_chunk + 7) % kAudioChunks);
                hdmi_audio_refill(dma);
                dma.block = uint32_t((hdmi_audio.state.next_chunk + 1) % kAudioChunks);
                hdmi_audio_refill(dma);
            },
            nullptr);
        if (all) std::printf("%-40s %10.3f us\n", "refill of 8 chunks (mixer frames)", us);
    }
    return 0;
}
