/*
 * Turns a gzip-compressed tar archive held in memory into files in one card folder. gunzip checks
 * the header, inflates into a growing heap buffer and compares the trailer before handing the
 * bytes over; tar_scan walks a decoded archive and lists its files without copying them.
 * untar_with scans the whole archive first and only then passes the list to veskfs in one call, so
 * a cut archive is found before anything is written. The listed names and contents point into the
 * decoded buffer, which must stay allocated until the write returns.
 */
#include "net/veskfu_archive.h"

#include <zlib.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/utf8.h"
#include "fs/storage_mount.h"
#include "kernel/heap.h"

using namespace kernel;

namespace net {

namespace {

constexpr uint8_t kFhcrc = 0x02, kFextra = 0x04, kFname = 0x08, kFcomment = 0x10;
constexpr size_t kTarBlock = 512;

// The position may already lie past len after a long extra field; the loop then reads nothing and
// gzip_body_start clamps the result.
size_t skip_zero_ended(const uint8_t* data, size_t len, size_t pos) {
    while (pos < len && data[pos] != 0) pos++;
    return pos + 1;  // a missing zero runs the position past the end
}

// Where the DEFLATE stream starts, or len when the header runs to the end.
size_t gzip_body_start(const uint8_t* data, size_t len) {
    uint8_t flags = data[3];
    size_t pos = 10;
    // The two length bytes at offset 10 are readable because gunzip refuses input under 18 bytes.
    // A length of 6 moves the position from 10 to 18, and the optional parts must be skipped in
    // this order.
    if (flags & kFextra) pos += 2 + base::get_le16(data + 10);
    if (flags & kFname) pos = skip_zero_ended(data, len, pos);
    if (flags & kFcomment) pos = skip_zero_ended(data, len, pos);
    if (flags & kFhcrc) pos += 2;
    return pos < len ? pos : len;
}

struct Inflated {
    GunzipStatus status;
    size_t used_in;  // compressed bytes taken, up to the end of the final block
};

// Raw DEFLATE into a buffer that doubles from twice the input size up to the cap.
Inflated inflate_growing(const uint8_t* in, size_t in_len, uint8_t*& out, size_t& out_len) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {GunzipStatus::no_memory, 0};
    // 1,000 bytes of input start with 4096, 10,000 with 20,000, and 20 MiB are held to the 32 MiB
    // cap.
    size_t cap = in_len * 2 < 4096 ? 4096 : in_len * 2;
    if (cap > kGunzipMax) cap = kGunzipMax;
    out = static_cast<uint8_t*>(heap_alloc(cap));
    out_len = 0;
    GunzipStatus status = GunzipStatus::damaged;
    size_t in_left = in_len;
    z.next_in = const_cast<Bytef*>(in);
    while (out) {
        // zlib counts in uInt, so input is offered in pieces of at most 1 GiB and in_left tracks
        // the rest.
        uInt chunk_in = static_cast<uInt>(in_left < (1u << 30) ? in_left : (1u << 30));
        z.avail_in = chunk_in;
        // Set afresh on each turn because growing moves the buffer; inflate keeps its own window
        // and does not need the old output address.
        z.next_out = out + out_len;
        z.avail_out = static_cast<uInt>(cap - out_len);
        uInt before_out = z.avail_out;
        int rc = inflate(&z, Z_NO_FLUSH);
        in_left -= chunk_in - z.avail_in;
        out_len += before_out - z.avail_out;
        if (rc == Z_STREAM_END) {
            status = GunzipStatus::ok;
            break;
        }
        // Z_BUF_ERROR only says that no progress was possible with this input and space; the
        // checks below decide between growing and stopping.
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;  // corrupt data
        if (z.avail_out != 0) {
            if (in_left == 0) break;  // the stream stops before its final block
            continue;
        }
        if (cap == kGunzipMax) {
            status = GunzipStatus::too_large;
            break;
        }
        // Reached only with a full buffer below the cap. If the larger block cannot be had, the
        // old one stays in out for gunzip to free.
        size_t grown = cap * 2 > kGunzipMax ? kGunzipMax : cap * 2;
        auto* bigger = static_cast<uint8_t*>(heap_alloc(grown));
        if (!bigger) {
            status = GunzipStatus::no_memory;
            break;
        }
        memcpy(bigger, out, out_len);
        heap_free(out);
        out = bigger;
        cap = grown;
    }
    if (!out) status = GunzipStatus::no_memory;
    inflateEnd(&z);
    return {status, in_len - in_left};
}

// A tar header's size field: octal digits from its first byte, at most 12 of them.
size_t tar_size(const uint8_t* header) {
    // The digits 00000001750 give 1000; the first byte that is not an octal digit ends the number.
    size_t size = 0;
    for (int i = 0; i < 12 && header[124 + i] >= '0' && header[124 + i] <= '7'; i++)
        size = size * 8 + (header[124 + i] - '0');
    return size;
}

bool all_zero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

}  // namespace

bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control bytes.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<uint8_t>(c) < 0x20) return false;
    return base::utf8_valid(name);
}

