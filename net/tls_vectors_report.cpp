#include "net/tls_vectors_report.h"

#include <cstring>
#include <vector>

#include "crypto/cert_fields.h"
#include "crypto/chacha20_poly1305.h"
#include "crypto/ed25519.h"
#include "crypto/hmac.h"
#include "crypto/sha2.h"
#include "crypto/signature.h"
#include "crypto/x25519.h"
#include "kernel/console.h"
#include "kernel/selftest.h"
#include "net/tls_keys.h"
#include "net/tls_record.h"

using namespace kernel;

namespace net {

namespace {

// RFC 8448, section 3: ClientHello and ServerHello messages, and the server's encrypted
// flight in the clear (EncryptedExtensions, Certificate, CertificateVerify, Finished).
const char kClientHello[] =
    "010000c00303cb34ecb1e78163ba1c38c6dacb196a6dffa21a8d9912ec18a2ef6283024dece7000006130113031302010000910000"
    "000b0009000006736572766572ff01000100000a00140012001d0017001800190100010101020103010400230000003300260024"
    "001d002099381de560e4bd43d23d8e435a7dbafeb3c06e51c13cae4d5413691e529aaf2c002b0003020304000d0020001e040305"
    "030603020308040805080604010501060102010402050206020202002d00020101001c00024001";
const char kServerHello[] =
    "020000560303a6af06a4121860dc5e6e60249cd34c95930c8ac5cb1434dac155772ed3e2692800130100002e00330024001d0020"
    "c9828876112095fe66762bdbf7c672e156d6cc253b833df1dd69b1b04e751f0f002b00020304";
const char kServerFlight[] =
    "080000240022000a00140012001d00170018001901000101010201030104001c00024001000000000b0001b9000001b50001b030"
    "8201ac30820115a003020102020102300d06092a864886f70d01010b0500300e310c300a06035504031303727361301e170d3136"
    "303733303031323335395a170d3236303733303031323335395a300e310c300a0603550403130372736130819f300d06092a8648"
    "86f70d010101050003818d0030818902818100b4bb498f8279303d980836399b36c6988c0c68de55e1bdb826d3901a2461eafd2d"
    "e49a91d015abbc9a95137ace6c1af19eaa6af98c7ced43120998e187a80ee0ccb0524b1b018c3e0b63264d449a6d38e22a5fda43"
    "0846748030530ef0461c8ca9d9efbfae8ea6d1d03e2bd193eff0ab9a8002c47428a6d35a8d88d79f7f1e3f0203010001a31a3018"
    "30090603551d1304023000300b0603551d0f0404030205a0300d06092a864886f70d01010b05000381810085aad2a0e5b9276b90"
    "8c65f73a7267170618a54c5f8a7b337d2df7a594365417f2eae8f8a58c8f8172f9319cf36b7fd6c55b80f21a03015156726096fd"
    "335e5e67f2dbf102702e608ccae6bec1fc63a42a99be5c3eb7107c3c54e9b9eb2bd5203b1c3b84e0a8b2f759409ba3eac9d91d40"
    "2dcc0cc8f8961229ac9187b42b4de100000f000084080400805a747c5d88fa9bd2e55ab085a61015b7211f824cd484145ab3ff52"
    "f1fda8477b0b7abc90db78e2d33a5c141a078653fa6bef780c5ea248eeaaa785c4f394cab6d30bbe8d4859ee511f602957b15411"
    "ac027671459e46445c9ea58c181e818e95b8c3fb0bf3278409d3be152a3da5043e063dda65cdf5aea20d53dfacd42f74f3140000"
    "209b9b141d906337fbd2cbdce71df4deda4ab42c309572cb7fffee5454b78f0718";

std::vector<uint8_t> unhex(const char* s) {
    std::vector<uint8_t> out;
    auto nib = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (; s[0] && s[1]; s += 2) out.push_back(uint8_t(nib(s[0]) << 4 | nib(s[1])));
    return out;
}

std::string hex(const uint8_t* p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

struct Report {
    std::string out;
    void check(const char* name, const std::string& got, const char* want) {
        out += "tls-vector ";
        out += name;
        if (got == want) {
            out += " ok\n";
        } else {
            out += " FAIL ";
            out += got;
            out += '\n';
        }
    }
    void check(const char* name, bool ok) { check(name, ok ? "yes" : "no", "yes"); }
};

size_t be24(const uint8_t* p) { return size_t(p[0]) << 16 | size_t(p[1]) << 8 | p[2]; }

void trace_rfc8448(Report& r) {
    auto client_priv = unhex("49af42ba7f7994852d713ef2784bcbcaa7911de26adc5642cb634540e7ea5005");
    auto ch = unhex(kClientHello), sh = unhex(kServerHello), flight = unhex(kServerFlight);
    uint8_t shared[32], zeros[32] = {}, empty[32], early[32], derived[32], hs[32], th[32];
    crypto::x25519(client_priv.data(), sh.data() + 52, shared);
    r.check("8448 shared secret", hex(shared, 32), "8bd4054fb55b9d63fdfbacf9f04b9f0d35e6d63f537563efd46272900f89492d");
    crypto::sha256(nullptr, 0, empty);
    crypto::hkdf_extract(zeros, 32, zeros, 32, early);
    r.check("8448 early secret", hex(early, 32), "33ad0a1c607ec03b09e6cd9893680ce210adf300aa1f2660e1b22e10f170f92a");
    tls_derive_secret(early, "derived", empty, derived);
    crypto::hkdf_extract(derived, 32, shared, 32, hs);
    crypto::Sha256 t;
    crypto::sha256_init(t);
    crypto::sha256_update(t, ch.data(), ch.size());
    crypto::sha256_update(t, sh.data(), sh.size());
    crypto::sha256_peek(t, th);
    r.check("8448 hello hash", hex(th, 32), "860c06edc07858ee8e78f0e7428c58edd6b43f2ca3e6e95f02ed063cf0e1cad8");
    uint8_t c_hs[32], s_hs[32];
    tls_derive_secret(hs, "c hs traffic", th, c_hs);
    tls_derive_secret(hs, "s hs traffic", th, s_hs);
    r.check("8448 client hs secret", hex(c_hs, 32), "b3eddb126e067f35a780b3abf45e2d8f3b1a950738f52e9600746a0e27a55a21");
    r.check("8448 server hs secret", hex(s_hs, 32), "b67b7d690cc16c4e75e54213cb2d37b4e9c912bcded9105d42befd59d391ad38");
    TlsTrafficKeys sk = tls_traffic_keys(s_hs);
    r.check("8448 server hs iv", hex(sk.iv, 12), "5d313eb2671276ee13000b30");

    // The flight: the Certificate's RSA key checks the CertificateVerify (rsa_pss_rsae_sha256),
    // and the server Finished is the HMAC of the transcript through it.
    size_t ee = 4 + be24(&flight[1]);
    size_t cert = 4 + be24(&flight[ee + 1]);
    size_t cv = 4 + be24(&flight[ee + cert + 1]);
    const uint8_t* cert_der = &flight[ee + 4 + 1 + 3 + 3];
    crypto::CertFields f;
    bool parsed = crypto::cert_parse(cert_der, be24(&flight[ee + 4 + 1 + 3]), f);
    crypto::Der rsa{f.key.p, f.key.n}, seq, n, e;
    parsed = parsed && crypto::der_expect(rsa, crypto::der_tag::sequence, seq) &&
             crypto::der_expect(seq, crypto::der_tag::integer, n) && crypto::der_expect(seq, crypto::der_tag::integer, e);
    crypto::sha256_update(t, flight.data(), ee + cert);
    uint8_t content[64 + 34 + 32];
    memset(content, 0x20, 64);
    memcpy(content + 64, "TLS 1.3, server CertificateVerify", 34);
    crypto::sha256_peek(t, content + 98);
    crypto::PublicKey key{crypto::KeyType::rsa, n.p, n.n, e.p, e.n};
    const uint8_t* sig = &flight[ee + cert + 8];
    r.check("8448 CertificateVerify rsa_pss_rsae_sha256",
            parsed && crypto::rsa_pss_verify(key, crypto::Hash::sha256, content, sizeof content, sig, cv - 8));
    content[100] ^= 1;
    r.check("8448 CertificateVerify over another transcript fails",
            !crypto::rsa_pss_verify(key, crypto::Hash::sha256, content, sizeof content, sig, cv - 8));
    crypto::sha256_update(t, flight.data() + ee + cert, cv);
    uint8_t fk[32], verify[32];
    crypto::sha256_peek(t, th);
    tls_finished_key(s_hs, fk);
    crypto::hmac_sha256(fk, 32, th, 32, verify);
    r.check("8448 server Finished", hex(verify, 32), hex(flight.data() + ee + cert + cv + 4, 32).c_str());
    crypto::sha256_update(t, flight.data() + ee + cert + cv, 36);
    crypto::sha256_peek(t, th);
    uint8_t master[32], c_ap[32], s_ap[32];
    tls_derive_secret(hs, "derived", empty, derived);
    crypto::hkdf_extract(derived, 32, zeros, 32, master);
    tls_derive_secret(master, "c ap traffic", th, c_ap);
    tls_derive_secret(master, "s ap traffic", th, s_ap);
    r.check("8448 client ap secret", hex(c_ap, 32), "9e40646ce79a7f9dc05af8889bce6552875afa0b06df0087f792ebb7c17504a5");
    r.check("8448 server ap secret", hex(s_ap, 32), "a11af9f05531f856ad47116b45a950328204b4f44bfb6b3a4b4f1f3fcb631643");
}

void aead_rfc8439(Report& r) {
    uint8_t key[32], nonce[12] = {7, 0, 0, 0, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}, tag[16];
    for (int i = 0; i < 32; i++) key[i] = uint8_t(0x80 + i);
    auto aad = unhex("50515253c0c1c2c3c4c5c6c7");
    const char text[] =
        "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
        "sunscreen would be it.";
    std::vector<uint8_t> data(text, text + sizeof text - 1);
    crypto::aead_seal(key, nonce, aad.data(), aad.size(), data.data(), data.size(), tag);
    r.check("8439 ciphertext head", hex(data.data(), 16), "d31a8d34648e60db7b86afbc53ef7ec2");
    r.check("8439 tag", hex(tag, 16), "1ae10b594f09e26a7e902ecbd0600691");
    bool opened = crypto::aead_open(key, nonce, aad.data(), aad.size(), data.data(), data.size(), tag);
    r.check("8439 opens", opened && memcmp(data.data(), text, data.size()) == 0);
}

void ed25519_rfc8032(Report& r) {
    auto pub = unhex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025");
    auto sig = unhex(
        "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716e"
        "d28dc027beceea1ec40a");
    const uint8_t msg[2] = {0xaf, 0x82};
    r.check("8032 test 3", crypto::ed25519_verify(pub.data(), msg, 2, sig.data()));
    sig[63] ^= 0x01;
    r.check("8032 test 3 changed fails", !crypto::ed25519_verify(pub.data(), msg, 2, sig.data()));
}

void record_cases(Report& r) {
    TlsTrafficKeys zero{};
    size_t n = tls_record_seal(zero, 23, nullptr, 0);
    const uint8_t* tx = tls_buffers().tx;
    r.check("record empty plaintext", hex(tx, 5) + " " + std::to_string(n), "1703030011 22");
    // The first record's nonce is all zero, the second ends in 1: the same sealing by hand.
    uint8_t nonce[12] = {}, byte = 23, tag[16];
    crypto::aead_seal(zero.key, nonce, tx, 5, &byte, 1, tag);
    r.check("record nonce 0", hex(tx + 5, 17) == hex(&byte, 1) + hex(tag, 16));
    n = tls_record_seal(zero, 23, nullptr, 0);
    nonce[11] = 1;
    byte = 23;
    crypto::aead_seal(zero.key, nonce, tx, 5, &byte, 1, tag);
    r.check("record nonce 1", hex(tx + 5, 17) == hex(&byte, 1) + hex(tag, 16));

    // Three zero bytes after the inner type, then the 15- and 16-byte bodies.
    TlsTrafficKeys seal_keys{}, open_keys{};
    const uint8_t padded[6] = {'a', 'b', 23, 0, 0, 0};
    n = tls_record_seal(seal_keys, 0, padded, sizeof padded);
    std::vector<uint8_t> body(tx + 5, tx + n);
    TlsOpened o = tls_record_open(open_keys, tx, body.data(), body.size());
    r.check("record padding", o.ok && o.inner_type == 23 && o.len == 2);
    o = tls_record_open(open_keys, tx, body.data(), 15);
    r.check("record 15-byte body fails, counter kept", !o.ok && open_keys.seq == 1);
    uint8_t header[5] = {23, 3, 3, 0, 16}, empty_body[16];
    nonce[11] = 1;
    crypto::aead_seal(open_keys.key, nonce, header, 5, empty_body, 0, empty_body);
    o = tls_record_open(open_keys, header, empty_body, 16);
    r.check("record 16-byte body without a type fails, counter moved", !o.ok && open_keys.seq == 2);
}

void print_report() { console_write(tls_vectors_report().c_str()); }

}  // namespace

std::string tls_vectors_report() {
    Report r;
    trace_rfc8448(r);
    aead_rfc8439(r);
    ed25519_rfc8032(r);
    record_cases(r);
    return r.out;
}

void register_tls_vectors_selftests() {
    selftest_register("tls-vectors", print_report);
}

}  // namespace net
