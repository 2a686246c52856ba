#include "crypto/sha2.h"

namespace crypto {

void sha256_init(Sha256& h) { br_sha256_init(&h.ctx); }
void sha256_update(Sha256& h, const void* data, size_t len) { br_sha256_update(&h.ctx, data, len); }
void sha256_peek(const Sha256& h, uint8_t out[32]) { br_sha256_out(&h.ctx, out); }

void sha512_init(Sha512Stream& h) { br_sha512_init(&h.ctx); }
void sha512_update(Sha512Stream& h, const void* data, size_t len) { br_sha512_update(&h.ctx, data, len); }
void sha512_final(Sha512Stream& h, uint8_t out[64]) { br_sha512_out(&h.ctx, out); }

void sha256(const void* data, size_t len, uint8_t out[32]) {
    br_sha256_context c;
    br_sha256_init(&c);
    br_sha256_update(&c, data, len);
    br_sha256_out(&c, out);
}

void sha384(const void* data, size_t len, uint8_t out[48]) {
    br_sha384_context c;
    br_sha384_init(&c);
    br_sha384_update(&c, data, len);
    br_sha384_out(&c, out);
}

void sha512(const void* data, size_t len, uint8_t out[64]) {
    br_sha512_context c;
    br_sha512_init(&c);
    br_sha512_update(&c, data, len);
    br_sha512_out(&c, out);
}

size_t hash_len(Hash h) { return h == Hash::sha256 ? 32 : 48; }

void hash(Hash h, const void* data, size_t len, uint8_t* out) {
    if (h == Hash::sha256) sha256(data, len, out);
    else sha384(data, len, out);
}

}  // namespace crypto
