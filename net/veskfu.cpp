#include "net/veskfu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fs/fs_write.h"
#include "kernel/console.h"
#include "kernel/heap.h"
#include "net/veskfu_archive.h"
#include "net/veskfu_catalog.h"
#include "net/veskfu_settings.h"
#include "net/veskfu_transport.h"
#include "net/veskfu_vpkg.h"

using namespace kernel;

namespace net {

namespace {

constexpr size_t kSyncAnswerMax = 16384;
constexpr size_t kDownloadMax = 65536;
constexpr size_t kArchiveMax = 8388608;
constexpr size_t kFileFieldMax = 64;
constexpr size_t kResolveArea = 160;
constexpr size_t kDownloadArea = 200;
constexpr size_t kVersionMax = 48;
constexpr size_t kRegistryFolderMax = 60;
constexpr size_t kListLineMax = 160;

constexpr std::string_view kStoreFailed =
    "veskfu: could not store the blob in veskfs (package too big for a single-block file? multi-block files are "
    "queued work)\n";

Catalog g_catalog;
std::vector<std::string> g_installed;  // where the last installed package's files went
uint8_t g_sync_answer[kSyncAnswerMax];
uint8_t g_download[kDownloadMax];

void say(std::string_view text) { console_write(text.data(), text.size()); }

// Why a request failed, when its answer said so (cut short, malformed, not status 200).
void say_why(const RepoGet& got) {
    if (!got.error.empty()) say("veskfu: " + got.error + "\n");
}

std::string_view as_text(const uint8_t* p, size_t n) { return {reinterpret_cast<const char*>(p), n}; }

// Cut to at most n bytes without splitting a UTF-8 character.
std::string_view cut_text(std::string_view s, size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) n--;
    return s.substr(0, n);
}

// What to do about a keys file that trusts nothing.
void say_keys_file_fix() {
    std::string file = "veskfs /" + std::string(kPackageKeysFile);
    switch (package_keys_file()) {
        case KeysFile::too_long:
            say("veskfu: " + file + " is over " + std::to_string(kPackageKeysFileMax) +
                " bytes, so none of it is read: keep one line for each signer you trust\n");
            return;
        case KeysFile::damaged:
            say("veskfu: " + file + " is damaged on the card: write it again\n");
            return;
        case KeysFile::read:
        case KeysFile::missing:
            break;
    }
    say("veskfu: to trust a signer, add its public key (64 hex digits) as a line of " + file + "\n");
}

bool install_local(std::string_view name) {
    if (g_catalog.len == 0 && pkg_sync() == 0) return false;
    std::string_view line = catalog_find(g_catalog, name);
    if (line.empty()) {
        say("veskfu: package not in catalog (try 'veskfu search')\n");
        return false;
    }
    std::string_view file = catalog_field(line, 2).substr(0, kFileFieldMax);
    if (file.empty()) {
        say("veskfu: this catalog lists packages but serves no downloadable file.\n");
        say("veskfu: the public registry has no binary-download API yet -- point at a\n");
        say("veskfu: local .vpkg repo by writing \"a.b.c.d:port\" into veskfs /repo.\n");
        return false;
    }
    std::string file_name(file);
    say("veskfu: downloading " + file_name + " ...\n");
    RepoGet got = http_get_repo("/" + file_name, g_download, kDownloadMax);
    if (!got.ok) {
        say_why(got);
        say("veskfu: download failed\n");
        return false;
    }
    // The package file is kept as "catalog/" + its name, in the same commit as the package.
    if (got.length > kVpkgMaxSize || !plain_name(file_name)) {
        say(kStoreFailed);
        return false;
    }
    say("veskfu: downloaded, installing...\n");
    VpkgPackage pkg;
    switch (vpkg_check(g_download, got.length, pkg)) {
        case VpkgStatus::ok: break;
        case VpkgStatus::malformed: say("veskfu: blob downloaded but unpack failed (malformed .vpkg?)\n"); return false;
        case VpkgStatus::untrusted:
            say("veskfu: blob downloaded but unpack failed (signed by a key that is not trusted)\n");
            return false;
        case VpkgStatus::bad_signature:
            say("veskfu: blob downloaded but unpack failed (bad signature)\n");
            return false;
        case VpkgStatus::no_keys:
            say("veskfu: blob downloaded but unpack failed (no package key is trusted)\n");
            say_keys_file_fix();
            return false;
    }
    if (!vpkg_install(g_download, got.length, file_name)) {
        say(kStoreFailed);
        return false;
    }
    // The package's own name names its folder, whatever the catalog called it.
    bool own_files = false;
    for (size_t i = 0; i < pkg.count; i++) own_files |= pkg.entries[i].kind != 1;
    if (own_files) g_installed.push_back("pkg-" + std::string(pkg.folder_name));
    size_t first_bin = g_installed.size();
    for (size_t i = 0; i < pkg.count; i++)
        if (pkg.entries[i].kind == 1) g_installed.push_back("bin/" + std::string(pkg.entries[i].name));
    // The bin file named after the package goes first among them.
    auto bins = g_installed.begin() + static_cast<long>(first_bin);
    auto own = std::find(bins, g_installed.end(), "bin/" + std::string(pkg.name));
    if (own != g_installed.end()) std::rotate(bins, own, own + 1);
    say("veskfu: installed (see 'veskfu list' / 'ls packages')\n");
    return true;
}

// Writes the archive's files and the version record in one commit.
bool install_archive(std::string_view name, std::string_view version, const uint8_t* tar, size_t len) {
    std::string folder = "pkg-" + std::string(cut_text(name, kRegistryFolderMax));
    veskfs::BatchFile record{name, reinterpret_cast<const uint8_t*>(version.data()), version.size()};
    veskfs::FolderBatch packages{"packages", &record, 1, false, false, false, 0};
    UntarResult r = untar_with(tar, len, folder, &packages, 1);
    switch (r.status) {
        case UntarStatus::ok:
            g_installed.push_back(folder);
            say("veskfu: installed " + std::string(name) + " (" + std::string(version) + ") -- source in pkg-" +
                std::string(name) + "/\n");
            if (r.passed_over) {
                say("veskfu: " + std::to_string(r.passed_over) + " of " + std::to_string(r.files + r.passed_over) +
                    " files passed over (a folder holds 32 files; a later file of the same name replaces an earlier one)\n");
            }
            return true;
        case UntarStatus::no_files:
            say("veskfu: package unpacked to no installable files\n");
            return false;
        case UntarStatus::damaged:
            say("veskfu: the package archive is cut short (it ends inside an entry or before its end blocks) -- nothing installed\n");
            return false;
        case UntarStatus::no_memory:
            say("veskfu: not enough memory to unpack the package -- skipped\n");
            return false;
        case UntarStatus::write_failed:
            break;
    }
    say("veskfu: could not write the package to veskfs -- nothing installed\n");
    return false;
}

bool install_registry(std::string_view name) {
    say("veskfu: resolving " + std::string(name) + " ...\n");
    std::string resolve = ("/api/package?name=" + std::string(name)).substr(0, kResolveArea);
    // 404 is the registry's word that it knows no such package; any other failure, an
    // error status among them, is tried once more and then named.
    auto answered = [](const RepoGet& r) { return r.ok || r.status == 404; };
    RepoGet record = http_get_registry(resolve, g_sync_answer, kSyncAnswerMax);
    if (!answered(record) && !record.unready) record = http_get_registry(resolve, g_sync_answer, kSyncAnswerMax);
    if (!answered(record)) {
        // A registry that was reached says what it did (a status, a cut answer, a reset, a
        // certificate refused, no answer at all); without an address nothing was asked of it.
        say_why(record);
        if (record.error.empty()) say("veskfu: could not reach the registry\n");
        return false;
    }
    std::optional<std::string_view> found;
    if (record.ok) found = registry_version(as_text(g_sync_answer, record.length));
    if (!found) {
        say("veskfu: package not found or has no published version\n");
        return false;
    }
    std::string version(found->substr(0, kVersionMax));
    std::string path = ("/dl/" + std::string(name) + "-" + version + ".tgz").substr(0, kDownloadArea);
    say("veskfu: downloading " + path + " ...\n");
    HeapPtr<uint8_t> archive(static_cast<uint8_t*>(heap_alloc(kArchiveMax)));
    RepoGet got{false, 0, false};
    if (archive) {
        memset(archive.get(), 0, kArchiveMax);
        got = http_get_registry(path, archive.get(), kArchiveMax);
    }
    if (got.cut || got.length >= kArchiveMax) {
        say("veskfu: package too large for the in-kernel installer (>8MB) -- skipped\n");
        return false;
    }
    if (!got.ok) {
        say_why(got);
        say("veskfu: download failed\n");
        return false;
    }
    GunzipResult tar = gunzip(archive.get(), got.length);
    HeapPtr<uint8_t> decoded(tar.data);
    if (tar.status == GunzipStatus::too_large) {
        say("veskfu: package expands past 32MB -- skipped\n");
        return false;
    }
    if (tar.status == GunzipStatus::no_memory) {
        say("veskfu: not enough memory to unpack the package -- skipped\n");
        return false;
    }
    if (tar.status != GunzipStatus::ok) {
        say("veskfu: could not decompress the package (truncated?)\n");
        return false;
    }
    return install_archive(name, version, tar.data, tar.len);
}

}  // namespace

