/*
 * Keeps a copy of the kernel's command line, taken from the device tree or set directly, and
 * answers whether a given word is in it. Capturing or setting must come before the lookups, which
 * read only the copy.
 */
#include "kernel/boot_args.h"

#include "kernel/device_tree.h"

namespace kernel {

namespace {

constexpr size_t kMaxArgs = 512;

// In .data, not .bss: written before .bss is cleared.
[[gnu::section(".data")]] char kept[kMaxArgs];
[[gnu::section(".data")]] size_t kept_len;

void keep(const char* text, size_t len) {
    // Longer text is cut at 512 bytes. No terminating zero is stored, so kept_len alone marks the
    // end.
    kept_len = len < kMaxArgs ? len : kMaxArgs;
    // Volatile makes these real byte-by-byte stores, which the compiler may not replace with a
    // memcpy call.
    volatile char* out = kept;
    for (size_t i = 0; i < kept_len; i++) out[i] = text[i];
}

}  // namespace

std::string_view fdt_bootargs(const uint8_t* blob, size_t size) {
    FdtValue v = fdt_property(blob, size, "chosen", "bootargs");
    if (!v.found) return {};
    return {reinterpret_cast<const char*>(v.data), fdt_text_len(v.data, v.len)};
}

void boot_args_capture(uint64_t address) {
    kept_len = 0;
    FdtBlob tree = fdt_at(address);
    std::string_view args = fdt_bootargs(tree.data, tree.size);
    keep(args.data(), args.size());
}

void boot_args_set(std::string_view text) { keep(text.data(), text.size()); }

std::string_view boot_args() { return {kept, kept_len}; }

// Matches whole words between spaces: "quiet" is found in "a quiet b" but not in "quiet=1".
bool boot_arg(std::string_view word) {
    std::string_view rest = boot_args();
    while (!rest.empty()) {
        size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return false;
        rest = rest.substr(start);
        size_t end = rest.find(' ');
        if (rest.substr(0, end) == word) return true;
        if (end == std::string_view::npos) return false;
        rest = rest.substr(end);
    }
    return false;
}

}  // namespace kernel
