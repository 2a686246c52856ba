#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace net {

// The package manager's built-in settings: the public registry's host name and the
// Ed25519 keys whose package signatures it accepts. Host tests put their own in (see
// host/veskfu_host_settings.cpp); the image keeps the built-in ones.

using PackageKey = std::array<uint8_t, 32>;

constexpr std::string_view kRegistryHost = "pkg.veskos.org";
constexpr uint16_t kRegistryPort = 443;

std::string_view registry_host();
std::span<const PackageKey> trusted_package_keys();
// The all-zero key is never trusted, whatever the set holds.
bool package_key_trusted(const uint8_t key[32]);

// Replace the settings (host tests); an empty host or an empty span goes back to the
// built-in value. The caller keeps the bytes alive.
void set_registry_host(std::string_view host);
void set_trusted_package_keys(std::span<const PackageKey> keys);

}  // namespace net
