// veskfu on a card in memory: catalogs, the repo file and requests, .vpkg and .tgz
// packages (made by tests/net/data/veskfu_fixtures.py with openssl, GNU tar, gzip and
// python's zlib), and the local repository road over a scripted transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fs/fs_tree.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "net/tls_transport.h"
#include "net/veskfu.h"
#include "net/veskfu_archive.h"
#include "net/veskfu_catalog.h"
#include "net/veskfu_settings.h"
#include "net/veskfu_transport.h"
#include "net/veskfu_vpkg.h"
#include "tests/fs/fs_fixture.h"

using namespace net;

namespace {

std::string fixtures;  // folder the python writer filled

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream f(fixtures + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<PackageKey> trusted_keys;

class Veskfu : public CardTest {
protected:
    static void SetUpTestSuite() {
        kernel::kernel_ensure_init();  // gunzip's buffers come from the kernel heap
        if (!fixtures.empty()) return;
        char dir[] = "/tmp/vesk-veskfu-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        fixtures = dir;
        const char* src = getenv("VESK_SOURCE");
        std::string cmd = "python3 " + std::string(src ? src : ".") + "/tests/net/data/veskfu_fixtures.py " + fixtures;
        ASSERT_EQ(system(cmd.c_str()), 0) << "the fixture writer needs python3, openssl, tar and gzip";
        std::vector<uint8_t> hex = fixture("trusted.hex");
        ASSERT_EQ(hex.size(), 64u);
        PackageKey k;
        for (size_t i = 0; i < 32; i++)
            k[i] = static_cast<uint8_t>(std::stoi(std::string(hex.begin() + 2 * i, hex.begin() + 2 * i + 2), nullptr, 16));
        trusted_keys = {k};
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(fixtures);
        fixtures.clear();
    }
    void SetUp() override {
        CardTest::SetUp();
        mount_blank();
        set_trusted_package_keys(trusted_keys);
        pkg_forget_catalog();
    }
    void TearDown() override {
        set_trusted_package_keys({});
        tls_set_transport(nullptr);
        CardTest::TearDown();
    }
    static std::string tree() { return fs_tree_text(""); }
};

std::string text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// The trusted key as a line of the card's keys file holds it.
std::string trusted_key_hex() {
    std::string hex;
    for (uint8_t b : trusted_keys[0]) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    return hex;
}

// ---- catalogs ---------------------------------------------------------------------------

TEST(VeskfuCatalog, LocalLinesBecomeFourFields) {
    struct Case {
        std::string body, catalog;
    } cases[] = {
        {"tool 1.0 tool.vpkg Small tool\n", "tool\t1.0\ttool.vpkg\tSmall tool\n"},
        {"tool\r\n", "tool\t\t\t\n"},
        {"   \n\n  a  b   c    rest  with  spaces", "a\tb\tc\trest  with  spaces\n"},
        {"x\t1 y\x01z d\xC3\xA9", "x1\tyz\td\t\n"},  // TAB is no separator; only 0x20-0x7E kept
    };
    static Catalog c;
    for (const Case& k : cases) {
        catalog_from_text(c, k.body);
        EXPECT_EQ(std::string(c.view()), k.catalog) << k.body;
    }
    std::string huge;
    while (huge.size() < 20000) huge += "pkg 1 pkg.vpkg words words words\n";
    catalog_from_text(c, huge);
    EXPECT_EQ(c.len, kCatalogMax);
}

TEST(VeskfuCatalog, RegistryJsonEntries) {
    static Catalog c;
    std::string desc(120, 'd');
    catalog_from_json(c, R"({"note":"[not this]","packages":[)"
                         R"({"name":"tool","downloads" : 42,"description":"Small \"tool\"\n\u00e9x"},)"
                         R"({"name":"","description":"empty name"},{"description":"no name"},)"
                         R"({"name":"nodl","description":")" + desc + R"("},)"
                         R"({"name":"nest","meta":{"downloads":"x"},"downloads":7,"description":"a}b"}]})");
    EXPECT_EQ(std::string(c.view()), "tool\t42\t\tSmall \"tool\" x\n"
                                     "nodl\t\t\t" + desc.substr(0, 96) + "\n"
                                     "nest\t\t\ta}b\n");  // the first "downloads" key is the nested one
    catalog_from_json(c, R"({"packages":"no list"})");
    EXPECT_EQ(c.len, 0u);
    EXPECT_EQ(catalog_line_count(c), 0u);
}

