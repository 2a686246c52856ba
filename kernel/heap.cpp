/*
 * Hands out kernel memory in blocks that start with an 8-byte header. Requests of up to 2048 bytes
 * with the header come from eight size-class free lists, each refilled one frame at a time; larger
 * ones take a whole block from frame_alloc. The header records the class or the frame order, so
 * heap_free needs only the pointer. While a small block is free, the same word links to the next
 * one.
 */
#include "kernel/heap.h"

#include "kernel/console.h"
#include "kernel/frames.h"

namespace kernel {

namespace {
uint64_t class_head[8];
uint64_t bytes_in_use;

uint64_t* header_of(const void* p) {
    return reinterpret_cast<uint64_t*>(reinterpret_cast<uintptr_t>(p) - 8);
}
uint64_t block_size(uint64_t header) {
    if (header & kHeapFrameBit) return kFrameSize << (header & ~kHeapFrameBit);
    return kHeapClassSizes[header];
}
}  // namespace

void* heap_alloc(uint64_t size) {
    // Checked before the header is added, so size + 8 cannot wrap. Exactly 64 MiB passes, but with
    // the header it needs order 15, which frame_alloc refuses.
    if (size > (kFrameSize << kFrameMaxOrder)) return nullptr;
    uint64_t total = size + 8;
    uint64_t header;
    uint64_t block;
    if (total <= 2048) {
        int c = 0;
        while (kHeapClassSizes[c] < total) c++;
        if (class_head[c] == 0) {
            FrameAlloc f = frame_alloc(0);
            if (!f.ok) return nullptr;
            uint64_t sz = kHeapClassSizes[c];
            // Linked in increasing address order, the frame's first block at the head.
            for (uint64_t off = 0; off < kFrameSize; off += sz) {
                uint64_t next = off + sz < kFrameSize ? f.address + off + sz : 0;
                *reinterpret_cast<uint64_t*>(f.address + off) = next;
            }
            class_head[c] = f.address;
        }
        block = class_head[c];
        class_head[c] = *reinterpret_cast<uint64_t*>(block);
        header = static_cast<uint64_t>(c);
    } else {
        // 5000 bytes need 5008 with the header, so k = 1 and the block is 8192 bytes.
        uint64_t k = 0;
        while ((kFrameSize << k) < total) k++;
        FrameAlloc f = frame_alloc(k);
        if (!f.ok) return nullptr;
        block = f.address;
        header = k | kHeapFrameBit;
    }
    *reinterpret_cast<uint64_t*>(block) = header;
    // Counts the whole block, including header and unused tail; heap_free subtracts the same
    // amount.
    bytes_in_use += block_size(header);
    return reinterpret_cast<void*>(block + 8);
}

// Chooses the class or order as heap_alloc does, but takes nothing.
bool heap_has_room(uint64_t size) {
    if (size > (kFrameSize << kFrameMaxOrder)) return false;
    uint64_t total = size + 8;
    if (total <= 2048) {
        int c = 0;
        while (kHeapClassSizes[c] < total) c++;
        return class_head[c] != 0 || frame_available(0);
    }
    uint64_t k = 0;
    while ((kFrameSize << k) < total) k++;
    return frame_available(k);
}

void heap_free(void* p) {
    if (!p) return;
    uint64_t* hp = header_of(p);
    uint64_t header = *hp;
    uint64_t block = reinterpret_cast<uint64_t>(hp);
    if (header & kHeapFrameBit) {
        uint64_t k = header & ~kHeapFrameBit;
        // The order is checked before block_size shifts by it and frame_free uses it as an index.
        if (k > kFrameMaxOrder) kernel_panic("heap corrupted (bad block header)");
        bytes_in_use -= block_size(header);
        frame_free(block, static_cast<int>(k));
    } else if (header < 8) {
        bytes_in_use -= block_size(header);
        *reinterpret_cast<uint64_t*>(block) = class_head[header];
        // The block stays with its class; its frame is not given back to the frame allocator.
        class_head[header] = block;
    } else {
        kernel_panic("heap corrupted (bad block header)");
    }
}

uint64_t heap_block_size(const void* p) { return block_size(*header_of(p)) - 8; }

uint64_t heap_bytes_in_use() { return bytes_in_use; }

// Only forgets the lists and the count; no frame is passed to frame_free.
void heap_reset() {
    for (auto& h : class_head) h = 0;
    bytes_in_use = 0;
}

}  // namespace kernel
