/*
 * Runs an SD card through an SDHCI host by polling, moving data word by word. sdhci_init resets
 * the host, identifies the card at a slow clock, raises the clock, then publishes the addressing
 * mode, size and host base in the board's sd_ variables. Reads and writes go through transfer,
 * which depends on that addressing mode, so init must have succeeded first. Commands go out
 * through sd_command, which resets the command line after an error or timeout; transfer resets
 * both lines when the data phase fails.
 */
#include "drivers/sdhci.h"

#include "base/byte_order.h"
#include "board/sdcard.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace base;
using namespace board;
using namespace kernel;

namespace drivers {

namespace {

// Registers are accessed as 32-bit words, so narrower SDHCI registers share one: kCommand has the
// transfer mode in its low half and the command in its high half.
enum : uint32_t {
    kBlockSizeCount = 0x04,
    kArgument = 0x08,
    kCommand = 0x0C,
    kResponse0 = 0x10,
    kResponse1 = 0x14,
    kResponse2 = 0x18,
    kResponse3 = 0x1C,
    kData = 0x20,
    kPresentState = 0x24,
    kControl0 = 0x28,
    kControl1 = 0x2C,
    kIntStatus = 0x30,
    kIntEnable = 0x34,
    kIntSignal = 0x38,
    kCapabilities = 0x40,
    kHostVersion = 0xFC,
    kSdio1Force = 0x400,
    kSdio1Vendor = 0x444,
};

constexpr uint32_t kIntCommandDone = 1u << 0;
constexpr uint32_t kIntTransferDone = 1u << 1;
constexpr uint32_t kIntWriteReady = 1u << 4;
constexpr uint32_t kIntReadReady = 1u << 5;
constexpr uint32_t kIntError = 1u << 15;

// Polls until (register & mask) == want; false after `polls` tries.
bool poll(SdhciRegs& r, uint32_t reg, uint32_t mask, uint32_t want, uint32_t polls, uint32_t us) {
    for (uint32_t i = 0; i < polls; i++) {
        if ((r.read(reg) & mask) == want) return true;
        r.wait_us(us);
    }
    return (r.read(reg) & mask) == want;
}

// Bit 25 resets the command line and bit 26 the data line. The host clears them when done, so
// polling for zero waits for the reset to end.
void reset_lines(SdhciRegs& r, uint32_t bits) {
    r.write(kControl1, r.read(kControl1) | bits);
    poll(r, kControl1, bits, 0, 1000, 100);
}

void print_line_hex(const char* label, uint64_t v, int digits) {
    console_write(label);
    print_hex(v, digits);
    console_write("\n");
}

// Clock setup shared by identification (400 kHz) and data transfer (25 MHz).
void set_clock_divider(SdhciRegs& r, uint32_t divider_bits) {
    // The card clock must be off while the divider changes. The internal clock is then started
    // with the new divider, bit 1 reports it stable, and bit 2 passes it on to the card.
    r.write(kControl1, r.read(kControl1) & 0xFFFF0000u);
    r.write(kControl1, (r.read(kControl1) & 0xFF000000u) | 0x000E0001u | divider_bits);
    poll(r, kControl1, 2, 2, 1000, 100);
    r.write(kControl1, r.read(kControl1) | 4);
    r.wait_us(2000);
}

}  // namespace

SdCommandResult sd_command(SdhciRegs& r, uint8_t index, uint32_t argument, uint8_t flags, uint16_t mode,
                           bool verbose) {
    if (!poll(r, kPresentState, 1, 0, 2000, 100)) {
        console_write("  sd: command line busy\n");
        return {false, 0};
    }
    // Flag bit 5 marks a command with data, and an R1b answer signals busy on the data line, so
    // these also need that line free.
    if ((flags >= 0x20 || flags == kSdR1b) && !poll(r, kPresentState, 2, 0, 5000, 100)) {
        console_write("  sd: data line busy\n");
        return {false, 0};
    }
    // Status bits are cleared by writing ones. A completion left from an earlier command would
    // otherwise be taken for this one's.
    r.write(kIntStatus, 0xFFFFFFFFu);
    r.write(kArgument, argument);
    r.write(kCommand, uint32_t{index} << 24 | uint32_t{flags} << 16 | mode);
    for (uint32_t i = 0; i < 4000; i++) {
        uint32_t status = r.read(kIntStatus);
        if (status & kIntError) {
            r.write(kIntStatus, status & ~(kIntWriteReady | kIntReadReady));
            reset_lines(r, 1u << 25);
            if (verbose) {
                console_write("  sd: CMD");
                print_u64(index);
                console_write(" error, int status=");
                print_hex(status, 8);
                console_write("\n");
            }
            return {false, 0};
        }
        if (status & kIntCommandDone) {
            r.write(kIntStatus, kIntCommandDone);
            if (flags == kSdR1b) {
                poll(r, kIntStatus, kIntTransferDone, kIntTransferDone, 5000, 100);
                r.write(kIntStatus, kIntTransferDone);
            }
            return {true, r.read(kResponse0)};
        }
        r.wait_us(50);
    }
    if (verbose) {
        console_write("  sd: CMD");
        print_u64(index);
        console_write(" timeout (no response)\n");
    }
    reset_lines(r, 1u << 25);
    return {false, 0};
}

void sdhci_set_clock(SdhciRegs& r, uint32_t base_clock) {
    // The host divides by 2n, and n is rounded up to keep the card at or below 25 MHz: a 200 MHz
    // base gives n = 4 and 25 MHz, 120 MHz gives n = 3 and 20 MHz.
    uint32_t n = static_cast<uint32_t>((uint64_t{base_clock} + 49999999) / 50000000);
    set_clock_divider(r, (n << 8) & 0x7F00);
}

uint32_t csd_sectors(uint32_t r1, uint32_t r2, uint32_t r3) {
    if (((r3 >> 22) & 3) == 0) {
        // The host leaves out the CSD's checksum byte, so fields sit 8 bits lower than in the
        // card's own register, and this one spans two words. With c_size 3751, mult 7 and bl_len
        // 10, the card has 3752 << 9 << 10 bytes, or 3842048 sectors.
        uint64_t c_size = ((uint64_t{r2} << 32 | r1) >> 22) & 0xFFF;
        uint32_t mult = (r1 >> 7) & 7;
        uint32_t bl_len = (r2 >> 8) & 0xF;
        uint64_t bytes = (c_size + 1) << (mult + 2) << bl_len;
        uint64_t sectors = bytes >> 9;
        return sectors > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sectors);
    }
    uint32_t field = (r1 >> 8) & 0x3FFFFF;
    // The largest field would give 4194304 * 1024 = 2^32 sectors, which wraps to 0 in 32 bits, so
    // the result is capped.
    if (field == 0x3FFFFF) return 0xFFFFFFFFu;
    return (field + 1) * 1024;
}

