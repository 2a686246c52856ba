#include "net/veskfu_settings.h"

#include <cstring>

namespace net {

namespace {

// The project's release key; its private half is kept off the device and out of the tree.
constexpr PackageKey kBuiltinKeys[] = {{
    0x2a, 0x48, 0xb0, 0x6d, 0x1a, 0x05, 0xe2, 0x12, 0xc0, 0xc1, 0x45, 0x6e, 0xc9, 0x36, 0x74, 0xef,
    0x30, 0x1b, 0xef, 0x0e, 0x0f, 0x38, 0xb6, 0x77, 0xb8, 0xe3, 0x11, 0x52, 0xce, 0x47, 0xd4, 0x80,
}};

std::string_view g_host = kRegistryHost;
std::span<const PackageKey> g_keys = kBuiltinKeys;

}  // namespace

std::string_view registry_host() { return g_host; }
std::span<const PackageKey> trusted_package_keys() { return g_keys; }

bool package_key_trusted(const uint8_t key[32]) {
    static constexpr uint8_t kZero[32] = {};
    if (memcmp(key, kZero, 32) == 0) return false;
    for (const PackageKey& k : g_keys)
        if (memcmp(k.data(), key, 32) == 0) return true;
    return false;
}

void set_registry_host(std::string_view host) { g_host = host.empty() ? kRegistryHost : host; }
void set_trusted_package_keys(std::span<const PackageKey> keys) {
    g_keys = keys.empty() ? std::span<const PackageKey>(kBuiltinKeys) : keys;
}

}  // namespace net
