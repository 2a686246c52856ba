#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace net {

// Package files (.vpkg): "VPK1" without a signature, "VPK2" signed with Ed25519 by one of
// the trusted package keys and with a kind per entry (1 puts the file in "bin").

constexpr size_t kVpkgMaxSize = 4096;  // read back as one block
constexpr size_t kVpkgMaxEntries = 32;
constexpr size_t kVpkgFolderNameMax = 44;

struct VpkgEntry {
    uint8_t kind;  // always 0 in VPK1
    std::string_view name;
    const uint8_t* data;
    size_t len;
};

struct VpkgPackage {
    std::string_view name;
    std::string_view version;
    std::string_view folder_name;  // first bytes of name, no "pkg-" yet
    VpkgEntry entries[kVpkgMaxEntries];
    size_t count;
};

// Checks the whole file (magic, key and signature, every length, every name, the count)
// and points into it; says what was wrong, or false.
enum class VpkgStatus : uint8_t { ok, malformed, no_keys, untrusted, bad_signature };
VpkgStatus vpkg_check(const uint8_t* data, size_t len, VpkgPackage& out);
bool vpkg_parse(const uint8_t* data, size_t len, VpkgPackage& out);

// Installs a checked package in one commit: its entries, the version record
// "packages/NAME" and, when blob_name is given, the package file itself as
// "catalog/" + blob_name. The card is unchanged unless all of it was written.
bool vpkg_install(const uint8_t* data, size_t len, std::string_view blob_name);

// The package file stored at the path: parsed and installed as above.
bool unpack_vpkg(std::string_view path);

}  // namespace net