TEST(VeskfuCatalog, JsonFieldValues) {
    struct Case {
        std::string object, key, value;
    } cases[] = {
        {R"({"name" : "a\tb\\c"})", "name", "a b\\c"},
        {R"({"name":3,"x":"y"})", "name", ""},
        {R"({"xname":"no","name":"yes"})", "name", "yes"},
        {R"({"name" "no":"x"})", "name", ""},
        {R"({"n":"v\)", "n", "v\\"},
        {R"({"n"})", "n", ""},
    };
    static Catalog c;
    for (const Case& k : cases) {
        c.len = 0;
        catalog_json_field(c, k.object, k.key, 48);
        EXPECT_EQ(std::string(c.view()), k.value) << k.object;
    }
}

TEST(VeskfuCatalog, RegistryVersionKey) {
    struct Case {
        std::string record;
        const char* version;
    } cases[] = {
        {R"({"version":"1.2"})", "1.2"},
        {R"({"version" : "1.2"})", "1.2"},
        {R"({"version": 3, "x": 1})", nullptr},
        {R"({"version": 3, "y": {"version":"2.0"}})", "2.0"},
        {R"({"name":"version","version":"0.9)", "0.9"},
    };
    for (const Case& k : cases) {
        auto v = registry_version(k.record);
        ASSERT_EQ(v.has_value(), k.version != nullptr) << k.record;
        if (v) {
            EXPECT_EQ(*v, k.version);
        }
    }
}

// ---- the repo file and the requests -----------------------------------------------------

TEST(VeskfuTransport, RepoAddresses) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t d = 0;
        uint16_t port = 0;
        uint8_t b = 0;
    } cases[] = {
        {"192.168.1.20:8080\n", true, 20, 8080, 168},
        {"192.168.1.20", false},
        {"192.168.1.20:0", false},
        {"192.168.1.20:70000", false},
        {"repo.local:80", false},
        {"10.0.0.300:80 rest", true, 255, 80, 0},
        {"10..0.1:80\r\n", true, 1, 80, 0},
        {"1.2.3.4.5:80", false},
        {"1.2.3.4:", false},
    };
    for (const Case& k : cases) {
        auto a = parse_repo_addr(k.text);
        ASSERT_EQ(a.has_value(), k.ok) << k.text;
        if (!a) continue;
        EXPECT_EQ(a->ip[3], k.d) << k.text;
        EXPECT_EQ(a->ip[1], k.b) << k.text;
        EXPECT_EQ(a->port, k.port) << k.text;
    }
}

TEST(VeskfuTransport, RequestsAndAnswers) {
    std::string r = repo_request("/catalog.txt");
    EXPECT_EQ(r, "GET /catalog.txt HTTP/1.0\r\nHost: veskos-repo\r\nUser-Agent: veskfu/1 (VeskOS)\r\n\r\n");
    EXPECT_EQ(r.size(), 79u);
    EXPECT_EQ(registry_request("/api/packages", "r.test"),
              "GET /api/packages HTTP/1.1\r\nHost: r.test\r\nConnection: close\r\nUser-Agent: VeskOS\r\n\r\n");
    // A blank or a line break would end the request line and let the path add headers.
    for (std::string bad : {"/dl/x-1 2.tgz", "/dl/x\r\nEvil: 1", "/a\tb", ""}) {
        EXPECT_EQ(repo_request(bad), "") << bad;
        EXPECT_EQ(registry_request(bad, "r.test"), "") << bad;
    }
    EXPECT_EQ(repo_request("/" + std::string(444, 'p')).size(), 512u);
    EXPECT_EQ(repo_request("/" + std::string(445, 'p')), "");

    // Both roads read answers as the HTTP client does: framing decoded, a cut or a status
    // other than 200 refused with its reason, a body over the capacity kept in part.
    uint8_t buf[16];
    struct Answer {
        std::string answer;
        bool orderly;
        bool ok;
        std::string body;
        bool cut;
        std::string error;
    } answers[] = {
        {"HTTP/1.0 200 OK\r\nX: y\r\n\r\nbody", true, true, "body", false, ""},
        {"HTTP/1.1 404 Not Found\r\n\r\nbody", true, false, "", false, "the server answered 404"},
        {"HTTP/1.0 200 OK\r\nno blank line", true, false, "", false, "answer ended early: header block cut after 30 bytes"},
        {"HTTP/1.0 200 OK\r\n\r\n0123456789abcdefXYZ", true, true, "0123456789abcdef", true, ""},
        {"HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\nfour", true, false, "", false, "answer ended early: 4 of 8 bytes"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\ntool\r\n0\r\n\r\n", false, true, "tool", false, ""},
        {"HTTP/1.0 200 OK\r\n\r\nhalf a catal", false, false, "", false, "answer ended early: no orderly close after 12 bytes"},
        {"no status line", true, false, "", false, "the server answered without a status"},
    };
    for (const Answer& k : answers) {
        std::string a = k.answer;
        RepoGet g = repo_answer_body(reinterpret_cast<uint8_t*>(a.data()), a.size(), false, k.orderly, buf, 16);
        EXPECT_EQ(g.ok, k.ok) << k.answer;
        EXPECT_EQ(g.error, k.error) << k.answer;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), g.length), k.body) << k.answer;
        EXPECT_EQ(g.cut, k.cut) << k.answer;
    }
}

