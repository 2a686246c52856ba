// The server certificate checks against fixtures made by openssl, with `openssl verify`
// at the same time and host as a second opinion.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "crypto/cert_check.h"
#include "crypto/trust_anchors.h"
#include "tests/crypto/crypto_util.h"

using namespace crypto;

namespace {

struct CertFixtures : ::testing::Test {
    static testutil::ScratchDir* dir;
    static std::vector<OwnedAnchor>* roots;
    // The fixtures' start date: the day after the build day, so the built-in clock sees
    // every certificate as issued after the build, and no check depends on how long
    // making them took.
    static int64_t start() { return kBuildTime + 86400; }

    static void SetUpTestSuite() {
        dir = new testutil::ScratchDir;
        std::string src = std::string(getenv("VESK_SOURCE") ? getenv("VESK_SOURCE") : ".");
        int st = 0;
        testutil::run("bash " + src + "/tests/crypto/make_certs.sh " + dir->path + " " + std::to_string(start()), &st);
        const char* names[] = {"root-rsa", "root-ec", "root-ed"};
        roots = new std::vector<OwnedAnchor>(3);
        for (int i = 0; i < 3; i++) {
            auto der = testutil::read_bytes(*dir / (std::string(names[i]) + ".der"));
            EXPECT_TRUE(trust_anchor_from_cert(der.data(), der.size(), (*roots)[i])) << names[i];
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        delete roots;
    }
    void SetUp() override {
        ASSERT_TRUE(testutil::have_openssl());
        trust_anchors_set(*roots);
    }
    void TearDown() override {
        trust_anchors_set({});
        cert_clock_set(kBuildTime);
    }
};
testutil::ScratchDir* CertFixtures::dir = nullptr;
std::vector<OwnedAnchor>* CertFixtures::roots = nullptr;

struct Case {
    const char* leaf;
    const char* inter;  // intermediates, lowest first, separated by spaces; "" for none
    const char* host;
    int64_t clock_offset;  // seconds after the fixtures' start date; 0: the built-in clock
    CertVerdict want;
    bool openssl_differs;  // where this client is deliberately stricter or more lenient
};

}  // namespace

TEST_F(CertFixtures, VerdictsMatchOpenSslWhereTheRulesAgree) {
    const int64_t day = 86400;
    const Case cases[] = {
        {"leaf-rsa", "inter-rsa", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ec", "inter-ec", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ed25519", "inter-ec", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ec", "inter-ec", "TLS.Test", 60, CertVerdict::ok, false},
        {"short", "inter-ec", "tls.test", 3 * day, CertVerdict::expired, false},
        // Issued after the image was built: the start date is not held against it.
        {"short", "inter-ec", "tls.test", 0, CertVerdict::ok, true},
        {"leaf-ec", "inter-ec", "other.test", 60, CertVerdict::wrong_host, false},
        {"wild", "inter-ec", "a.wild.test", 60, CertVerdict::ok, false},
        {"wild", "inter-ec", "A.WILD.test", 60, CertVerdict::ok, false},
        {"wild", "inter-ec", "mixed.case.test", 60, CertVerdict::ok, false},
        {"wild", "inter-ec", "wild.test", 60, CertVerdict::wrong_host, false},
        {"wild", "inter-ec", "a.b.wild.test", 60, CertVerdict::wrong_host, false},
        // No subjectAltName: the common name is not read.
        {"cn-only", "inter-ec", "tls.test", 60, CertVerdict::wrong_host, true},
        {"no-sign", "inter-rsa", "tls.test", 60, CertVerdict::not_for_signing, true},
        {"self", "", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"unknown-ca", "inter-stranger", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"bad-sig", "inter-ec", "tls.test", 60, CertVerdict::bad_signature, false},
        {"leaf-ec", "inter-rsa", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"leaf-rsa", "", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"leaf-ed25519", "", "tls.test", 60, CertVerdict::unknown_issuer, false},
        // Signed with Ed25519, at each place in the chain.
        {"leaf-ec-ed", "inter-ed", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ed-ed", "inter-ed-ed", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ec-under-ed", "inter-ec-ed", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-deep", "inter-ed-deep inter-ec", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-deep", "inter-ed-deep", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"leaf-ed-p384", "inter-p384", "tls.test", 60, CertVerdict::ok, false},
        {"leaf-ed-ed", "inter-ed-ed", "other.test", 60, CertVerdict::wrong_host, false},
        {"bad-sig-ed", "inter-ed", "tls.test", 60, CertVerdict::bad_signature, false},
        {"leaf-short-ed", "inter-ed-short", "tls.test", 3 * day, CertVerdict::expired, false},
        {"leaf-ec-ed", "", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"leaf-ec-ed", "inter-ed-ed", "tls.test", 60, CertVerdict::unknown_issuer, false},
        {"under-leaf", "leaf-ed25519 inter-ec", "tls.test", 60, CertVerdict::issuer_not_ca, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaf) + " as " + c.host);
        int64_t at = c.clock_offset ? start() + c.clock_offset : kBuildTime;
        cert_clock_set(at);
        auto leaf = testutil::read_bytes(*dir / (std::string(c.leaf) + ".der"));
        std::vector<std::string> inters;
        std::istringstream names(c.inter);
        for (std::string name; names >> name;) inters.push_back(name);
        std::vector<std::vector<uint8_t>> inter_der;
        for (const std::string& name : inters) inter_der.push_back(testutil::read_bytes(*dir / (name + ".der")));
        std::vector<Der> chain{Der{leaf.data(), leaf.size()}};
        for (const auto& d : inter_der) chain.push_back(Der{d.data(), d.size()});
        CertKey key;
        CertVerdict got = cert_chain_check(chain, c.host, key);
        EXPECT_EQ(cert_verdict_text(got), cert_verdict_text(c.want));
        if (got == CertVerdict::ok) {
            EXPECT_NE(key.key.type, KeyType::none);
        }

        std::string cmd = "cat " + *dir / "root-rsa.pem" + " " + *dir / "root-ec.pem" + " " + *dir / "root-ed.pem" +
                          " > " + *dir / "roots.pem" +
                          " && openssl verify -attime " + std::to_string(at) + " -verify_hostname " + c.host +
                          " -CAfile " + *dir / "roots.pem";
        if (!inters.empty()) {
            std::string cat = "cat";
            for (const std::string& name : inters) cat += " " + *dir / (name + ".pem");
            cmd = cat + " > " + *dir / "untrusted.pem" + " && " + cmd + " -untrusted " + *dir / "untrusted.pem";
        }
        cmd += " " + *dir / (std::string(c.leaf) + ".pem") + " >/dev/null 2>&1";
        int st = 0;
        testutil::run(cmd, &st);
        bool openssl_ok = st == 0;
        EXPECT_EQ(openssl_ok != (got == CertVerdict::ok), c.openssl_differs);
    }
}

TEST(CertHost, WildcardIsOnlyTheWholeLeftmostLabel) {
    struct {
        const char *pattern, *host;
        bool match;
    } cases[] = {
        {"example.com", "EXAMPLE.com", true},  {"*.example.com", "a.example.com", true},
        {"*.example.com", "example.com", false}, {"*.example.com", "a.b.example.com", false},
        {"*.example.com", ".example.com", false}, {"f*.example.com", "foo.example.com", false},
        {"*.com", "example.com", false},        {"a.*.example.com", "a.b.example.com", false},
        {"", "", false},
    };
    for (auto& c : cases) EXPECT_EQ(cert_host_matches(c.pattern, c.host), c.match) << c.pattern << " " << c.host;
}

TEST(TrustAnchors, BuiltInTableHoldsTheSystemSet) {
    TrustAnchors t = trust_anchors();
    EXPECT_GT(t.count, 100u);
    for (size_t i = 0; i < t.count; i++) {
        EXPECT_TRUE(t.list[i].flags & BR_X509_TA_CA);
        EXPECT_GT(t.list[i].dn.len, 0u);
    }
    // The build day is midnight and not far in the past.
    EXPECT_EQ(kBuildTime % 86400, 0);
    EXPECT_LE(kBuildTime, time(nullptr));
    EXPECT_EQ(cert_clock(), kBuildTime);
}
