#include "net/tls_keys.h"

#include <cstring>

#include "crypto/hmac.h"
#include "crypto/wipe.h"

namespace net {

void hkdf_expand_label(const uint8_t secret[32], std::string_view label, const uint8_t* context,
                       size_t context_len, uint8_t* out, size_t out_len) {
    uint8_t info[2 + 1 + 6 + 255 + 1 + 255];
    size_t n = 0;
    info[n++] = uint8_t(out_len >> 8);
    info[n++] = uint8_t(out_len);
    info[n++] = uint8_t(6 + label.size());
    memcpy(info + n, "tls13 ", 6);
    n += 6;
    memcpy(info + n, label.data(), label.size());
    n += label.size();
    info[n++] = uint8_t(context_len);
    if (context_len) memcpy(info + n, context, context_len);
    n += context_len;
    crypto::hkdf_expand(secret, info, n, out, out_len);
}

void tls_derive_secret(const uint8_t secret[32], std::string_view label, const uint8_t hash[32],
                       uint8_t out[32]) {
    hkdf_expand_label(secret, label, hash, 32, out, 32);
}

TlsTrafficKeys tls_traffic_keys(const uint8_t secret[32]) {
    TlsTrafficKeys k;
    hkdf_expand_label(secret, "key", nullptr, 0, k.key, 32);
    hkdf_expand_label(secret, "iv", nullptr, 0, k.iv, 12);
    k.seq = 0;
    return k;
}

void tls_finished_key(const uint8_t secret[32], uint8_t out[32]) {
    hkdf_expand_label(secret, "finished", nullptr, 0, out, 32);
}

void tls_next_secret(uint8_t secret[32]) {
    uint8_t next[32];
    hkdf_expand_label(secret, "traffic upd", nullptr, 0, next, 32);
    memcpy(secret, next, 32);
    crypto::wipe(next, sizeof next);
}

}  // namespace net