// ---- .vpkg packages ---------------------------------------------------------------------

// A VPK1 file: name, version and (name, data) entries; count overrides the entry count.
std::vector<uint8_t> vpk1(const std::string& name, const std::string& version,
                          const std::vector<std::pair<std::string, std::string>>& entries, int count = -1) {
    std::string s = "VPK1";
    auto u16 = [&](size_t v) { s += char(v & 255), s += char(v >> 8); };
    auto u32 = [&](size_t v) { for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 255); };
    u16(name.size()), s += name, u16(version.size()), s += version;
    u16(count < 0 ? entries.size() : size_t(count));
    for (auto& [n, d] : entries) u16(n.size()), s += n, u32(d.size()), s += d;
    return {s.begin(), s.end()};
}

bool install(const std::vector<uint8_t>& file) { return vpkg_install(file.data(), file.size(), {}); }

TEST_F(Veskfu, SignedPackagePlacesEntriesByKind) {
    std::vector<uint8_t> pkg = fixture("signed.vpkg");
    ASSERT_TRUE(fs_put_file("catalog", "tool.vpkg", pkg.data(), pkg.size()));
    uint32_t roots = card_volume().history.root_count;
    ASSERT_TRUE(unpack_vpkg("catalog/tool.vpkg"));
    EXPECT_EQ(card_volume().history.root_count, roots + 1);  // one commit for the whole package
    EXPECT_EQ(read_text("bin/tool"), "print(\"tool\")\n");
    EXPECT_EQ(read_text("pkg-tool/readme.txt"), "a small tool\n");
    EXPECT_EQ(read_text("pkg-tool/lib.vesk"), "x = 1\n");
    EXPECT_EQ(read_text("packages/tool"), "1.0");
}

TEST_F(Veskfu, RefusedPackagesLeaveTheCardAsItWas) {
    std::vector<uint8_t> good = fixture("signed.vpkg");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
        {"3 bytes", {'V', 'P', 'K'}},
        {"other magic", vpk1("a", "1", {})},
        {"VPK2 of 99 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 99)},
        {"zero key", fixture("zero_key.vpkg")},
        {"foreign key", fixture("foreign.vpkg")},
        {"entry ../x", fixture("evil_entry.vpkg")},
        {"name ..", fixture("evil_name.vpkg")},
        {"33 entries", vpk1("a", "1", {}, 33)},
        {"data one past the end", vpk1("a", "1", {{"f", "data"}})},
        {"name a/b", vpk1("a/b", "1", {})},
        {"name x\\y", vpk1("x\\y", "1", {})},
        {"empty name", vpk1("", "1", {})},
        {"entry with LF", vpk1("a", "1", {{"f\n", "d"}})},
        {"entry .", vpk1("a", "1", {{".", "d"}})},
        {"not UTF-8", vpk1("a\xFF", "1", {})},
        {"44-byte cut splits a character", vpk1(std::string(43, 'a') + "\xC3\xA9", "1", {})},
    };
    bad[1].second[3] = '3';
    bad[8].second.pop_back();
    for (size_t i = 100; i < good.size(); i += 7) {  // any signed byte
        std::vector<uint8_t> flipped = good;
        flipped[i] ^= 0x01;
        bad.push_back({"signed byte " + std::to_string(i), flipped});
    }
    for (size_t i : {4u, 35u, 36u, 99u}) {  // key and signature
        std::vector<uint8_t> flipped = good;
        flipped[i] ^= 0x80;
        bad.push_back({"byte " + std::to_string(i), flipped});
    }
    std::string before = tree();
    uint32_t roots = card_volume().history.root_count;
    for (auto& [why, file] : bad) {
        EXPECT_FALSE(install(file)) << why;
        EXPECT_EQ(tree(), before) << why;
    }
    EXPECT_EQ(card_volume().history.root_count, roots);
    set_trusted_package_keys({});  // no key is built in, and the card names none
    EXPECT_FALSE(install(good));
}

