// Detection of the CYW43455 on SDIO2: pins, power, SD host bring-up, CMD5/3/7, CCCR,
// function 1, the ALP clock and the ChipCommon chip id.
#include "drivers/wifi.h"

#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace kernel;

namespace drivers {

namespace {

void hex_line(const char* label, uint64_t value, int digits) {
    console_write(label);
    print_hex(value, digits);
    console_write("\n");
}

uint32_t reg(WifiRegs& r, uint32_t offset) { return r.read(kSdio2 + offset); }
// Both helpers take byte offsets from kSdio2, so the offsets used below are those of the standard
// SD host controller register map, read and written as 32-bit words.
void set(WifiRegs& r, uint32_t offset, uint32_t value) { r.write(kSdio2 + offset, value); }

// Polls up to `limit` times, `us` apart, until (register & mask) == want.
bool wait_for(WifiRegs& r, uint32_t offset, uint32_t mask, uint32_t want, int limit, uint32_t us) {
    // The wait also follows the last miss, so 1000 polls of 100 us take at least 100 ms before the
    // answer is false.
    for (int i = 0; i < limit; i++) {
        if ((reg(r, offset) & mask) == want) return true;
        r.wait_us(us);
    }
    return false;
}

// Sets one reset bit in 0x2c, keeping the clock bits that share the register, and waits up to 100
// ms for the controller to clear it. Bit 25 resets the command line, bit 26 the data line.
void reset_line(WifiRegs& r, uint32_t bit) {
    set(r, 0x2c, reg(r, 0x2c) | bit);
    wait_for(r, 0x2c, bit, 0, 1000, 100);
}

// "    CMD" and the index as two decimal digits, then the rest of the line.
void print_cmd(uint32_t index, const char* tail) {
    const char digits[3] = {char('0' + index / 10 % 10), char('0' + index % 10), 0};
    console_write("    CMD");
    console_write(digits);
    console_write(tail);
}

// One bit field of a pin control register: `width` bits from bit `shift` up, at kPinControl +
// offset, are replaced by `value`.
struct PinStep {
    uint32_t offset, shift, width, value;
};
constexpr PinStep kC0Pins[14] = {
    {0x0c, 24, 4, 4}, {0x24, 14, 2, 0}, {0x0c, 28, 4, 4}, {0x24, 16, 2, 2}, {0x10, 0, 4, 4},
    {0x24, 18, 2, 2}, {0x10, 4, 4, 3},  {0x24, 20, 2, 2}, {0x10, 8, 4, 4},  {0x24, 22, 2, 2},
    {0x10, 12, 4, 3}, {0x24, 24, 2, 2}, {0x0c, 16, 4, 0}, {0x24, 10, 2, 0},
};
constexpr PinStep kD0Pins[14] = {
    {0x08, 24, 4, 1}, {0x14, 24, 2, 0}, {0x08, 28, 4, 1}, {0x14, 26, 2, 2}, {0x0c, 0, 4, 1},
    {0x14, 28, 2, 2}, {0x0c, 4, 4, 1},  {0x18, 0, 2, 2},  {0x0c, 8, 4, 1},  {0x18, 2, 2, 2},
    {0x0c, 12, 4, 1}, {0x18, 4, 2, 2},  {0x08, 16, 4, 0}, {0x14, 20, 2, 0},
};

}  // namespace

namespace {

// Keeps a bit that never came apart from a command that failed: wifi_probe reports the first and
// goes on, but stops at the second.
enum class Poll { set, never, failed };

// Reads a register with CMD52 up to 100 times, `us` apart, until `bit` is set.
Poll poll_cmd52(WifiRegs& r, uint32_t function, uint32_t address, uint8_t bit, uint32_t us) {
    // With `us` at 10000 the 100 tries span about 1 s, with 1000 about 100 ms, plus the time of
    // the commands themselves.
    for (int i = 0; i < 100; i++) {
        SdioAnswer a = sdio_cmd52(r, false, function, address, 0);
        if (!a.ok) return Poll::failed;
        if (a.response & bit) return Poll::set;
        r.wait_us(us);
    }
    return Poll::never;
}

}  // namespace

// Sends one command and polls 0x30 until it completes, fails or times out. Old status bits are
// cleared first, so that they can't pass for this command's, and 0x0c is written last because that
// write starts the command. Index 52 with flags 0x1a gives 0x341a0000.
SdioAnswer sdio_cmd(WifiRegs& r, uint32_t index, uint32_t argument, uint32_t flags) {
    if (!wait_for(r, 0x24, 1, 0, 1000, 100)) {
        console_write("    command line busy\n");
        return {false, 0};
    }
    set(r, 0x30, 0xffffffff);
    set(r, 0x08, argument);
    set(r, 0x0c, index << 24 | flags << 16);
    // Up to 2000 polls of 50 us, about 100 ms.
    for (int i = 0; i < 2000; i++) {
        uint32_t status = reg(r, 0x30);
        // Bit 15 sums up the error bits. It is tested before the completion bit, so a command that
        // shows both counts as failed, and the line reset frees the controller for the next
        // command.
        if (status & 0x8000) {
            set(r, 0x30, status);
            reset_line(r, 1u << 25);
            print_cmd(index, " error, int status=");
            hex_line("", status, 8);
            return {false, 0};
        }
        if (status & 1) {
            set(r, 0x30, 1);
            // 0x1b marks a response after which the card may hold the data line busy (CMD7 here).
            // Transfer complete, bit 1, signals the end of that and is cleared so it doesn't
            // linger.
            if (flags == 0x1b) {
                wait_for(r, 0x30, 2, 2, 1000, 100);
                set(r, 0x30, 2);
            }
            return {true, reg(r, 0x10)};
        }
        r.wait_us(50);
    }
    print_cmd(index, " timeout (no response)\n");
    return {false, 0};
}

// Reads or writes one byte. The argument holds the write bit at 31, the function from 28, the
// address from 9 and the data in the low byte: writing 0x28 to function 1 at 0x1000e gives
// 0x92001c28.
SdioAnswer sdio_cmd52(WifiRegs& r, bool write, uint32_t function, uint32_t address, uint8_t data) {
    uint32_t argument = uint32_t{write} << 31 | function << 28 | address << 9 | data;
    SdioAnswer a = sdio_cmd(r, 52, argument, 0x1a);
    // Error flags in the response are printed but leave `ok` as it is, so `ok` speaks only for the
    // command's completion. The mask 0xcb leaves out bits 4 and 5, the card's current state, which
    // are no error.
    if (a.ok && ((a.response >> 8) & 0xcb)) hex_line("    CMD52 R5 flags=", (a.response >> 8) & 0xff, 2);
    return a;
}

// Reads the 32-bit word at backplane address 0x18000000. Three byte writes set the window's upper
// address bytes, lowest first, then one CMD53 fetches the word. If that fails, four CMD52 reads
// through the same window fetch it byte by byte.
SdioAnswer sdio_cmd53(WifiRegs& r) {
    if (!sdio_cmd52(r, true, 1, 0x1000a, 0x00).ok || !sdio_cmd52(r, true, 1, 0x1000b, 0x00).ok ||
        !sdio_cmd52(r, true, 1, 0x1000c, 0x18).ok) {
        console_write("  backplane window write failed\n");
        return {false, 0};
    }
    console_write("  backplane window set\n");
    // A data command needs both the command line (bit 0) and the data line (bit 1) idle. The
    // argument 0x15000004 is a read of 4 bytes from function 1 at 0x8000 with incrementing
    // address, and 0x04 sets up one block of 4 bytes to match.
    if (!wait_for(r, 0x24, 3, 0, 1000, 100)) {
        console_write("    CMD53: command/data line busy\n");
    } else {
        set(r, 0x30, 0xffffffff);
        set(r, 0x04, 0x00010004);
        set(r, 0x08, 0x15000004);
        set(r, 0x0c, 0x353a0010);
        // `taken` guards the single read of the data port; `ended` tells an error that was already
        // reported from a timeout.
        bool taken = false, ended = false;
        uint32_t word = 0, status = 0;
        for (int i = 0; i < 4000 && !ended; i++) {
            status = reg(r, 0x30);
            if (status & 0x8000) {
                set(r, 0x30, status);
                // Both lines are reset, since a failed data command can leave either one occupied
                // and the CMD52 fallback needs the command line.
                reset_line(r, 1u << 25);
                reset_line(r, 1u << 26);
                hex_line("    CMD53 error, int status=", status, 8);
                ended = true;
                break;
            }
            if (status & 0x20) {
                set(r, 0x30, 0x20);
                if (!taken) {
                    word = reg(r, 0x20);
                    taken = true;
                }
            }
            // Completion counts only once the word is in hand. If bit 1 shows up first it stays
            // set in 0x30 and is seen again on a later pass.
            if ((status & 2) && taken) {
                set(r, 0x30, 3);
                return {true, word};
            }
            r.wait_us(50);
        }
        if (!ended) {
            reset_line(r, 1u << 26);
            hex_line("    CMD53 timeout, int status=", reg(r, 0x30), 8);
        }
    }
    console_write("  CMD53 read failed; trying CMD52 byte reads\n");
    uint32_t word = 0;
    // The lowest address holds the lowest byte: 0x45 at 0 and 0x43 at 1 make 0x4345 in the low
    // half.
    for (uint32_t i = 0; i < 4; i++) {
        SdioAnswer a = sdio_cmd52(r, false, 1, i, 0);
        if (!a.ok) return {false, 0};
        word |= (a.response & 0xff) << (8 * i);
    }
    return {true, word};
}

// Walks the radio from power-off to its chip id, printing each stage. The order matters: pins
// before power, power before the host's clock, the clock before any command, card selection before
// CMD52, and function 1 and its clock before the backplane read.
void wifi_probe(WifiRegs& r) {
    if (board_kind != kBoardPi5) {
        console_write("wifi: this probe is for the Raspberry Pi 5 (CYW43455 on BCM2712 SDIO2)\n");
        return;
    }
    console_write("Wi-Fi probe (Pi 5: CYW43455 on SDIO2)\n");
    uint32_t revision = 0;
    // A failed revision call counts as revision 0, which selects the C0 table below.
    if (!r.board_revision(revision)) revision = 0;
    hex_line("  board revision=", revision, 6);
    bool c0 = (revision & 0xf) == 0;
    console_write(c0 ? "  BCM2712 C0/C1 pin table (rev 1.0)\n" : "  BCM2712 D0 pin table (rev 1.1+)\n");
    for (const PinStep& s : c0 ? kC0Pins : kD0Pins) {
        uint64_t a = kPinControl + s.offset;
        // The step {0x0c, 24, 4, 4} gives the mask 0x0f000000 and writes 0x04000000 under it,
        // leaving the other pins of the register alone.
        uint32_t mask = ((1u << s.width) - 1) << s.shift;
        r.write(a, (r.read(a) & ~mask) | s.value << s.shift);
    }
    r.write(kGpioDirection, r.read(kGpioDirection) & ~(1u << 28));
    r.write(kGpioData, r.read(kGpioData) & ~(1u << 28));
    // Low for 20 ms first, so that a radio that was already on starts over too; the 150 ms after
    // the rise let it boot before the first command.
    r.wait_us(20000);
    r.write(kGpioData, r.read(kGpioData) | 1u << 28);
    r.wait_us(150000);
    console_write("  WL_ON (GPIO 28) high: radio powered\n");
    hex_line("  SDHCI version=", reg(r, 0xfc) >> 16, 4);
    hex_line("  capabilities=", reg(r, 0x40), 8);
    set(r, 0x400, (reg(r, 0x400) | 0x80000000u) & ~0x40000000u);
    set(r, 0x444, (reg(r, 0x444) & ~3u) | 2);
    set(r, 0x2c, 0x01000000);
    if (!wait_for(r, 0x2c, 1u << 24, 0, 1000, 100)) {
        console_write("  SDHCI reset timeout\n");
        return;
    }
    set(r, 0x28, 0x00000f00);
    r.wait_us(10000);
    set(r, 0x2c, 0x000efa01);
    // Bit 1 reports the internal clock stable. Only then does bit 2 let the clock out to the card.
    if (!wait_for(r, 0x2c, 2, 2, 1000, 100)) {
        console_write("  internal clock never stabilised\n");
        return;
    }
    set(r, 0x2c, reg(r, 0x2c) | 4);
    set(r, 0x34, 0xffffffff);
    set(r, 0x38, 0);
    // All ones in 0x34 let every status bit appear in 0x30, where sdio_cmd polls for them; 0 in
    // 0x38 keeps them from raising interrupts.
    r.wait_us(10000);
    hex_line("  present state=", reg(r, 0x24), 8);
    sdio_cmd(r, 0, 0, 0x00);
    r.wait_us(2000);
    // With argument 0, CMD5 only asks for the card's voltage range. The loop below sends that
    // range back to start the card and repeats until bit 31 reports it ready, for about 1 s.
    SdioAnswer a = sdio_cmd(r, 5, 0, 0x02);
    if (!a.ok) {
        console_write("  no answer to CMD5: radio not reachable on SDIO2\n");
        return;
    }
    hex_line("  CMD5 OCR=", a.response, 8);
    uint32_t ocr = a.response;
    bool ready = false;
    for (int i = 0; i < 100 && !ready; i++) {
        a = sdio_cmd(r, 5, ocr & 0x00ffff00, 0x02);
        if (!a.ok) return;
        if (a.response & 0x80000000u) ready = true;
        else r.wait_us(10000);
    }
    if (!ready) {
        console_write("  card never reported ready\n");
        return;
    }
    console_write("  SDIO card ready, functions=");
    // A response of 0xa0ffff00 has bit 31 set and yields 2 functions.
    print_u64((a.response >> 28) & 7);
    console_write("\n");
    a = sdio_cmd(r, 3, 0, 0x1a);
    if (!a.ok) return;
    // The card picks its own address and returns it in the upper half; CMD7 takes it back in the
    // same position.
    uint32_t rca = a.response >> 16;
    hex_line("  RCA=", rca, 4);
    if (!sdio_cmd(r, 7, rca << 16, 0x1b).ok) return;
    console_write("  card selected\n");
    a = sdio_cmd52(r, false, 0, 0x00, 0);
    if (!a.ok) return;
    hex_line("  CCCR/SDIO revision=", a.response & 0xff, 2);
    // Bit 1 of function 0's register 0x02 enables function 1, and the same bit of 0x03 reports it
    // ready.
    if (!sdio_cmd52(r, true, 0, 0x02, 0x02).ok) return;
    Poll f1 = poll_cmd52(r, 0, 0x03, 0x02, 10000);
    if (f1 == Poll::failed) return;
    console_write(f1 == Poll::set ? "  function 1 ready\n" : "  function 1 did not come ready\n");
    if (!sdio_cmd52(r, true, 1, 0x1000e, 0x28).ok) return;
    Poll alp = poll_cmd52(r, 1, 0x1000e, 0x40, 1000);
    if (alp == Poll::failed) return;
    console_write(alp == Poll::set ? "  ALP clock available\n" : "  ALP clock not available (continuing)\n");
    a = sdio_cmd53(r);
    if (!a.ok) return;
    hex_line("  ChipCommon chipid=", a.response, 8);
    if ((a.response & 0xffff) == 0x4345) console_write("  -> CYW43455 Wi-Fi radio FOUND (stage 1 OK)\n");
    else hex_line("  -> unexpected chip id ", a.response & 0xffff, 4);
}

}  // namespace drivers
