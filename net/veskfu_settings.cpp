/*
 * Holds the registry host and decides which package keys count. Keys set by a caller take
 * precedence; otherwise trusted_package_keys reads the card's file and parse_package_keys turns
 * its lines into bytes. Each such call also records how the read went, which package_keys_file
 * reports afterwards, so ask for that state only after the keys.
 */
#include "net/veskfu_settings.h"

#include <cstring>
#include <vector>

#include "fs/fs_read.h"
#include "fs/storage_mount.h"

namespace net {

namespace {

std::string_view g_host = kRegistryHost;
std::span<const PackageKey> g_override;
// Refilled by trusted_package_keys, whose result may point here: such a span is good only until
// the next call.
std::vector<PackageKey> g_card_keys;
KeysFile g_keys_file = KeysFile::read;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One key of 64 hexadecimal digits, blanks around it allowed.
bool parse_key(std::string_view line, PackageKey& key) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.size() != 64) return false;
    for (size_t i = 0; i < 32; i++) {
        int hi = hex_digit(line[2 * i]), lo = hex_digit(line[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The first digit is the high half: "a3" gives 10 * 16 + 3 = 163. On a bad digit the key
        // is left partly written, so it may be used only after true.
        key[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

}  // namespace

std::vector<PackageKey> parse_package_keys(std::string_view text) {
    std::vector<PackageKey> keys;
    while (!text.empty()) {
        size_t lf = text.find('\n');
        PackageKey key;
        // A line that is not a key is skipped without stopping the list, so headings or notes may
        // stand between keys.
        if (parse_key(text.substr(0, lf), key)) keys.push_back(key);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return keys;
}

std::string_view registry_host() { return g_host; }

std::span<const PackageKey> trusted_package_keys() {
    g_keys_file = KeysFile::read;
    if (!g_override.empty()) return g_override;
    // Read afresh each time, so a key added to the card counts without a restart.
    g_card_keys.clear();
    veskfs::Volume& card = veskfs::card_volume();
    if (veskfs::lookup_path(card, kPackageKeysFile) != veskfs::PathKind::file) {
        g_keys_file = KeysFile::missing;
        return g_card_keys;
    }
    // One byte past the limit tells a file that is too long from one that fits exactly.
    std::vector<uint8_t> text(kPackageKeysFileMax + 1);
    veskfs::DataRead r = veskfs::read_object_data(card, kPackageKeysFile, text.data(), text.size());
    if (r.status != veskfs::ReadStatus::read) {
        // Only a file that is gone counts as missing; any other failed read counts as damaged.
        g_keys_file = r.status == veskfs::ReadStatus::not_found ? KeysFile::missing : KeysFile::damaged;
    } else if (r.written > kPackageKeysFileMax) {
        g_keys_file = KeysFile::too_long;  // part of a list is not the list: trust none of it
    } else {
        g_card_keys = parse_package_keys(std::string_view(reinterpret_cast<const char*>(text.data()), r.written));
    }
    return g_card_keys;
}

KeysFile package_keys_file() { return g_keys_file; }

bool package_key_trusted(const uint8_t key[32]) {
    static constexpr uint8_t kZero[32] = {};
    if (memcmp(key, kZero, 32) == 0) return false;
    // Goes through trusted_package_keys, so a check can read the card again and change what
    // package_keys_file reports.
    for (const PackageKey& k : trusted_package_keys())
        if (memcmp(k.data(), key, 32) == 0) return true;
    return false;
}

void set_registry_host(std::string_view host) { g_host = host.empty() ? kRegistryHost : host; }
void set_trusted_package_keys(std::span<const PackageKey> keys) { g_override = keys; }

}  // namespace net