// The trusted keys are the card's file, read when a signature is checked; each refusal
// says why.
TEST_F(Veskfu, TrustedKeysComeFromTheCard) {
    set_trusted_package_keys({});
    std::vector<uint8_t> good = fixture("signed.vpkg"), foreign = fixture("foreign.vpkg");
    std::vector<uint8_t> flipped = good;
    flipped.back() ^= 1;
    std::string key_hex = trusted_key_hex();
    VpkgPackage pkg;
    EXPECT_EQ(vpkg_check(good.data(), good.size(), pkg), VpkgStatus::no_keys);
    write_text("veskfu-keys", "# trusted signers\nnot a key\n  " + key_hex + " \r\n");
    EXPECT_EQ(vpkg_check(good.data(), good.size(), pkg), VpkgStatus::ok);
    EXPECT_EQ(vpkg_check(foreign.data(), foreign.size(), pkg), VpkgStatus::untrusted);
    EXPECT_EQ(vpkg_check(flipped.data(), flipped.size(), pkg), VpkgStatus::bad_signature);
    EXPECT_EQ(vpkg_check(good.data(), 99, pkg), VpkgStatus::malformed);
    EXPECT_TRUE(install(good));
}

// The keys file is read whole, however many blocks it takes, up to its limit; a longer
// one trusts nothing, rather than the keys that happen to come first.
TEST_F(Veskfu, KeysFileIsReadWholeUpToItsLimit) {
    set_trusted_package_keys({});
    std::vector<uint8_t> good = fixture("signed.vpkg");
    std::string line = trusted_key_hex() + "\n";
    // Exactly the limit, the key in its last line.
    std::string exact = std::string(kPackageKeysFileMax - line.size() - 1, '#') + "\n" + line;
    struct Case {
        std::string why, file;
        VpkgStatus status;
        KeysFile read;
    } cases[] = {
        {"1,000 copies of the key", [&] { std::string t; for (int i = 0; i < 1000; i++) t += line; return t; }(),
         VpkgStatus::ok, KeysFile::read},
        {"the key in its last bytes", exact, VpkgStatus::ok, KeysFile::read},
        {"one byte over", "#" + exact, VpkgStatus::no_keys, KeysFile::too_long},
        {"the key first, then too much", line + std::string(kPackageKeysFileMax, '#'), VpkgStatus::no_keys,
         KeysFile::too_long},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(write_text("veskfu-keys", k.file)) << k.why;
        VpkgPackage pkg;
        EXPECT_EQ(vpkg_check(good.data(), good.size(), pkg), k.status) << k.why;
        EXPECT_EQ(package_keys_file(), k.read) << k.why;
    }
}

TEST_F(Veskfu, Vpk1Layouts) {
    EXPECT_TRUE(install(vpk1("empty", "0.1", {})));
    EXPECT_EQ(read_text("packages/empty"), "0.1");
    EXPECT_EQ(lookup_path("pkg-empty"), PathKind::none);

    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 32; i++) entries.push_back({"f" + std::to_string(i), std::to_string(i)});
    EXPECT_TRUE(install(vpk1("full", "2", entries)));
    EXPECT_EQ(read_text("pkg-full/f31"), "31");

    std::vector<uint8_t> exact = vpk1("exact", "", {{"f", "data"}});
    EXPECT_TRUE(install(exact));  // the data ends at the file's end
    EXPECT_EQ(read_text("packages/exact"), "");

    std::string name50(50, 'n');
    EXPECT_TRUE(install(vpk1(name50, "5", {{"a", "b"}})));
    EXPECT_EQ(read_text("pkg-" + name50.substr(0, 44) + "/a"), "b");
    EXPECT_EQ(read_text("packages/" + name50), "5");
    // Bytes after the last entry are ignored.
    std::vector<uint8_t> tail = vpk1("tail", "1", {{"a", "b"}});
    tail.push_back('!');
    EXPECT_TRUE(install(tail));
}

