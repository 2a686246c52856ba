// The host side of the board seam: stdout/stdin for the serial port, the monotonic
// clock, a framebuffer in memory and one anonymous mapping for the page frames.
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "board/cpu.h"
#include "board/framebuffer.h"
#include "board/halt.h"
#include "board/irq.h"
#include "board/memory.h"
#include "board/mmu.h"
#include "board/serial.h"
#include "board/timer.h"
#include "host/host_board.h"
#include "kernel/frames.h"
#include "kernel/key_input.h"
#include "kernel/serial_ring.h"
#include "kernel/start_picture.h"

using namespace base;
using namespace kernel;

namespace board {

namespace {
std::string console_log;
bool console_echo = true;
bool use_stdin = false;
bool clock_pinned = false;
uint64_t pinned_counter = 0;
void* fb_pixels;  // an anonymous mapping: its pages are zero until first touched
std::function<void()> halt_handler;

constexpr uint64_t kHostFreq = 62500000;  // the Pi's 62.5 MHz counter
constexpr uint64_t kHostPoolSize = 512ull << 20;
}  // namespace

void board_serial_init() {}

uint64_t board_midr() { return 0x410FD034; }  // Cortex-A53 r0p4, as on the Pi 3

void board_vectors_install() {}
bool board_interrupts_start(uint64_t) { return false; }
void board_irq_service() {}
void board_irq_unmask() {}

namespace {
// The stand-in interrupt: held off like the board's, run when let in again.
bool irq_masked = false;
std::vector<std::function<void()>> irq_waiting;
}  // namespace

uint64_t board_irq_mask() { return std::exchange(irq_masked, true) ? 1 : 0; }

void board_irq_restore(uint64_t state) {
    irq_masked = state != 0;
    if (irq_masked) return;
    std::vector<std::function<void()>> due;
    due.swap(irq_waiting);
    for (auto& handler : due) handler();
}

void host_irq_raise(std::function<void()> handler) {
    if (irq_masked) {
        irq_waiting.push_back(std::move(handler));
    } else {
        handler();
    }
}
void board_set_ttbr0(uint64_t) {}

uint64_t board_ram_top() { return 0; }
bool board_mmu_enable(const MemoryLayout&) { return false; }

void board_serial_put(uint8_t byte) {
    if (byte == '\r') return;  // the serial line's CR LF is a plain LF on the host
    console_log.push_back(static_cast<char>(byte));
    if (console_echo) fputc(byte, stdout);
    if (byte == '\n' && console_echo) fflush(stdout);
}

void board_serial_poll() {
    if (!use_stdin) return;
    uint8_t buf[64];
    // What does not fit stays in stdin, except during a run until Ctrl-C comes, which
    // must get past typed-ahead bytes (those without room are dropped and counted).
    size_t room = key_break_awaited() ? sizeof buf : serial_rx_room();
    if (room == 0) return;
    ssize_t n = read(0, buf, room < sizeof buf ? room : sizeof buf);
    for (ssize_t i = 0; i < n; i++) serial_rx_arrived(buf[i]);
}

uint64_t board_counter() {
    if (clock_pinned) return pinned_counter;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * kHostFreq + static_cast<uint64_t>(ts.tv_nsec) / 16;
}

uint64_t board_counter_freq() { return kHostFreq; }

namespace {
// A screen size asked for before start-up (host_framebuffer_size); 0 for the default.
uint32_t asked_width = 0, asked_height = 0;
}  // namespace

void host_framebuffer_size(uint32_t width, uint32_t height) {
    asked_width = width;
    asked_height = height;
}

void board_framebuffer_init(FramebufferInfo& info) {
    info = FramebufferInfo{};
    info.width = asked_width ? asked_width : 1280;
    info.height = asked_height ? asked_height : 720;
    info.bpp = 32;
    info.pitch = info.width * 4;
    info.margin_x = asked_width ? 0 : info.width / 48;
    info.margin_y = asked_height ? 0 : info.height / 48;
    size_t bytes = size_t{info.pitch} * info.height;
    if (fb_pixels) {
        madvise(fb_pixels, bytes, MADV_DONTNEED);  // back to zero pages
    } else {
        fb_pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fb_pixels == MAP_FAILED) {
            fb_pixels = nullptr;
            return;
        }
    }
    info.address = reinterpret_cast<uint64_t>(fb_pixels);
    info.present = 1;
}

bool board_memory_range(uint64_t& base, uint64_t& size) {
    // The frame allocator manages addresses below 4 GiB only, so ask for a low mapping.
    // Aligned to the allocator's largest block, the pool goes in as a few whole blocks:
    // each block handed over writes its first page, and every written page of the
    // mapping costs the process a page fault at start-up.
    static void* pool = nullptr;
    if (!pool) {
        constexpr uint64_t kAlign = kFrameSize << kFrameMaxOrder;
        void* area = mmap(nullptr, kHostPoolSize + kAlign, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1, 0);
        if (area == MAP_FAILED) return false;
        auto start = reinterpret_cast<uint64_t>(area);
        uint64_t aligned = (start + kAlign - 1) & ~(kAlign - 1);
        if (aligned > start) munmap(area, aligned - start);
        uint64_t tail = start + kHostPoolSize + kAlign - (aligned + kHostPoolSize);
        if (tail) munmap(reinterpret_cast<void*>(aligned + kHostPoolSize), tail);
        pool = reinterpret_cast<void*>(aligned);
    }
    base = reinterpret_cast<uint64_t>(pool);
    size = kHostPoolSize;
    return true;
}

void board_halt() {
    if (halt_handler) halt_handler();
    fflush(stdout);
    _exit(70);
}

std::string host_console_take() {
    std::string s;
    s.swap(console_log);
    return s;
}
void host_console_echo(bool on) { console_echo = on; }

void host_serial_feed(const std::string& bytes) {
    for (char c : bytes) serial_rx_arrived(static_cast<uint8_t>(c));
}
void host_serial_use_stdin(bool on) {
    use_stdin = on;
    if (on) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
}

void host_clock_set(uint64_t counter) {
    clock_pinned = true;
    pinned_counter = counter;
}
void host_clock_release() { clock_pinned = false; }

void host_set_halt_handler(std::function<void()> handler) { halt_handler = std::move(handler); }

namespace {
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    ::put_be32(b, v);
    out.insert(out.end(), b, b + 4);
}
void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
}  // namespace

std::vector<uint8_t> host_png_encode(const uint32_t* pixels, uint32_t width, uint32_t height, size_t row_words) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t{height} * (width * 3 + 1));
    for (uint32_t y = 0; y < height; y++) {
        raw.push_back(0);
        const uint32_t* row = pixels + y * row_words;
        for (uint32_t x = 0; x < width; x++) {
            raw.push_back(static_cast<uint8_t>(row[x] >> 16));
            raw.push_back(static_cast<uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<uint8_t>(row[x]));
        }
    }
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    z.resize(zlen);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "IDAT", z);
    put_chunk(png, "IEND", {});
    return png;
}

bool host_write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

bool host_framebuffer_png(const std::string& path) {
    const FramebufferInfo& fb = framebuffer_info;
    if (!fb.present || fb.bpp != 32 || fb.pitch % 4) return false;
    auto* pixels = reinterpret_cast<const uint32_t*>(fb.address);
    return host_write_bytes(path, host_png_encode(pixels, fb.width, fb.height, fb.pitch / 4));
}

}  // namespace board
