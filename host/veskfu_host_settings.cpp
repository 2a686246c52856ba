#include "host/veskfu_host_settings.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/veskfu_settings.h"

namespace host {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void host_veskfu_settings() {
    static std::string registry;
    static std::vector<net::PackageKey> keys;
    if (const char* host = getenv("VESK_REGISTRY")) {
        registry = host;
        net::set_registry_host(registry);
    }
    const char* text = getenv("VESK_PKG_KEYS");
    if (!text) return;
    keys.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view item = rest.substr(0, rest.find(','));
        rest.remove_prefix(item.size() < rest.size() ? item.size() + 1 : rest.size());
        if (item.size() != 64) continue;
        net::PackageKey key{};
        bool ok = true;
        for (size_t i = 0; i < 32 && ok; i++) {
            int hi = hex_digit(item[2 * i]), lo = hex_digit(item[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            key[i] = static_cast<uint8_t>(hi << 4 | lo);
        }
        if (ok) keys.push_back(key);
    }
    // A set that names no usable key trusts nothing rather than falling back.
    if (keys.empty()) keys.push_back(net::PackageKey{});
    net::set_trusted_package_keys(keys);
}

}  // namespace host
