#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kernel {

// Reading the flattened device tree that the firmware (or QEMU) hands over in x0.
// Everything here reads byte by byte: it runs with the MMU off, where memory is
// device memory and word-wise library copies may fault on unaligned addresses.

struct FdtValue {
    bool found;
    const uint8_t* data;
    size_t len;
};

// A property of the root node (node "") or of one of the root's children, named by the
// part of its name before "@" ("memory" finds "memory@0"). Not found for a blob that is
// not a device tree of at most `size` bytes, or that breaks off.
FdtValue fdt_property(const uint8_t* blob, size_t size, std::string_view node, std::string_view name);

// The tree at `address` with the length its header gives, bounded; size 0 when there is
// no tree there.
struct FdtBlob {
    const uint8_t* data;
    size_t size;
};
FdtBlob fdt_at(uint64_t address);

// Length of the NUL-terminated text at `p`, or `limit` when there is no NUL before it.
size_t fdt_text_len(const uint8_t* p, size_t limit);
// Whether a string-list property ("compatible") holds `name` as one of its entries.
bool fdt_list_has(const FdtValue& list, std::string_view name);

}  // namespace kernel