// ---- gzip and tar -----------------------------------------------------------------------

struct Decoded {
    GunzipStatus status;
    std::string bytes;
};
Decoded decode(const std::vector<uint8_t>& gz) {
    GunzipResult r = gunzip(gz.data(), gz.size());
    Decoded d{r.status, r.data ? std::string(reinterpret_cast<char*>(r.data), r.len) : ""};
    kernel::heap_free(r.data);
    return d;
}

TEST_F(Veskfu, GunzipChecksTheWholeMember) {
    EXPECT_EQ(decode(fixture("fname_hcrc.gz")).bytes, "hello gzip\n");  // body at 10 + 8 + 2
    EXPECT_TRUE(decode(fixture("plain.tgz")).bytes == text(fixture("plain.tar")));

    std::vector<uint8_t> gz = fixture("plain.tgz");
    auto with = [&](auto change) {
        std::vector<uint8_t> g = gz;
        change(g);
        return decode(g).status;
    };
    EXPECT_EQ(with([](auto& g) { g.resize(17); }), GunzipStatus::bad_header);
    EXPECT_EQ(with([](auto& g) { g[2] = 9; }), GunzipStatus::bad_header);
    EXPECT_EQ(with([](auto& g) { g.resize(g.size() - 1); }), GunzipStatus::damaged);  // trailer cut
    EXPECT_EQ(with([](auto& g) { g.resize(g.size() / 2); }), GunzipStatus::damaged);
    EXPECT_EQ(with([](auto& g) { g[g.size() - 8] ^= 1; }), GunzipStatus::damaged);  // CRC-32
    EXPECT_EQ(with([](auto& g) { g[g.size() - 4] ^= 1; }), GunzipStatus::damaged);  // length
    // One flipped byte anywhere in the DEFLATE data: an error or a CRC mismatch, never other
    // bytes (a flip in the code lengths of an unused symbol still decodes the same).
    std::string original = text(fixture("plain.tar"));
    for (size_t i = 10 + 10; i < gz.size() - 8; i++) {
        std::vector<uint8_t> g = gz;
        g[i] ^= 0x10;
        Decoded d = decode(g);
        EXPECT_TRUE(d.status != GunzipStatus::ok || d.bytes == original) << i;
    }
    EXPECT_EQ(decode(fixture("bomb.gz")).status, GunzipStatus::too_large);
}

TEST_F(Veskfu, UntarFlattensIntoOneFolderInOneCommit) {
    std::vector<uint8_t> tar = fixture("plain.tar");
    uint32_t roots = card_volume().history.root_count;
    // main.vesk twice (the later one stays), the long name and big.bin; not the folder
    // or the empty file.
    EXPECT_EQ(untar(tar.data(), tar.size(), "pkg-x"), 4);
    EXPECT_EQ(card_volume().history.root_count, roots + 1);
    EXPECT_EQ(read_text("pkg-x/main.vesk"), "print(2)\n");
    EXPECT_TRUE(read_file_fs("pkg-x/big.bin") == fixture("tree/big.bin"));
    std::string n54(54, 'n');
    EXPECT_EQ(read_text("pkg-x/" + n54), "long name\n");
    FolderListing l;
    read_dir_at(l, "pkg-x");
    EXPECT_EQ(l.count, 3u);
    // Installing again replaces every file, the long name included, rather than adding one.
    EXPECT_EQ(untar(tar.data(), tar.size(), "pkg-x"), 4);
    read_dir_at(l, "pkg-x");
    EXPECT_EQ(l.count, 3u);

    std::vector<uint8_t> zeros(1024, 0);
    EXPECT_EQ(untar(zeros.data(), zeros.size(), "pkg-z"), 0);
    EXPECT_EQ(untar(zeros.data(), 511, "pkg-z"), -1);
}

