// Published vectors for the primitives under the TLS client, and OpenSSL as a second
// opinion on the two signature checks that are our own code.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "crypto/chacha20_poly1305.h"
#include "crypto/ed25519.h"
#include "crypto/hmac.h"
#include "crypto/signature.h"
#include "crypto/x25519.h"
#include "tests/crypto/crypto_util.h"

using namespace crypto;
using testutil::hex;
using testutil::to_hex;

TEST(Aead, SealsAndOpensTheRfc8439Vector) {
    auto key = hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
    auto nonce = hex("070000004041424344454647");
    auto aad = hex("50515253c0c1c2c3c4c5c6c7");
    std::string text =
        "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
        "sunscreen would be it.";
    std::vector<uint8_t> data(text.begin(), text.end());
    uint8_t tag[16];
    aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), data.data(), data.size(), tag);
    EXPECT_EQ(to_hex(data),
              "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69da92728b"
              "1a71de0a9e060b2905d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
              "3ff4def08e4b7a9de576d26586cec64b6116");
    EXPECT_EQ(to_hex(tag, 16), "1ae10b594f09e26a7e902ecbd0600691");

    // A changed tag or additional data fails and leaves the ciphertext as it was.
    auto sealed = data;
    tag[0] ^= 1;
    EXPECT_FALSE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), data.data(), data.size(), tag));
    EXPECT_EQ(data, sealed);
    tag[0] ^= 1;
    aad[3] ^= 0x80;
    EXPECT_FALSE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), data.data(), data.size(), tag));
    aad[3] ^= 0x80;
    ASSERT_TRUE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), data.data(), data.size(), tag));
    EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

TEST(X25519, AgreesWithTheTls13TraceKeys) {
    auto client = hex("49af42ba7f7994852d713ef2784bcbcaa7911de26adc5642cb634540e7ea5005");
    auto server_pub = hex("c9828876112095fe66762bdbf7c672e156d6cc253b833df1dd69b1b04e751f0f");
    uint8_t pub[32], shared[32];
    x25519_public(client.data(), pub);
    EXPECT_EQ(to_hex(pub, 32), "99381de560e4bd43d23d8e435a7dbafeb3c06e51c13cae4d5413691e529aaf2c");
    ASSERT_TRUE(x25519(client.data(), server_pub.data(), shared));
    EXPECT_EQ(to_hex(shared, 32), "8bd4054fb55b9d63fdfbacf9f04b9f0d35e6d63f537563efd46272900f89492d");
    uint8_t zero[32] = {};
    EXPECT_FALSE(x25519(client.data(), zero, shared));  // low-order point
}

