#include "crypto/hmac.h"

#include <bearssl.h>

#include <cstring>

#include "crypto/wipe.h"

namespace crypto {

void hmac_sha256(const uint8_t* key, size_t key_len, const uint8_t* data, size_t len, uint8_t out[32]) {
    br_hmac_key_context kc;
    br_hmac_context c;
    br_hmac_key_init(&kc, &br_sha256_vtable, key, key_len);
    br_hmac_init(&c, &kc, 0);
    br_hmac_update(&c, data, len);
    br_hmac_out(&c, out);
    wipe(&kc, sizeof kc);
    wipe(&c, sizeof c);
}

void hkdf_extract(const uint8_t* salt, size_t salt_len, const uint8_t* ikm, size_t ikm_len,
                  uint8_t prk[32]) {
    hmac_sha256(salt, salt_len, ikm, ikm_len, prk);
}

void hkdf_expand(const uint8_t prk[32], const uint8_t* info, size_t info_len, uint8_t* out,
                 size_t out_len) {
    br_hmac_key_context kc;
    br_hmac_key_init(&kc, &br_sha256_vtable, prk, 32);
    uint8_t t[32];
    size_t t_len = 0;
    for (uint8_t counter = 1; out_len > 0; counter++) {
        br_hmac_context c;
        br_hmac_init(&c, &kc, 0);
        br_hmac_update(&c, t, t_len);
        br_hmac_update(&c, info, info_len);
        br_hmac_update(&c, &counter, 1);
        br_hmac_out(&c, t);
        wipe(&c, sizeof c);
        t_len = 32;
        size_t k = out_len < 32 ? out_len : 32;
        memcpy(out, t, k);
        out += k;
        out_len -= k;
    }
    wipe(t, sizeof t);
    wipe(&kc, sizeof kc);
}

}  // namespace crypto
