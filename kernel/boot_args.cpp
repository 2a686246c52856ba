#include "kernel/boot_args.h"

#include "base/byte_order.h"

using namespace base;

namespace kernel {

namespace {

constexpr uint32_t kFdtMagic = 0xD00DFEED;
constexpr uint32_t kBeginNode = 1, kEndNode = 2, kProp = 3, kNop = 4, kEnd = 9;
// No firmware's tree comes near this; it bounds what a stray pointer makes us read.
constexpr size_t kMaxTree = 4u << 20;
constexpr size_t kMaxArgs = 512;

// In .data, not .bss: written before .bss is cleared.
[[gnu::section(".data")]] char kept[kMaxArgs];
[[gnu::section(".data")]] size_t kept_len;

size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Length of the NUL-terminated text at `p`, or `limit` when there is no NUL before it.
size_t text_len(const uint8_t* p, size_t limit) {
    size_t n = 0;
    while (n < limit && p[n]) n++;
    return n;
}

// Byte-wise on purpose: with the MMU still off, memory is device memory and the
// library's word-wise compare and copy may fault on unaligned addresses.
bool same_text(const uint8_t* p, size_t n, std::string_view lit) {
    if (n != lit.size()) return false;
    for (size_t i = 0; i < n; i++)
        if (p[i] != static_cast<uint8_t>(lit[i])) return false;
    return true;
}

void keep(const char* text, size_t len) {
    kept_len = len < kMaxArgs ? len : kMaxArgs;
    volatile char* out = kept;
    for (size_t i = 0; i < kept_len; i++) out[i] = text[i];
}

}  // namespace

std::string_view fdt_bootargs(const uint8_t* blob, size_t size) {
    if (!blob || size < 40 || get_be32(blob) != kFdtMagic) return {};
    size_t total = get_be32(blob + 4), off_struct = get_be32(blob + 8), off_strings = get_be32(blob + 12);
    size_t size_strings = get_be32(blob + 32), size_struct = get_be32(blob + 36);
    if (total > size || off_struct > total || size_struct > total - off_struct ||
        off_strings > total || size_strings > total - off_strings)
        return {};
    const uint8_t* s = blob + off_struct;
    const uint8_t* strings = blob + off_strings;
    size_t pos = 0;
    int depth = 0;
    bool in_chosen = false;
    while (pos + 4 <= size_struct) {
        uint32_t token = get_be32(s + pos);
        pos += 4;
        if (token == kBeginNode) {
            size_t n = text_len(s + pos, size_struct - pos);
            if (n == size_struct - pos) return {};
            depth++;
            in_chosen = depth == 2 && same_text(s + pos, n, "chosen");
            pos += align4(n + 1);
        } else if (token == kEndNode) {
            if (depth-- <= 0) return {};
            in_chosen = false;
        } else if (token == kProp) {
            if (size_struct - pos < 8) return {};
            size_t len = get_be32(s + pos), name = get_be32(s + pos + 4);
            pos += 8;
            if (len > size_struct - pos || name >= size_strings) return {};
            size_t name_len = text_len(strings + name, size_strings - name);
            if (in_chosen && same_text(strings + name, name_len, "bootargs")) {
                const char* value = reinterpret_cast<const char*>(s + pos);
                return {value, text_len(s + pos, len)};
            }
            pos += align4(len);
        } else if (token == kEnd) {
            return {};
        } else if (token != kNop) {
            return {};
        }
    }
    return {};
}

void boot_args_capture(uint64_t address) {
    kept_len = 0;
    if (address == 0 || (address & 7)) return;
    const uint8_t* blob = reinterpret_cast<const uint8_t*>(address);
    if (get_be32(blob) != kFdtMagic) return;
    size_t total = get_be32(blob + 4);
    std::string_view args = fdt_bootargs(blob, total < kMaxTree ? total : kMaxTree);
    keep(args.data(), args.size());
}

void boot_args_set(std::string_view text) { keep(text.data(), text.size()); }

std::string_view boot_args() { return {kept, kept_len}; }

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
