#include "fs/commit_journal.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_order.h"
#include "crypto/blake3.h"
#include "fs/block_device.h"
#include "fs/root_history.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {

namespace {

constexpr char kJournalMagic[8] = {'V', 'S', 'K', 'J', 'R', 'N', 'L', '1'};
constexpr uint32_t kPending = 1, kApplied = 2;

uint32_t journal_base(const Volume& v) { return v.start_sector + kJournalSector; }

void journal_digest(uint32_t count, const uint32_t* targets, const uint8_t* images, uint8_t out[32]) {
    Blake3Hasher h;
    blake3_init(h);
    uint8_t n[4];
    put_le32(n, count);
    blake3_update(h, n, 4);
    for (uint32_t i = 0; i < count; i++) {
        put_le32(n, targets[i]);
        blake3_update(h, n, 4);
    }
    blake3_update(h, images, size_t{count} * 512);
    blake3_final(h, out);
}

bool write_journal_head(Volume& v, uint32_t state, uint32_t count, const uint8_t digest[32]) {
    uint8_t s[512] = {};
    memcpy(s, kJournalMagic, 8);
    put_le32(s + 8, state);
    put_le32(s + 12, count);
    memcpy(s + 16, digest, 32);
    return sector_write(*v.device, journal_base(v), s);
}

bool write_sectors(Volume& v, uint32_t count, const uint32_t* targets, const uint8_t* images) {
    // Index and history first, the superblock last, as a reader without the journal expects.
    for (int pass = 0; pass < 2; pass++)
        for (uint32_t i = 0; i < count; i++) {
            bool super = targets[i] < 8;
            if (super != (pass == 1)) continue;
            if (!sector_write(*v.device, v.start_sector + targets[i], images + size_t{i} * 512)) return false;
        }
    return true;
}

}  // namespace

bool read_card_header(Volume& v) {
    for (uint32_t s = 0; s < kHeaderSectors; s++)
        if (!sector_read(*v.device, v.start_sector + s, v.header + size_t{s} * 512)) return false;
    return true;
}

void encode_header(const Volume& v, uint8_t* image) {
    encode_superblock(v, image);
    for (uint32_t i = 0; i < kIndexBlocks; i++) encode_index_block(v, i, image + size_t{kIndexSector + 8 * i} * 512);
    for (uint32_t j = 0; j < kHistoryBlocks; j++)
        encode_history_block(v, j, image + size_t{kHistorySector + 8 * j} * 512);
}

bool commit_tables(Volume& v) {
    uint8_t* card_header = v.header;
    // encode_header writes every byte: no need to clear it first.
    auto image = std::make_unique_for_overwrite<uint8_t[]>(sizeof v.header);
    encode_header(v, image.get());
    std::vector<uint32_t> targets;
    for (uint32_t s = 0; s < kHeaderSectors; s++)
        if (memcmp(image.get() + size_t{s} * 512, card_header + size_t{s} * 512, 512) != 0) targets.push_back(s);
    uint32_t count = static_cast<uint32_t>(targets.size());
    if (count == 0) return true;
    std::vector<uint8_t> images(size_t{count} * 512);
    for (uint32_t i = 0; i < count; i++) memcpy(&images[size_t{i} * 512], image.get() + size_t{targets[i]} * 512, 512);

    uint8_t list[kJournalTargets * 512] = {};
    for (uint32_t i = 0; i < count; i++) put_le32(list + 4 * i, targets[i]);
    for (uint32_t s = 0; s < kJournalTargets; s++)
        if (!sector_write(*v.device, journal_base(v) + 1 + s, list + 512 * s)) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!sector_write(*v.device, journal_base(v) + 1 + kJournalTargets + i, &images[size_t{i} * 512]))
            return false;
    uint8_t digest[32];
    journal_digest(count, targets.data(), images.data(), digest);
    if (!write_journal_head(v, kPending, count, digest)) return false;
    // From here the card holds this commit: a mount writes the journal again.
    bool ok = write_sectors(v, count, targets.data(), images.data());
    for (uint32_t i = 0; i < count; i++) memcpy(card_header + size_t{targets[i]} * 512, &images[size_t{i} * 512], 512);
    if (!ok) {
        // What these sectors hold now is not known: the next commit writes them again.
        for (uint32_t t : targets) memset(card_header + size_t{t} * 512, 0xA5, 512);
        return false;
    }
    write_journal_head(v, kApplied, count, digest);  // a lost mark only makes a mount write the same again
    return true;
}

bool journal_read(Volume& v, JournalCopy& j) {
    j = {};
    uint8_t head[512];
    if (!sector_read(*v.device, journal_base(v), head)) return false;
    uint32_t state = get_le32(head + 8);
    if (memcmp(head, kJournalMagic, 8) != 0 || (state != kPending && state != kApplied)) return true;
    uint32_t count = get_le32(head + 12);
    if (count == 0 || count > kHeaderSectors) return true;
    uint8_t list[kJournalTargets * 512];
    for (uint32_t s = 0; s < kJournalTargets; s++)
        if (!sector_read(*v.device, journal_base(v) + 1 + s, list + 512 * s)) return false;
    j.targets.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        j.targets[i] = get_le32(list + 4 * i);
        if (j.targets[i] >= kHeaderSectors) return true;
    }
    j.images.resize(size_t{count} * 512);
    for (uint32_t i = 0; i < count; i++)
        if (!sector_read(*v.device, journal_base(v) + 1 + kJournalTargets + i, &j.images[size_t{i} * 512]))
            return false;
    uint8_t digest[32];
    journal_digest(count, j.targets.data(), j.images.data(), digest);
    j.complete = memcmp(digest, head + 16, 32) == 0;  // else cut short: nothing was written in place
    j.applied = state == kApplied;
    return true;
}

bool journal_in_place(const JournalCopy& j, const uint8_t* header) {
    for (size_t i = 0; i < j.targets.size(); i++)
        if (memcmp(header + size_t{j.targets[i]} * 512, &j.images[i * 512], 512) != 0) return false;
    return true;
}

void journal_overlay(const JournalCopy& j, uint8_t* header) {
    for (size_t i = 0; i < j.targets.size(); i++) memcpy(header + size_t{j.targets[i]} * 512, &j.images[i * 512], 512);
}

bool journal_apply(Volume& v, const JournalCopy& j) {
    uint32_t count = static_cast<uint32_t>(j.targets.size());
    if (!write_sectors(v, count, j.targets.data(), j.images.data())) return false;
    uint8_t digest[32];
    journal_digest(count, j.targets.data(), j.images.data(), digest);
    write_journal_head(v, kApplied, count, digest);
    return true;
}

bool journal_clear(Volume& v) {
    uint8_t zero[512] = {};
    return sector_write(*v.device, journal_base(v), zero);
}

}  // namespace veskfs
