/*
 * Looks up properties in a flattened device tree by walking its tokens in place, without copying
 * or allocating. fdt_at recognises a tree and bounds its size, fdt_property checks the header
 * against that size and walks the nodes, and fdt_list_has searches a value that was found. A
 * returned value points into the blob, so it is usable only while the blob stays in place.
 */
#include "kernel/device_tree.h"

#include "base/byte_order.h"

using namespace base;

namespace kernel {

namespace {

constexpr uint32_t kFdtMagic = 0xD00DFEED;
constexpr uint32_t kBeginNode = 1, kEndNode = 2, kProp = 3, kNop = 4, kEnd = 9;
// No firmware's tree comes near this; it bounds what a stray pointer makes us read.
constexpr size_t kMaxTree = 4u << 20;

// Tokens start on 4-byte boundaries: 5 rounds up to 8, while 8 stays 8.
size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }

bool same_text(const uint8_t* p, size_t n, std::string_view lit) {
    if (n != lit.size()) return false;
    for (size_t i = 0; i < n; i++)
        if (p[i] != static_cast<uint8_t>(lit[i])) return false;
    return true;
}

// A node name matches with or without its unit address.
bool same_node(const uint8_t* p, size_t n, std::string_view node) {
    size_t at = 0;
    while (at < n && p[at] != '@') at++;
    return same_text(p, at, node);
}

}  // namespace

size_t fdt_text_len(const uint8_t* p, size_t limit) {
    size_t n = 0;
    while (n < limit && p[n]) n++;
    return n;
}

FdtValue fdt_property(const uint8_t* blob, size_t size, std::string_view node, std::string_view name) {
    if (!blob || size < 40 || get_be32(blob) != kFdtMagic) return {};
    size_t total = get_be32(blob + 4), off_struct = get_be32(blob + 8), off_strings = get_be32(blob + 12);
    size_t size_strings = get_be32(blob + 32), size_struct = get_be32(blob + 36);
    // Each offset is checked before it is subtracted from total, so a huge offset or size cannot
    // wrap around and pass.
    if (total > size || off_struct > total || size_struct > total - off_struct ||
        off_strings > total || size_strings > total - off_strings)
        return {};
    const uint8_t* s = blob + off_struct;
    const uint8_t* strings = blob + off_strings;
    // The root is depth 1, its children depth 2.
    int want_depth = node.empty() ? 1 : 2;
    size_t pos = 0;
    int depth = 0;
    bool in_node = false;
    while (pos + 4 <= size_struct) {
        uint32_t token = get_be32(s + pos);
        pos += 4;
        if (token == kBeginNode) {
            size_t n = fdt_text_len(s + pos, size_struct - pos);
            // No NUL before the end of the structure block means that the name is cut off.
            if (n == size_struct - pos) return {};
            depth++;
            in_node = depth == want_depth && (node.empty() || same_node(s + pos, n, node));
            // The NUL counts too: "memory@0" has n = 8, so its 9 bytes take up 12.
            pos += align4(n + 1);
        } else if (token == kEndNode) {
            if (depth-- <= 0) return {};
            // Back in the root after a child: the root's own properties may follow.
            in_node = node.empty() && depth == 1;
        } else if (token == kProp) {
            if (size_struct - pos < 8) return {};
            size_t len = get_be32(s + pos), name_at = get_be32(s + pos + 4);
            pos += 8;
            // Compared with the room left, not added to pos, so a huge len cannot overflow the
            // check.
            if (len > size_struct - pos || name_at >= size_strings) return {};
            size_t name_len = fdt_text_len(strings + name_at, size_strings - name_at);
            if (in_node && depth == want_depth && same_text(strings + name_at, name_len, name))
                return {true, s + pos, len};
            pos += align4(len);
        } else if (token == kEnd) {
            return {};
        } else if (token != kNop) {
            return {};
        }
    }
    return {};
}

FdtBlob fdt_at(uint64_t address) {
    // A device tree blob starts on an 8-byte boundary, so other addresses are refused before
    // anything is read.
    if (address == 0 || (address & 7)) return {};
    const uint8_t* blob = reinterpret_cast<const uint8_t*>(address);
    if (get_be32(blob) != kFdtMagic) return {};
    size_t total = get_be32(blob + 4);
    return {blob, total < kMaxTree ? total : kMaxTree};
}

bool fdt_list_has(const FdtValue& list, std::string_view name) {
    if (!list.found) return false;
    size_t at = 0;
    while (at < list.len) {
        size_t n = fdt_text_len(list.data + at, list.len - at);
        if (same_text(list.data + at, n, name)) return true;
        // Steps over the entry and its NUL. If the last entry has no NUL, this lands one past len,
        // which ends the loop as well.
        at += n + 1;
    }
    return false;
}

}  // namespace kernel