// A tar cut anywhere before its two end blocks installs nothing: inside an entry's data,
// inside its padding, at a block boundary between entries, after one end block.
TEST_F(Veskfu, CutTarsLeaveTheCardAsItWas) {
    std::vector<uint8_t> tar = fixture("plain.tar");
    size_t first_size = std::strtoul(reinterpret_cast<const char*>(tar.data()) + 124, nullptr, 8);
    size_t end = tar.size();
    while (end >= 512 && std::all_of(tar.begin() + long(end - 512), tar.begin() + long(end), [](uint8_t b) { return b == 0; }))
        end -= 512;  // the end of the last entry
    ASSERT_GT(first_size % 512, 0u);
    std::string before = tree();
    for (size_t cut : {512 + first_size / 2, 512 + first_size + 1, end, end + 512}) {
        EXPECT_EQ(untar(tar.data(), cut, "pkg-c"), -1) << cut;
        EXPECT_EQ(tree(), before) << cut;
    }
    EXPECT_EQ(untar(tar.data(), end + 1024, "pkg-c"), 4);
}

TEST_F(Veskfu, HostileArchives) {
    auto decoded = [](const std::string& name) { return decode(fixture(name)).bytes; };
    std::string hostile = decoded("hostile.tgz");
    EXPECT_EQ(untar(reinterpret_cast<const uint8_t*>(hostile.data()), hostile.size(), "pkg-h"), 2);
    // "../../bin/x" and "/etc/x" both land as pkg-h/x; "..", "x\y" and "a/./." do not.
    EXPECT_EQ(read_text("pkg-h/x"), "two");
    FolderListing l;
    read_dir_at(l, "pkg-h");
    EXPECT_EQ(l.count, 1u);
    EXPECT_EQ(lookup_path("bin"), PathKind::none);

    std::string before = tree();
    std::string overrun = decoded("overrun.tgz");
    EXPECT_EQ(untar(reinterpret_cast<const uint8_t*>(overrun.data()), overrun.size(), "pkg-o"), -1);
    EXPECT_EQ(tree(), before);

    std::string many = decoded("many.tgz");
    UntarResult r = untar_with(reinterpret_cast<const uint8_t*>(many.data()), many.size(), "pkg-m", nullptr, 0);
    EXPECT_EQ(r.files, 32u);
    EXPECT_EQ(r.passed_over, 1u);
    EXPECT_EQ(lookup_path("pkg-m/f32"), PathKind::none);
    EXPECT_EQ(read_text("pkg-m/f31"), "31");
}

// ---- the local repository road, over a scripted transport -------------------------------

struct ScriptedRepo {
    std::map<std::string, std::string> files;  // path -> body
    std::vector<std::string> requests;
    uint32_t address = 0;
    uint16_t port = 0;
    std::string pending;
    size_t at = 0;
    bool reset = false;  // the connection ends in a reset, not a close
    bool silent = false;  // it ends before a byte of answer
};
ScriptedRepo* repo_peer;

const TlsTransport kScripted{
    [](std::string_view, uint32_t&) { return false; },
    [](uint32_t address, uint16_t port) {
        repo_peer->address = address;
        repo_peer->port = port;
        return true;
    },
    [](const uint8_t* data, size_t len) {
        std::string req(reinterpret_cast<const char*>(data), len);
        repo_peer->requests.push_back(req);
        std::string path = req.substr(4, req.find(' ', 4) - 4);
        auto f = repo_peer->files.find(path);
        repo_peer->pending = f == repo_peer->files.end() ? "HTTP/1.0 404 Not Found\r\n\r\n"
                                                         : "HTTP/1.0 200 OK\r\nServer: t\r\n\r\n" + f->second;
        if (repo_peer->silent) repo_peer->pending.clear();
        repo_peer->at = 0;
        return true;
    },
    [](uint8_t* buf, size_t cap, uint64_t) {
        size_t n = std::min<size_t>({cap, 1000, repo_peer->pending.size() - repo_peer->at});
        memcpy(buf, repo_peer->pending.data() + repo_peer->at, n);
        repo_peer->at += n;
        return n;  // 0 once all is read: the server closed
    },
    [] { return !repo_peer->reset; },
    nullptr,
    [] { return repo_peer->reset; },
};

class VeskfuLocal : public Veskfu {
protected:
    ScriptedRepo peer;
    void SetUp() override {
        Veskfu::SetUp();
        repo_peer = &peer;
        tls_set_transport(&kScripted);
        write_text("repo", "10.0.0.5:8080\n");
        std::vector<uint8_t> pkg = fixture("signed.vpkg");
        peer.files["/catalog.txt"] = "tool 1.0 tool.vpkg Small tool\nbroken 0.1 broken.vpkg Bad bytes\n"
                                     "nofile\nbig 9 big.vpkg Too big\n";
        peer.files["/tool.vpkg"] = text(pkg);
        peer.files["/broken.vpkg"] = "VPK1 not really";
        peer.files["/big.vpkg"] = std::string(5000, 'b');
        board::host_console_take();
    }
    std::string said() { return board::host_console_take(); }
};

