#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/tls_record.h"

namespace net {

// HKDF-Expand-Label of TLS 1.3 over SHA-256 (the "tls13 " prefix is added here).
void hkdf_expand_label(const uint8_t secret[32], std::string_view label, const uint8_t* context,
                       size_t context_len, uint8_t* out, size_t out_len);
// Derive-Secret with the transcript hash already taken: 32 bytes.
void tls_derive_secret(const uint8_t secret[32], std::string_view label, const uint8_t hash[32],
                       uint8_t out[32]);
TlsTrafficKeys tls_traffic_keys(const uint8_t secret[32]);
void tls_finished_key(const uint8_t secret[32], uint8_t out[32]);
// The next application traffic secret after a KeyUpdate.
void tls_next_secret(uint8_t secret[32]);

}  // namespace net