size_t pkg_sync() {
    bool local = read_repo_addr().has_value();
    if (local) {
        say("veskfu: syncing catalog from /repo (HTTP)...\n");
    } else {
        say("veskfu: syncing catalog from " + std::string(registry_host()) + " (HTTPS)...\n");
    }
    RepoGet got = http_get_repo(local ? "/catalog.txt" : "/api/packages", g_sync_answer, kSyncAnswerMax);
    // Part of a catalog would read as a shorter one.
    if (got.ok && got.cut) got = {false, 0, true, "the catalog is over " + std::to_string(kSyncAnswerMax) + " bytes"};
    if (!got.ok) {
        say_why(got);
        g_catalog.len = 0;
        if (got.unready) return 0;  // another source would not help
        say("veskfu: sync failed (TLS/connect error, or no catalog served).\n");
        say("veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n");
        return 0;
    }
    if (local)
        catalog_from_text(g_catalog, as_text(g_sync_answer, got.length));
    else
        catalog_from_json(g_catalog, as_text(g_sync_answer, got.length));
    size_t lines = catalog_line_count(g_catalog);
    if (lines == 0) {
        say("veskfu: synced, but the catalog was empty or unrecognized.\n");
        return 0;
    }
    say("veskfu: catalog synced\n");
    return lines;
}

void pkg_list(std::string_view query) {
    if (g_catalog.len == 0) {
        say("veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n");
        return;
    }
    bool shown = false;
    std::string_view rest = g_catalog.view();
    while (!rest.empty()) {
        size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        if (line.empty() || (!query.empty() && line.find(query) == std::string_view::npos)) continue;
        std::string out = "  " + std::string(line.substr(0, kListLineMax));
        for (char& c : out)
            if (c == '\t') c = ' ';
        say(out + "\n");
        shown = true;
    }
    if (!shown) say("veskfu: no catalog entry matches\n");
}

std::span<const std::string> pkg_installed_paths() { return g_installed; }

bool pkg_install(std::string_view name) {
    g_installed.clear();
    // The name becomes a folder, a file name and part of a request: one plain name only.
    if (!plain_name(name)) {
        say("veskfu: not a package name\n");
        return false;
    }
    return read_repo_addr() ? install_local(name) : install_registry(name);
}

void pkg_forget_catalog() { g_catalog.len = 0; }

}  // namespace net
