#include "host/veskfu_host_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/veskfu_settings.h"

namespace host {

void host_veskfu_settings() {
    static std::string registry;
    static std::vector<net::PackageKey> keys;
    if (const char* host = getenv("VESK_REGISTRY")) {
        registry = host;
        net::set_registry_host(registry);
    }
    const char* text = getenv("VESK_PKG_KEYS");
    if (!text) return;
    // Keys separated by commas, as the card's file separates them by lines.
    std::string lines = text;
    std::replace(lines.begin(), lines.end(), ',', '\n');
    keys = net::parse_package_keys(lines);
    // A set that names no usable key trusts nothing rather than falling back.
    if (keys.empty()) keys.push_back(net::PackageKey{});
    net::set_trusted_package_keys(keys);
}

}  // namespace host