TEST(Hkdf, ExpandsTheRfc5869Vector) {
    auto ikm = hex("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b");
    auto salt = hex("000102030405060708090a0b0c");
    auto info = hex("f0f1f2f3f4f5f6f7f8f9");
    uint8_t prk[32], okm[42];
    hkdf_extract(salt.data(), salt.size(), ikm.data(), ikm.size(), prk);
    EXPECT_EQ(to_hex(prk, 32), "077709362c2e32df0ddc3f0dc47bba6390b6c73bb50f9c3122ec844ad7c2b3e5");
    hkdf_expand(prk, info.data(), info.size(), okm, sizeof okm);
    EXPECT_EQ(to_hex(okm, 42),
              "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
}

TEST(Ed25519, Rfc8032VectorsPassAndAnyChangeFails) {
    struct Case {
        const char *pub, *msg, *sig;
    } cases[] = {
        {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
        {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
         "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
    };
    for (const Case& c : cases) {
        auto pub = hex(c.pub), msg = hex(c.msg), sig = hex(c.sig);
        EXPECT_TRUE(ed25519_verify(pub.data(), msg.data(), msg.size(), sig.data())) << c.pub;
        for (size_t bit : {0u, 255u, 256u, 500u}) {
            auto bad = sig;
            bad[bit / 8] ^= uint8_t(1 << (bit % 8));
            EXPECT_FALSE(ed25519_verify(pub.data(), msg.data(), msg.size(), bad.data())) << bit;
        }
        auto other = msg;
        other.push_back(0);
        EXPECT_FALSE(ed25519_verify(pub.data(), other.data(), other.size(), sig.data()));
    }
    // S + L is the same scalar but not below the group order: refused.
    auto pub = hex(cases[0].pub), sig = hex(cases[0].sig);
    const uint8_t l[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10};
    unsigned carry = 0;
    for (int i = 0; i < 32; i++) {
        unsigned s = sig[32 + i] + l[i] + carry;
        sig[32 + i] = uint8_t(s);
        carry = s >> 8;
    }
    EXPECT_FALSE(ed25519_verify(pub.data(), nullptr, 0, sig.data()));
}

namespace {

std::vector<uint8_t> random_bytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// The key bytes that follow a fixed-length SubjectPublicKeyInfo prefix.
std::vector<uint8_t> der_tail(const std::vector<uint8_t>& der, size_t n) {
    return std::vector<uint8_t>(der.end() - long(n), der.end());
}

}  // namespace

TEST(Ed25519, AgreesWithOpenSslOnRandomMessages) {
    if (!testutil::have_openssl()) return;
    testutil::ScratchDir dir;
    std::mt19937 rng(7);
    for (int k = 0; k < 4; k++) {
        std::string key = dir / "k.pem", pub = dir / "pub.der", msg = dir / "m.bin", sig = dir / "s.bin";
        testutil::run("openssl genpkey -algorithm ed25519 -out " + key + " 2>/dev/null && openssl pkey -in " + key +
                      " -pubout -outform DER -out " + pub);
        auto pk = der_tail(testutil::read_bytes(pub), 32);
        ASSERT_EQ(pk.size(), 32u);
        for (int m = 0; m < 8; m++) {
            auto message = random_bytes(rng, rng() % 300);
            testutil::write_bytes(msg, message);
            testutil::run("openssl pkeyutl -sign -rawin -inkey " + key + " -in " + msg + " -out " + sig);
            auto s = testutil::read_bytes(sig);
            ASSERT_EQ(s.size(), 64u);
            EXPECT_TRUE(ed25519_verify(pk.data(), message.data(), message.size(), s.data()));
            size_t bit = rng() % 512;
            s[bit / 8] ^= uint8_t(1 << (bit % 8));
            EXPECT_FALSE(ed25519_verify(pk.data(), message.data(), message.size(), s.data())) << bit;
        }
    }
}

TEST(RsaPss, AgreesWithOpenSslOnRandomMessages) {
    if (!testutil::have_openssl()) return;
    testutil::ScratchDir dir;
    std::mt19937 rng(11);
    // 2049 bits puts a leading zero byte in front of the encoded message.
    for (int bits : {2048, 2049, 3072}) {
        std::string key = dir / "k.pem", msg = dir / "m.bin", sig = dir / "s.bin";
        testutil::run("openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:" + std::to_string(bits) + " -out " +
                      key + " 2>/dev/null");
        std::string mod = testutil::run("openssl rsa -in " + key + " -noout -modulus 2>/dev/null");
        ASSERT_EQ(mod.rfind("Modulus=", 0), 0u);
        std::string mhex = mod.substr(8, mod.find('\n') - 8);
        if (mhex.size() % 2) mhex = "0" + mhex;
        auto n = hex(mhex);
        std::vector<uint8_t> e = {1, 0, 1};
        PublicKey pk{KeyType::rsa, n.data(), n.size(), e.data(), e.size()};
        for (Hash h : {Hash::sha256, Hash::sha384}) {
            std::string dgst = h == Hash::sha256 ? "-sha256" : "-sha384";
            for (int m = 0; m < 4; m++) {
                auto message = random_bytes(rng, rng() % 500);
                testutil::write_bytes(msg, message);
                testutil::run("openssl dgst " + dgst + " -sign " + key +
                              " -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:digest -out " + sig + " " + msg);
                auto s = testutil::read_bytes(sig);
                EXPECT_TRUE(rsa_pss_verify(pk, h, message.data(), message.size(), s.data(), s.size())) << bits;
                Hash other = h == Hash::sha256 ? Hash::sha384 : Hash::sha256;
                EXPECT_FALSE(rsa_pss_verify(pk, other, message.data(), message.size(), s.data(), s.size()));
                size_t bit = rng() % (s.size() * 8);
                s[bit / 8] ^= uint8_t(1 << (bit % 8));
                EXPECT_FALSE(rsa_pss_verify(pk, h, message.data(), message.size(), s.data(), s.size())) << bit;
            }
        }
        // A salt of another length is not the one TLS asks for.
        auto message = random_bytes(rng, 40);
        testutil::write_bytes(msg, message);
        testutil::run("openssl dgst -sha256 -sign " + key +
                      " -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:20 -out " + sig + " " + msg);
        auto s = testutil::read_bytes(sig);
        EXPECT_FALSE(rsa_pss_verify(pk, Hash::sha256, message.data(), message.size(), s.data(), s.size()));
    }
}