// The commands follow the order of the card's identification states. The sd_ variables are written
// only at the end, so a failed init leaves their earlier values.
bool sdhci_init(SdhciRegs& r, const SdController& c) {
    console_write("SD card (");
    console_write(c.name);
    console_write("):\n");
    print_line_hex("  SDHCI version=", r.read(kHostVersion) >> 16, 4);
    print_line_hex("  capabilities=", r.read(kCapabilities), 8);
    if (c.sdio1) r.write(kSdio1Vendor, (r.read(kSdio1Vendor) & ~3u) | 2);
    r.write(kControl1, 0x01000000);
    if (!poll(r, kControl1, 1u << 24, 0, 1000, 100)) {
        console_write("  SDHCI reset timeout\n");
        return false;
    }
    r.write(kControl0, 0xF00);
    r.wait_us(10000);
    // The divider N sits at bit 8 and the clock is base / 2N, so for 400 kHz the field is base /
    // 3125: 100 MHz gives 0x7D00, N = 125.
    set_clock_divider(r, (c.base_clock / 3125) & 0x1FF00);
    r.write(kIntEnable, 0xFFFFFFFFu);
    // Status bits are still recorded, but raise no interrupt; the driver polls them.
    r.write(kIntSignal, 0);
    r.wait_us(10000);
    uint32_t present = r.read(kPresentState);
    print_line_hex("  present state=", present, 8);
    if (!(present & (1u << 16))) {
        console_write("  controller reports no card inserted\n");
        if (c.sdio1) {
            r.write(kSdio1Force, (r.read(kSdio1Force) & 0x3FFFFFFFu) | 0x80000000u);
            r.wait_us(10000);
            print_line_hex("  present state (forced)=", r.read(kPresentState), 8);
        }
    }
    sd_command(r, 0, 0, kSdNoResponse, 0, true);
    r.wait_us(2000);
    uint32_t acmd41_arg = 0x00FF8000;
    SdCommandResult cmd8 = sd_command(r, 8, 0x1AA, kSdR1, 0, false);
    if (cmd8.ok) {
        print_line_hex("  CMD8 response=", cmd8.response, 8);
        // A card that echoes 0x1AA knows the newer protocol, so bit 30 tells it that the host
        // handles high-capacity cards.
        if ((cmd8.response & 0xFFF) == 0x1AA) acmd41_arg = 0x40FF8000;
    } else {
        console_write("  no CMD8 answer: SD 1.x card, or no card\n");
    }
    uint32_t ocr = 0;
    bool ready = false;
    for (int round = 0; round < 300 && !ready; round++) {
        // ACMD41 is an application command, so CMD55 has to come before it in every round. The
        // address is 0 because the card has none yet.
        if (!sd_command(r, 55, 0, kSdR1, 0, true).ok) {
            console_write("  CMD55 failed: no card answering\n");
            return false;
        }
        SdCommandResult a41 = sd_command(r, 41, acmd41_arg, kSdR3, 0, true);
        if (!a41.ok) {
            console_write("  ACMD41 failed\n");
            return false;
        }
        if (a41.response & 0x80000000u) {
            ocr = a41.response;
            ready = true;
        } else {
            r.wait_us(10000);
        }
    }
    if (!ready) {
        console_write("  card never left the busy state (ACMD41)\n");
        return false;
    }
    print_line_hex("  OCR=", ocr, 8);
    if (!sd_command(r, 2, 0, kSdR2, 0, true).ok) return false;
    SdCommandResult cmd3 = sd_command(r, 3, 0, kSdR1, 0, true);
    if (!cmd3.ok) return false;
    uint32_t rca = cmd3.response >> 16;
    print_line_hex("  RCA=", rca, 4);
    uint32_t sectors = 0;
    // The card gives its CSD only while not selected, so this comes before CMD7. If it fails, the
    // size stays 0 and init goes on.
    if (sd_command(r, 9, rca << 16, kSdR2, 0, true).ok)
        sectors = csd_sectors(r.read(kResponse1), r.read(kResponse2), r.read(kResponse3));
    if (!sd_command(r, 7, rca << 16, kSdR1b, 0, true).ok) {
        console_write("  CMD7 (select card) failed\n");
        return false;
    }
    bool high_capacity = ocr & (1u << 30);
    if (!high_capacity) sd_command(r, 16, 512, kSdR1, 0, true);
    // Both ends must use the same bus width, so the host switches to four data lines only after
    // the card has accepted ACMD6.
    if (sd_command(r, 55, rca << 16, kSdR1, 0, false).ok && sd_command(r, 6, 2, kSdR1, 0, false).ok)
        r.write(kControl0, r.read(kControl0) | 2);
    sdhci_set_clock(r, c.base_clock);
    console_write(high_capacity ? "  SDHC/SDXC (block addressing)" : "  SDSC (byte addressing)");
    console_write(", ");
    print_u64(sectors / 2048);
    console_write(" MiB\n");
    sd_addressing = high_capacity ? 1 : 0;
    sd_sectors = sectors;
    sd_host = c.base;
    return true;
}

