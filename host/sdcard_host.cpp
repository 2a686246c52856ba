// The host side of the SD card seam: a disk-image file (so images made here boot in
// QEMU with -drive if=sd) or a sparse card in memory for tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "board/sdcard.h"
#include "host/host_sdcard.h"

using namespace board;

namespace board {

namespace {
enum class CardKind { none, file, memory };
CardKind kind = CardKind::none;
int card_fd = -1;
uint32_t card_sectors = 0;
HostCardSectors memory;
const HostCardSectors* beneath = nullptr;  // read where memory has no sector
// Writes still allowed before the simulated cut; -1 means no limit.
int64_t writes_left = -1;
uint32_t failing_sector = 0;
// Matching read commands that still succeed before failures begin; failing_reads then counts the
// ones to fail.
int failing_skip = 0;
int failing_reads = 0;
HostCardStats stats{};

// Also runs before each attach, so a new card starts without the old one's data, write limit or
// read failures. The counters in stats carry on.
void close_card() {
    if (card_fd >= 0) close(card_fd);
    card_fd = -1;
    memory.clear();
    beneath = nullptr;
    kind = CardKind::none;
    card_sectors = 0;
    host_sdcard_power_cycle();
}
}  // namespace

bool sd_init() {
    // An sd_addressing of 2 marks a card not yet brought up; any other value means there is
    // nothing to do.
    if (sd_addressing != 2) return true;
    if (kind == CardKind::none) return false;
    sd_addressing = 1;
    sd_sectors = card_sectors;
    sd_host = 0;
    return true;
}

bool sd_rw_block(uint32_t sector, uint8_t buffer[512], bool write) {
    if (sd_addressing == 2 || kind == CardKind::none || sector >= card_sectors) return false;
    if (write) {
        // Counted before the limit is checked, so a write refused by the cut still shows in the
        // stats.
        stats.writes++;
        if (writes_left == 0) return false;
        if (writes_left > 0) writes_left--;
        if (kind == CardKind::memory) {
            // Lands in `memory` even when a shared base lies beneath, so the base is never
            // changed.
            memcpy(memory[sector].data(), buffer, 512);
            return true;
        }
        return pwrite(card_fd, buffer, 512, off_t{sector} * 512) == 512;
    }
    return sd_read_blocks(sector, 1, buffer);
}

// One pread for the run; each sector counts as one read, and an injected failure of any
// of them fails the whole command.
bool sd_read_blocks(uint32_t sector, uint32_t count, uint8_t* buffer) {
    // The remaining length is compared by subtraction because sector + count could wrap; the test
    // before it ensures the subtraction cannot.
    if (sd_addressing == 2 || kind == CardKind::none || count == 0 || count > kSdMaxRun ||
        sector >= card_sectors || count > card_sectors - sector)
        return false;
    stats.reads += count;
    stats.read_commands++;
    // Unsigned subtraction tests both ends at once. For sectors 10 to 13, failing sector 12 gives
    // 2 < 4 and matches, while 9 wraps to a huge number and does not. Skips and failures count
    // commands, not sectors.
    if (failing_reads > 0 && failing_sector - sector < count) {
        if (failing_skip > 0) {
            failing_skip--;
        } else {
            failing_reads--;
            return false;
        }
    }
    size_t bytes = size_t{512} * count;
    if (kind == CardKind::memory) {
        for (uint32_t i = 0; i < count; i++) {
            const std::array<uint8_t, 512>* found = nullptr;
            if (auto it = memory.find(sector + i); it != memory.end()) {
                found = &it->second;
            } else if (beneath) {
                if (auto b = beneath->find(sector + i); b != beneath->end()) found = &b->second;
            }
            if (found)
                memcpy(buffer + 512 * i, found->data(), 512);
            else
                memset(buffer + 512 * i, 0, 512);
        }
        return true;
    }
    ssize_t n = pread(card_fd, buffer, bytes, off_t{sector} * 512);
    if (n < 0) return false;
    // A short read, as when the file has shrunk since it was attached, is filled with zeros, like
    // a sector the memory card does not hold.
    memset(buffer + n, 0, bytes - static_cast<size_t>(n));
    return true;
}

bool host_sdcard_attach_file(const std::string& path) {
    // The old card goes first, so a failed open leaves no card attached.
    close_card();
    int fd = open(path.c_str(), O_RDWR);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        return false;
    }
    card_fd = fd;
    // A partial last sector is dropped: 1300 bytes give 2 sectors. The count is capped at what 32
    // bits hold.
    uint64_t n = static_cast<uint64_t>(st.st_size) / 512;
    card_sectors = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
    kind = CardKind::file;
    return true;
}

void host_sdcard_attach_memory(uint32_t sectors) {
    close_card();
    card_sectors = sectors;
    kind = CardKind::memory;
}

void host_sdcard_detach() { close_card(); }

// The card and its contents stay, but sd_init must run again before any block is read or written.
// A write cut and pending read failures are lifted, so set them after this call or an attach.
void host_sdcard_power_cycle() {
    sd_addressing = 2;
    sd_sectors = 0;
    writes_left = -1;
    failing_reads = 0;
}

HostCardSectors host_sdcard_snapshot() {
    if (!beneath) return memory;
    // Sectors written since the restore override those of the base.
    HostCardSectors all = *beneath;
    for (const auto& [sector, bytes] : memory) all[sector] = bytes;
    return all;
}

// Replaces contents only; the card's kind and size stay as attached.
void host_sdcard_restore(const HostCardSectors& sectors) {
    memory = sectors;
    beneath = nullptr;
}

void host_sdcard_restore_shared(const HostCardSectors& base) {
    memory.clear();
    // Keeps a pointer, not a copy: the base must outlive its use here, until another restore,
    // attach or detach.
    beneath = &base;
}

void host_sdcard_cut_writes_after(int64_t n) { writes_left = n < 0 ? -1 : n; }

void host_sdcard_fail_reads(uint32_t sector, int skip, int count) {
    failing_sector = sector;
    failing_skip = skip;
    failing_reads = count;
}

HostCardStats host_sdcard_stats() { return stats; }
void host_sdcard_reset_stats() { stats = HostCardStats{}; }

}  // namespace board