TEST_F(VeskfuLocal, SyncListAndSearch) {
    pkg_list("");
    EXPECT_EQ(said(), "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n");
    EXPECT_EQ(pkg_sync(), 4u);
    EXPECT_EQ(said(), "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n");
    EXPECT_EQ(peer.requests.at(0), repo_request("/catalog.txt"));
    EXPECT_EQ(peer.port, 8080);
    EXPECT_EQ(peer.address, 0x0A000005u);
    struct Case {
        std::string query, shown;
    } cases[] = {
        {"tool", "  tool 1.0 tool.vpkg Small tool\n"},
        {"Tool", "veskfu: no catalog entry matches\n"},
        {"tool 1.0", "veskfu: no catalog entry matches\n"},
        {"tool\t1.0", "  tool 1.0 tool.vpkg Small tool\n"},
        {"", "  tool 1.0 tool.vpkg Small tool\n  broken 0.1 broken.vpkg Bad bytes\n  nofile   \n"
             "  big 9 big.vpkg Too big\n"},
    };
    for (const Case& k : cases) {
        pkg_list(k.query);
        EXPECT_EQ(said(), k.shown) << k.query;
    }
    peer.files["/catalog.txt"] = "  \n";
    EXPECT_EQ(pkg_sync(), 0u);
    EXPECT_EQ(said(), "veskfu: syncing catalog from /repo (HTTP)...\n"
                      "veskfu: synced, but the catalog was empty or unrecognized.\n");
    peer.files.erase("/catalog.txt");
    EXPECT_EQ(pkg_sync(), 0u);
    EXPECT_EQ(said(), "veskfu: syncing catalog from /repo (HTTP)...\n"
                      "veskfu: the server answered 404\n"
                      "veskfu: sync failed (TLS/connect error, or no catalog served).\n"
                      "veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n");
    pkg_list("");
    EXPECT_EQ(said(), "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n");
}

TEST_F(VeskfuLocal, InstallRoad) {
    uint32_t roots = card_volume().history.root_count;
    EXPECT_TRUE(pkg_install("tool"));  // syncs first: the catalog is empty
    EXPECT_EQ(said(), "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n"
                      "veskfu: downloading tool.vpkg ...\nveskfu: downloaded, installing...\n"
                      "veskfu: installed (see 'veskfu list' / 'ls packages')\n");
    EXPECT_EQ(card_volume().history.root_count, roots + 1);
    // Its folder first, then its bin file: which of them holds a program is the runner's word.
    EXPECT_EQ(std::vector<std::string>(pkg_installed_paths().begin(), pkg_installed_paths().end()),
              (std::vector<std::string>{"pkg-tool", "bin/tool"}));
    EXPECT_EQ(text(*read_file_fs("catalog/tool.vpkg")), peer.files["/tool.vpkg"]);
    EXPECT_EQ(read_text("bin/tool"), "print(\"tool\")\n");
    EXPECT_EQ(read_text("packages/tool"), "1.0");

    std::string before = tree();
    struct Case {
        std::string name, lines;
    } cases[] = {
        {"too", "veskfu: package not in catalog (try 'veskfu search')\n"},
        {"nofile", "veskfu: this catalog lists packages but serves no downloadable file.\n"
                   "veskfu: the public registry has no binary-download API yet -- point at a\n"
                   "veskfu: local .vpkg repo by writing \"a.b.c.d:port\" into veskfs /repo.\n"},
        {"broken", "veskfu: downloading broken.vpkg ...\nveskfu: downloaded, installing...\n"
                   "veskfu: blob downloaded but unpack failed (malformed .vpkg?)\n"},
        {"big", "veskfu: downloading big.vpkg ...\nveskfu: could not store the blob in veskfs (package too big for "
                "a single-block file? multi-block files are queued work)\n"},
        {"../x", "veskfu: not a package name\n"},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(pkg_install(k.name)) << k.name;
        EXPECT_EQ(said(), k.lines) << k.name;
    }
    peer.files.erase("/tool.vpkg");
    EXPECT_FALSE(pkg_install("tool"));
    EXPECT_EQ(said(), "veskfu: downloading tool.vpkg ...\nveskfu: the server answered 404\nveskfu: download failed\n");
    EXPECT_EQ(tree(), before);
}