GunzipResult gunzip(const uint8_t* data, size_t len) {
    // Ten bytes of fixed header and eight of trailer make 18 the least length.
    if (len < 18 || data[0] != 0x1F || data[1] != 0x8B || data[2] != 0x08)
        return {GunzipStatus::bad_header, nullptr, 0};
    size_t start = gzip_body_start(data, len);
    if (start >= len) return {GunzipStatus::bad_header, nullptr, 0};
    uint8_t* out = nullptr;
    size_t out_len = 0;
    Inflated r = inflate_growing(data + start, len - start, out, out_len);
    // The CRC-32 and length trailer follow the final block: a damaged archive that still
    // decodes must not install as success.
    size_t trailer = start + r.used_in;
    if (r.status == GunzipStatus::ok) {
        // used_in never exceeds len - start, so this subtraction cannot wrap. Bytes after the
        // eight of the trailer are not looked at.
        if (len - trailer < 8) {
            r.status = GunzipStatus::damaged;
        } else {
            uLong crc = crc32(0L, Z_NULL, 0);
            for (size_t done = 0; done < out_len;) {
                size_t n = out_len - done < (1u << 30) ? out_len - done : (1u << 30);
                crc = crc32(crc, out + done, static_cast<uInt>(n));
                done += n;
            }
            if (base::get_le32(data + trailer) != static_cast<uint32_t>(crc) ||
                base::get_le32(data + trailer + 4) != static_cast<uint32_t>(out_len))
                r.status = GunzipStatus::damaged;
        }
    }
    // Partly decoded output is freed here, so the caller owns a buffer only when the status is ok.
    if (r.status != GunzipStatus::ok) {
        heap_free(out);
        return {r.status, nullptr, 0};
    }
    return {GunzipStatus::ok, out, out_len};
}

TarScan tar_scan(const uint8_t* data, size_t len, TarFile* files) {
    TarScan scan{true, 0};
    size_t pos = 0;
    // An archive ends with two zero blocks; one that stops before them, inside an entry or
    // its padding, is cut, and nothing of it installs.
    for (;;) {
        // The first test keeps len - kTarBlock from wrapping when the input is shorter than one
        // block.
        if (len < kTarBlock || pos > len - kTarBlock) return {false, 0};
        const uint8_t* header = data + pos;
        if (all_zero(header, kTarBlock)) {
            if (pos + kTarBlock > len - kTarBlock || !all_zero(header + kTarBlock, kTarBlock)) return {false, 0};
            return scan;
        }
        // A name that fills all 100 bytes has no ending zero.
        size_t name_len = 0;
        while (name_len < 100 && header[name_len]) name_len++;
        size_t size = tar_size(header);
        size_t start = pos + kTarBlock;
        // Contents are padded to whole blocks: 1000 bytes take 1024, 512 take 512, and none take
        // none.
        size_t padded = (size + kTarBlock - 1) / kTarBlock * kTarBlock;
        if (size > len - start || padded > len - start) return {false, 0};
        uint8_t type = header[156];
        // Entries of other types are not listed, but their contents still count in the step to the
        // next header.
        if ((type == '0' || type == 0) && size != 0) {
            std::string_view name(reinterpret_cast<const char*>(header), name_len);
            size_t slash = name.rfind('/');
            if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
            if (plain_name(name) && scan.count < kTarMaxFiles) files[scan.count++] = {name, data + start, size};
        }
        pos = start + padded;
    }
}

UntarResult untar_with(const uint8_t* data, size_t len, std::string_view folder, veskfs::FolderBatch* also,
                       size_t also_count) {
    constexpr size_t kMostAlso = 4;
    HeapPtr<TarFile> files(static_cast<TarFile*>(heap_alloc(sizeof(TarFile) * kTarMaxFiles)));
    HeapPtr<veskfs::BatchFile> batch_files(
        static_cast<veskfs::BatchFile*>(heap_alloc(sizeof(veskfs::BatchFile) * kTarMaxFiles)));
    if (!files || !batch_files || also_count > kMostAlso) return {UntarStatus::no_memory, 0};
    TarScan scan = tar_scan(data, len, files.get());
    if (!scan.ok) return {UntarStatus::damaged, 0};
    if (scan.count == 0) return {UntarStatus::no_files, 0};
    for (size_t i = 0; i < scan.count; i++) {
        const TarFile& f = files.get()[i];
        batch_files.get()[i] = {f.name, f.data, f.len};
    }
    veskfs::FolderBatch batches[1 + kMostAlso] = {{folder, batch_files.get(), scan.count, true, true, true, 0}};
    for (size_t i = 0; i < also_count; i++) batches[1 + i] = also[i];
    bool ok = veskfs::fs_put_files(veskfs::card_volume(), batches, 1 + also_count) == veskfs::Status::ok;
    // The write filled in copies of the caller's batches, so their counts are carried back, also
    // after a failure.
    for (size_t i = 0; i < also_count; i++) also[i].written = batches[1 + i].written;
    if (!ok) return {UntarStatus::write_failed, 0};
    // With 40 files listed and 32 written, 8 are reported as passed over.
    return {UntarStatus::ok, batches[0].written, static_cast<uint32_t>(scan.count - batches[0].written)};
}

long untar(const uint8_t* data, size_t len, std::string_view folder) {
    UntarResult r = untar_with(data, len, folder, nullptr, 0);
    // An archive without usable files gives 0; running out of memory gives -1, like damage or a
    // failed write.
    if (r.status == UntarStatus::ok) return r.files;
    return r.status == UntarStatus::no_files ? 0 : -1;
}

}  // namespace net
