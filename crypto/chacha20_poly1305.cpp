#include "crypto/chacha20_poly1305.h"

#include <bearssl.h>

#include "crypto/wipe.h"

namespace crypto {

namespace {
// The MAC pass of BearSSL's Poly1305 asks for block 0 (its one-time key) and then for
// the encryption from block 1; this stand-in gives only the key, so the pass checks
// without decrypting.
uint32_t chacha_key_block_only(const void* key, const void* iv, uint32_t cc, void* data, size_t len) {
    if (cc == 0) return br_chacha20_ct_run(key, iv, cc, data, len);
    return cc;
}
}  // namespace

void aead_seal(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, uint8_t tag[16]) {
    br_poly1305_ctmul_run(key, nonce, data, len, aad, aad_len, tag, br_chacha20_ct_run, 1);
}

bool aead_open(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, const uint8_t tag[16]) {
    uint8_t expect[16];
    br_poly1305_ctmul_run(key, nonce, data, len, aad, aad_len, expect, chacha_key_block_only, 0);
    bool ok = equal_ct(expect, tag, 16);
    wipe(expect, sizeof expect);
    if (!ok) return false;
    br_chacha20_ct_run(key, nonce, 1, data, len);
    return true;
}

}  // namespace crypto
