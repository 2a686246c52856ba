// Package files: any bytes through the layout checks and, when they pass, onto the card.
#include <cstddef>
#include <cstdint>

#include "net/veskfu_vpkg.h"
#include "tests/fuzz/veskfu_card.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::VpkgPackage pkg;
    if (!net::vpkg_parse(data, size, pkg)) return 0;
    veskfu_fresh_card();
    net::vpkg_install(data, size, "fuzz.vpkg");
    return 0;
}
