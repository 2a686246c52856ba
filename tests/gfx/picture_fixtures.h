/*
 * Assembles encoded images as byte vectors, so a test controls header fields, row data and chunk
 * layout directly. Both builders append to one growing vector through the little-endian or
 * big-endian writer, so the order of the calls is the file layout. Arguments go into the headers
 * unchecked, which lets a test describe an image that disagrees with its data. Including the
 * header also registers a global environment that starts the kernel before the first test runs.
 */
#pragma once
// Pictures made inside the tests: BMP bytes by hand, PNG through zlib.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/picture.h"
#include "kernel/kernel_init.h"

// Decoders draw on the kernel heap, which a program run has started by then.
struct KernelStarted : ::testing::Environment {
    void SetUp() override { kernel::kernel_ensure_init(); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. Being inline, the
// variable registers it once however many test sources include this header.
inline ::testing::Environment* const kernel_started = ::testing::AddGlobalTestEnvironment(new KernelStarted);

// Keeps the low n bytes, so 0x1234 with n = 2 gives 34 12; n must not exceed 8, the width of v.
inline void put_le(std::vector<uint8_t>& b, uint64_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put_be(std::vector<uint8_t>& b, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// rows[r][c] = 0xRRGGBB in stored order; height_field's sign picks the row order.
inline std::vector<uint8_t> make_bmp(const std::vector<std::vector<uint32_t>>& stored_rows, int32_t height_field,
                                     int bits = 24) {
    int32_t width = static_cast<int32_t>(stored_rows.empty() ? 0 : stored_rows[0].size());
    // Rows are padded to a multiple of four bytes: one 24-bit pixel takes 3 bytes, and (3 + 3) &
    // ~3 gives 4.
    uint32_t stride = ((width * bits) / 8 + 3) & ~3u;
    std::vector<uint8_t> b = {'B', 'M'};
    put_le(b, 54 + stride * stored_rows.size(), 4);
    put_le(b, 0, 4);
    put_le(b, 54, 4);
    put_le(b, 40, 4);
    put_le(b, static_cast<uint32_t>(width), 4);
    put_le(b, static_cast<uint32_t>(height_field), 4);
    put_le(b, 1, 2);
    put_le(b, static_cast<uint64_t>(bits), 2);
    b.resize(54, 0);
    for (auto& row : stored_rows) {
        size_t start = b.size();
        for (uint32_t px : row) {
            b.push_back(px & 0xFF);
            b.push_back(px >> 8 & 0xFF);
            b.push_back(px >> 16 & 0xFF);
            if (bits == 32) b.push_back(0x7F);
        }
        // Zero-fills the padding, and also cuts or extends a row whose length differs from the
        // first.
        b.resize(start + stride, 0);
    }
    return b;
}

inline void png_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be(out, data.size(), 4);
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The checksum covers the type and data but not the length.
    put_be(out, crc32(0, typed.data(), static_cast<uInt>(typed.size())), 4);
}

// `raw` holds each row's filter byte and bytes, as stored before compression.
inline std::vector<uint8_t> make_png(uint32_t w, uint32_t h, uint8_t colour_type, const std::vector<uint8_t>& raw,
                                     uint8_t depth = 8, uint8_t interlace = 0, size_t ihdr_len = 13) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    put_be(ihdr, w, 4);
    put_be(ihdr, h, 4);
    ihdr.insert(ihdr.end(), {depth, colour_type, 0, 0, interlace});
    // Another ihdr_len cuts or zero-extends the header, while its chunk length and checksum still
    // match.
    ihdr.resize(ihdr_len);
    png_chunk(out, "IHDR", ihdr);
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), raw.size(), 9);
    // compress2 has replaced the upper bound in size with the bytes actually written.
    z.resize(size);
    // Split over two IDAT chunks with a chunk to skip between them.
    std::vector<uint8_t> first(z.begin(), z.begin() + z.size() / 2), second(z.begin() + z.size() / 2, z.end());
    png_chunk(out, "IDAT", first);
    png_chunk(out, "tEXt", {'k', 0, 'v'});
    png_chunk(out, "IDAT", second);
    png_chunk(out, "IEND", {});
    return out;
}

// The span borrows the string's bytes, so s must outlive it.
inline std::span<const uint8_t> svg_bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
