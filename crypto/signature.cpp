#include "crypto/signature.h"

#include <bearssl.h>

#include <cstring>
#include <vector>

namespace crypto {

namespace {

void mgf1_xor(Hash h, const uint8_t* seed, size_t seed_len, uint8_t* out, size_t len) {
    size_t hl = hash_len(h);
    uint8_t block[48 + 4];
    if (seed_len > 48) return;
    memcpy(block, seed, seed_len);
    uint8_t mask[48];
    for (uint32_t counter = 0; len > 0; counter++) {
        block[seed_len] = uint8_t(counter >> 24);
        block[seed_len + 1] = uint8_t(counter >> 16);
        block[seed_len + 2] = uint8_t(counter >> 8);
        block[seed_len + 3] = uint8_t(counter);
        hash(h, block, seed_len + 4, mask);
        size_t k = len < hl ? len : hl;
        for (size_t i = 0; i < k; i++) out[i] ^= mask[i];
        out += k;
        len -= k;
    }
}

size_t bit_length(const uint8_t* n, size_t len) {
    while (len > 0 && *n == 0) {
        n++;
        len--;
    }
    if (len == 0) return 0;
    size_t bits = len * 8;
    for (uint8_t top = *n; !(top & 0x80); top <<= 1) bits--;
    return bits;
}

}  // namespace

bool rsa_pss_verify(const PublicKey& key, Hash h, const uint8_t* msg, size_t len, const uint8_t* sig,
                    size_t sig_len) {
    if (key.type != KeyType::rsa) return false;
    const uint8_t* n = key.n;
    size_t n_len = key.n_len;
    while (n_len > 0 && *n == 0) {
        n++;
        n_len--;
    }
    if (n_len == 0 || sig_len != n_len || n_len > 1024) return false;
    std::vector<uint8_t> em(sig, sig + sig_len);
    br_rsa_public_key pk{const_cast<uint8_t*>(n), n_len, const_cast<uint8_t*>(key.e), key.e_len};
    if (!br_rsa_public_get_default()(em.data(), em.size(), &pk)) return false;

    size_t em_bits = bit_length(n, n_len) - 1;
    size_t em_len = (em_bits + 7) / 8;
    const uint8_t* e = em.data();
    if (em_len < em.size()) {  // the modulus has 8k+1 bits: the first byte is zero
        if (e[0] != 0) return false;
        e++;
    }
    size_t hl = hash_len(h);
    if (em_len < 2 * hl + 2 || e[em_len - 1] != 0xbc) return false;
    size_t db_len = em_len - hl - 1;
    uint8_t top_mask = uint8_t(0xff >> (8 * em_len - em_bits));
    if (e[0] & ~top_mask) return false;
    std::vector<uint8_t> db(e, e + db_len);
    const uint8_t* hh = e + db_len;
    mgf1_xor(h, hh, hl, db.data(), db_len);
    db[0] &= top_mask;
    size_t ps_len = em_len - 2 * hl - 2;
    for (size_t i = 0; i < ps_len; i++)
        if (db[i] != 0) return false;
    if (db[ps_len] != 0x01) return false;

    uint8_t mhash[48];
    hash(h, msg, len, mhash);
    std::vector<uint8_t> m2(8 + 2 * hl, 0);
    memcpy(m2.data() + 8, mhash, hl);
    memcpy(m2.data() + 8 + hl, db.data() + ps_len + 1, hl);
    uint8_t h2[48];
    hash(h, m2.data(), m2.size(), h2);
    return memcmp(h2, hh, hl) == 0;
}

bool p256_verify(const PublicKey& key, const uint8_t* msg, size_t len, const uint8_t* sig, size_t sig_len) {
    if (key.type != KeyType::p256) return false;
    uint8_t digest[32];
    sha256(msg, len, digest);
    br_ec_public_key pk{BR_EC_secp256r1, const_cast<uint8_t*>(key.n), key.n_len};
    return br_ecdsa_vrfy_asn1_get_default()(br_ec_get_default(), digest, 32, &pk, sig, sig_len) == 1;
}

}  // namespace crypto
