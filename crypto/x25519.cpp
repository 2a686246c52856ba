#include "crypto/x25519.h"

#include <bearssl.h>

#include <cstring>

#include "crypto/wipe.h"

namespace crypto {

namespace {
const uint8_t kBasePoint[32] = {9};

void clamp(const uint8_t in[32], uint8_t out[32]) {
    memcpy(out, in, 32);
    out[0] &= 248;
    out[31] &= 127;
    out[31] |= 64;
}
}  // namespace

bool x25519(const uint8_t scalar[32], const uint8_t point[32], uint8_t out[32]) {
    uint8_t k[32];
    clamp(scalar, k);
    memcpy(out, point, 32);
    uint32_t ok = br_ec_c25519_m31.mul(out, 32, k, 32, BR_EC_curve25519);
    wipe(k, sizeof k);
    uint8_t any = 0;
    for (int i = 0; i < 32; i++) any |= out[i];
    return ok == 1 && any != 0;
}

void x25519_public(const uint8_t scalar[32], uint8_t out[32]) { x25519(scalar, kBasePoint, out); }

}  // namespace crypto
