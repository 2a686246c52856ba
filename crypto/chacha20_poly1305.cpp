#include "crypto/chacha20_poly1305.h"

#include <bearssl.h>

#include "crypto/wipe.h"

namespace crypto {

namespace {

// The fastest ChaCha20 and Poly1305 the linked BearSSL has for this processor: SSE2
// ChaCha20 on x86-64, the 64-bit multiply Poly1305 where the compiler has 128-bit
// products; the portable constant-time forms otherwise. Every form gives the same bytes.
br_chacha20_run chacha20() {
    static const br_chacha20_run run = [] {
        br_chacha20_run fast = br_chacha20_sse2_get();
        return fast ? fast : &br_chacha20_ct_run;
    }();
    return run;
}

br_poly1305_run poly1305() {
    static const br_poly1305_run run = [] {
        br_poly1305_run fast = br_poly1305_ctmulq_get();
        return fast ? fast : &br_poly1305_ctmul_run;
    }();
    return run;
}

// The MAC pass of BearSSL's Poly1305 asks for block 0 (its one-time key) and then for
// the encryption from block 1; this stand-in gives only the key, so the pass checks
// without decrypting.
uint32_t chacha_key_block_only(const void* key, const void* iv, uint32_t cc, void* data, size_t len) {
    if (cc == 0) return chacha20()(key, iv, cc, data, len);
    return cc;
}
}  // namespace

void aead_seal(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, uint8_t tag[16]) {
    poly1305()(key, nonce, data, len, aad, aad_len, tag, chacha20(), 1);
}

bool aead_open(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, const uint8_t tag[16]) {
    uint8_t expect[16];
    poly1305()(key, nonce, data, len, aad, aad_len, expect, chacha_key_block_only, 0);
    bool ok = equal_ct(expect, tag, 16);
    wipe(expect, sizeof expect);
    if (!ok) return false;
    chacha20()(key, nonce, 1, data, len);
    return true;
}

}  // namespace crypto