namespace {

// A run that fails part way may leave the card sending: stop it, so that the next
// command finds it ready (a card that already stopped refuses this, which is harmless).
bool failed_transfer(SdhciRegs& r, bool run) {
    reset_lines(r, 3u << 25);
    if (run) sd_command(r, 12, 0, kSdR1b, 0, false);
    return false;
}

// One data command: a single sector (CMD17, CMD24) or a run of reads (CMD18, with the
// host's block count and automatic CMD12 ending it), moved by programmed I/O.
bool transfer(SdhciRegs& r, uint32_t sector, uint8_t* buffer, uint32_t count, bool write) {
    // Byte-addressed cards need an offset: sector 100 becomes 51200.
    uint32_t address = sd_addressing == 1 ? sector : sector * 512;
    bool run = count > 1;
    r.write(kBlockSizeCount, count << 16 | 0x200);
    uint8_t index = write ? 24 : run ? 18 : 17;
    // 0x10 selects reading; a run adds multi-block (0x20), automatic CMD12 (0x04) and the block
    // count (0x02).
    uint16_t mode = write ? 0 : run ? 0x36 : 0x10;
    if (!sd_command(r, index, address, kSdR1Data, mode, true).ok) return false;
    uint32_t moved = 0;
    for (uint32_t i = 0; i < 40000; i++) {
        uint32_t status = r.read(kIntStatus);
        if (status & kIntError) {
            r.write(kIntStatus, status);
            console_write("  sd: data error, int status=");
            print_hex(status, 8);
            console_write("\n");
            return failed_transfer(r, run);
        }
        if (moved < count && (status & (write ? kIntWriteReady : kIntReadReady))) {
            r.write(kIntStatus, write ? kIntWriteReady : kIntReadReady);
            for (int w = 0; w < 128; w++) {
                uint8_t* p = buffer + 512 * moved + 4 * w;
                if (write) {
                    r.write(kData, get_le32(p));
                } else {
                    uint32_t v = r.read(kData);
                    for (int b = 0; b < 4; b++) p[b] = static_cast<uint8_t>(v >> (8 * b));
                }
            }
            moved++;
            // Each sector moved restarts the poll count, so the limit of about one second (40000
            // waits of 25 us) applies to a stall, not to the whole run.
            i = 0;
            continue;
        }
        if (moved == count && (status & kIntTransferDone)) {
            r.write(kIntStatus, kIntTransferDone);
            // The card holds DAT0 low while it programs a written block.
            if (write) poll(r, kPresentState, 1u << 20, 1u << 20, 10000, 100);
            return true;
        }
        r.wait_us(25);
    }
    console_write("  sd: data transfer timeout\n");
    return failed_transfer(r, run);
}

}  // namespace

bool sdhci_rw_block(SdhciRegs& r, uint32_t sector, uint8_t buffer[512], bool write) {
    return transfer(r, sector, buffer, 1, write);
}

bool sdhci_read_blocks(SdhciRegs& r, uint32_t sector, uint32_t count, uint8_t* buffer) {
    // A count of 0 is refused here because transfer would send it as a single-sector read with a
    // block count of 0.
    if (count == 0 || count > kSdMaxRun) return false;
    return transfer(r, sector, buffer, count, false);
}

}  // namespace drivers
