/*
 * Checks a package held in memory and writes what it carries to the card in one commit. vpkg_check
 * tells the two kinds apart by their first four bytes, verifies the signature of the signed kind
 * before it parses any field, then walks the fields with a Reader. The parsed package holds views
 * into the caller's bytes, so those must outlive it. vpkg_install regroups the entries into at
 * most four folder batches, and unpack_vpkg feeds it a file already on the card.
 */
#include "net/veskfu_vpkg.h"

#include <cstring>
#include <string>

#include "base/byte_order.h"
#include "base/utf8.h"
#include "crypto/ed25519.h"
#include "fs/fs_read.h"
#include "fs/fs_write.h"
#include "fs/storage_mount.h"
#include "net/veskfu_archive.h"
#include "net/veskfu_settings.h"

namespace net {

namespace {

constexpr size_t kVpk2Signed = 100;  // magic, key and signature come before the signed bytes

// A cursor over the file that refuses every read past its end.
struct Reader {
    const uint8_t* data;
    size_t len;
    size_t pos;
    bool ok = true;

    // pos never passes len, so len - pos cannot wrap and even a length of 0xFFFFFFFF is refused.
    // The first failure clears ok for good and later reads give 0, null or empty text, so a caller
    // may read several fields and test ok once.
    bool has(size_t n) {
        if (!ok || n > len - pos) ok = false;
        return ok;
    }
    uint32_t u8() { return has(1) ? data[pos++] : 0; }
    uint32_t u16() {
        if (!has(2)) return 0;
        pos += 2;
        return base::get_le16(data + pos - 2);
    }
    uint32_t u32() {
        if (!has(4)) return 0;
        pos += 4;
        return base::get_le32(data + pos - 4);
    }
    const uint8_t* bytes(size_t n) {
        if (!has(n)) return nullptr;
        pos += n;
        return data + pos - n;
    }
    std::string_view text(size_t n) {
        const uint8_t* p = bytes(n);
        return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view{};
    }
};

// The 32-byte key starts at 4 and the 64-byte signature at 36, ending at 100. The length test
// comes first because it makes those reads valid and keeps len - kVpk2Signed from wrapping.
VpkgStatus signature_status(const uint8_t* data, size_t len) {
    if (len < kVpk2Signed) return VpkgStatus::malformed;
    const uint8_t* key = data + 4;
    if (trusted_package_keys().empty()) return VpkgStatus::no_keys;
    if (!package_key_trusted(key)) return VpkgStatus::untrusted;
    if (!crypto::ed25519_verify(key, data + kVpk2Signed, len - kVpk2Signed, data + 36)) return VpkgStatus::bad_signature;
    return VpkgStatus::ok;
}

}  // namespace

VpkgStatus vpkg_check(const uint8_t* data, size_t len, VpkgPackage& out) {
    if (len < 4 || len > kVpkgMaxSize) return VpkgStatus::malformed;
    bool signed_kind = memcmp(data, "VPK2", 4) == 0;
    if (!signed_kind && memcmp(data, "VPK1", 4) != 0) return VpkgStatus::malformed;
    if (signed_kind) {
        VpkgStatus s = signature_status(data, len);
        if (s != VpkgStatus::ok) return s;
    }
    Reader r{data, len, signed_kind ? kVpk2Signed : 4};
    out.name = r.text(r.u16());
    out.version = r.text(r.u16());
    size_t count = r.u16();
    // The name becomes a folder and a file name: it must be one plain name.
    if (!r.ok || count > kVpkgMaxEntries || !plain_name(out.name)) return VpkgStatus::malformed;
    out.folder_name = out.name.substr(0, kVpkgFolderNameMax);
    // The cut counts bytes and may fall inside a character: if one occupies bytes 43 and 44, only
    // its first half is kept and the package is refused.
    if (!base::utf8_valid(out.folder_name)) return VpkgStatus::malformed;
    for (size_t i = 0; i < count; i++) {
        VpkgEntry& e = out.entries[i];
        e.kind = signed_kind ? static_cast<uint8_t>(r.u8()) : 0;
        e.name = r.text(r.u16());
        e.len = r.u32();
        e.data = r.bytes(e.len);
        if (!r.ok || !plain_name(e.name)) return VpkgStatus::malformed;
    }
    out.count = count;
    return VpkgStatus::ok;
}

bool vpkg_parse(const uint8_t* data, size_t len, VpkgPackage& out) { return vpkg_check(data, len, out) == VpkgStatus::ok; }

bool vpkg_install(const uint8_t* data, size_t len, std::string_view blob_name) {
    VpkgPackage pkg;
    if (!vpkg_parse(data, len, pkg)) return false;
    if (!blob_name.empty() && !plain_name(blob_name)) return false;
    veskfs::BatchFile own[kVpkgMaxEntries], bin[kVpkgMaxEntries];
    size_t own_count = 0, bin_count = 0;
    for (size_t i = 0; i < pkg.count; i++) {
        const VpkgEntry& e = pkg.entries[i];
        (e.kind == 1 ? bin[bin_count++] : own[own_count++]) = {e.name, e.data, e.len};
    }
    std::string folder = "pkg-" + std::string(pkg.folder_name);
    // The batches point to own, bin, record and blob, so these locals must stay alive until
    // fs_put_files returns.
    veskfs::BatchFile record{pkg.name, reinterpret_cast<const uint8_t*>(pkg.version.data()), pkg.version.size()};
    veskfs::BatchFile blob{blob_name, data, len};
    veskfs::FolderBatch batches[4];
    size_t n = 0;
    if (!blob_name.empty()) batches[n++] = {"catalog", &blob, 1, false, false, false, 0};
    if (own_count) batches[n++] = {folder, own, own_count, false, false, false, 0};
    if (bin_count) batches[n++] = {"bin", bin, bin_count, false, false, false, 0};
    batches[n++] = {"packages", &record, 1, false, false, false, 0};
    return veskfs::fs_put_files(veskfs::card_volume(), batches, n) == veskfs::Status::ok;
}

bool unpack_vpkg(std::string_view path) {
    alignas(8) uint8_t block[veskfs::kBlockSize] = {};
    veskfs::PathObject o = veskfs::read_path_object(veskfs::card_volume(), path, block);
    if (o.status != veskfs::ReadStatus::read) return false;
    // Keeps the length within the buffer, whatever length was reported for the file.
    size_t len = o.length < veskfs::kBlockSize ? o.length : veskfs::kBlockSize;
    return vpkg_install(block, len, {});
}

}  // namespace net
