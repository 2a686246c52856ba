#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace net {

// The package manager's settings: the public registry's host name and the Ed25519 keys
// whose package signatures it accepts. No key is built in: the trusted keys are the
// card's file "veskfu-keys", one public key of 64 hexadecimal digits a line (other lines
// are passed over), read whole whenever a signature is checked. A file longer than
// kPackageKeysFileMax trusts no key. Host tests put their own in
// (see host/veskfu_host_settings.cpp).

using PackageKey = std::array<uint8_t, 32>;

constexpr std::string_view kRegistryHost = "pkg.veskos.org";
constexpr uint16_t kRegistryPort = 443;
constexpr std::string_view kPackageKeysFile = "veskfu-keys";
constexpr size_t kPackageKeysFileMax = 65536;  // 1,008 lines of a key and a line feed

// How the last read of the card's keys file went (read also when tests set the keys).
enum class KeysFile : uint8_t { read, missing, too_long, damaged };
KeysFile package_keys_file();

std::string_view registry_host();
// The keys set by set_trusted_package_keys, else those of the card's file.
std::span<const PackageKey> trusted_package_keys();
// The all-zero key is never trusted, whatever the set holds.
bool package_key_trusted(const uint8_t key[32]);
// The keys of a keys file's text.
std::vector<PackageKey> parse_package_keys(std::string_view text);

// Replace the settings (host tests); an empty host goes back to the default, an empty
// span back to the card's file. The caller keeps the bytes alive.
void set_registry_host(std::string_view host);
void set_trusted_package_keys(std::span<const PackageKey> keys);

}  // namespace net