// A keys file that trusts nothing says what is wrong with it.
TEST_F(VeskfuLocal, UntrustedForWantOfKeysSaysWhy) {
    set_trusted_package_keys({});
    std::string first = "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n";
    std::string refused = "veskfu: downloading tool.vpkg ...\nveskfu: downloaded, installing...\n"
                          "veskfu: blob downloaded but unpack failed (no package key is trusted)\n";
    struct Case {
        std::string why, file, fix;
    } cases[] = {
        {"no file", "", "veskfu: to trust a signer, add its public key (64 hex digits) as a line of veskfs /veskfu-keys\n"},
        {"no key in it", "# nobody yet\n",
         "veskfu: to trust a signer, add its public key (64 hex digits) as a line of veskfs /veskfu-keys\n"},
        {"too long", std::string(kPackageKeysFileMax + 1, '#'),
         "veskfu: veskfs /veskfu-keys is over 65536 bytes, so none of it is read: keep one line for each signer "
         "you trust\n"},
    };
    for (const Case& k : cases) {
        if (!k.file.empty()) {
            ASSERT_TRUE(write_text("veskfu-keys", k.file)) << k.why;
        }
        EXPECT_FALSE(pkg_install("tool")) << k.why;
        EXPECT_EQ(said(), first + refused + k.fix) << k.why;
        first.clear();
    }
}

// A connection that ends before the answer is whole (the answers here have no length) is
// named as the shell's fetch names it, and nothing is installed.
TEST_F(VeskfuLocal, AnEndBeforeTheAnswerIsWholeIsNamed) {
    struct Case {
        bool reset, silent;
        std::string sync_why, install_why;
    } cases[] = {
        // The count is of every byte received, header included, as the fetch counts.
        {true, false, "connection reset by the server after 123 bytes",
         "connection reset by the server after 219 bytes"},
        {true, true, "connection reset by the server after 0 bytes", "connection reset by the server after 0 bytes"},
        {false, true, "no answer", "no answer"},
    };
    for (const Case& k : cases) {
        peer.reset = k.reset;
        peer.silent = k.silent;
        EXPECT_EQ(pkg_sync(), 0u);
        EXPECT_EQ(said(), "veskfu: syncing catalog from /repo (HTTP)...\n"
                          "veskfu: " + k.sync_why + "\n"
                          "veskfu: sync failed (TLS/connect error, or no catalog served).\n"
                          "veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n")
            << k.sync_why;
        peer.reset = peer.silent = false;
        EXPECT_EQ(pkg_sync(), 4u);
        said();
        peer.reset = k.reset;
        peer.silent = k.silent;
        std::string before = tree();
        EXPECT_FALSE(pkg_install("tool"));
        EXPECT_EQ(said(), "veskfu: downloading tool.vpkg ...\nveskfu: " + k.install_why + "\nveskfu: download failed\n")
            << k.install_why;
        EXPECT_EQ(tree(), before);
    }
}

// Without an address nothing is asked of either source, and that is what is said: not a
// registry that did not answer, nor another source to point at.
TEST_F(VeskfuLocal, NoAddressIsSaidOnBothRoads) {
    static TlsTransport offline = kScripted;
    offline.unready = [] { return "no network: this machine has no address (run `dhcp` for one)"; };
    tls_set_transport(&offline);
    const std::string no_address = "veskfu: no network: this machine has no address (run `dhcp` for one)\n";
    const std::string local = "veskfu: syncing catalog from /repo (HTTP)...\n" + no_address;
    struct Case {
        const char* repo;  // the card's repo file
        bool install;
        std::string lines;
    } cases[] = {
        {"10.0.0.5:8080\n", false, local},
        {"10.0.0.5:8080\n", true, local},  // the install syncs first
        {"", false, "veskfu: syncing catalog from " + std::string(registry_host()) + " (HTTPS)...\n" + no_address},
        {"", true, "veskfu: resolving tool ...\n" + no_address},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(write_text("repo", k.repo));
        said();
        if (k.install) {
            EXPECT_FALSE(pkg_install("tool"));
        } else {
            EXPECT_EQ(pkg_sync(), 0u);
        }
        EXPECT_EQ(said(), k.lines) << k.repo << k.install;
    }
    EXPECT_TRUE(peer.requests.empty());
}

}  // namespace
