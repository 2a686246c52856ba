#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "crypto/der.h"

namespace crypto {

// The fields of one X.509 certificate that the checks around the chain engine read.
struct CertFields {
    Der tbs;            // the signed part, whole
    Der sig_alg;        // the outer signature algorithm's OID
    Der signature;      // the signature bits (without the unused-bits byte)
    Der issuer, subject;  // whole names
    int64_t not_before = 0, not_after = 0;  // Unix seconds
    Der key_alg;        // the subject key's algorithm OID
    Der key;            // the subject key bits
    std::vector<std::string_view> dns_names;  // subjectAltName dNSName entries
    bool has_key_usage = false;
    bool digital_signature = false;
    bool key_cert_sign = false;
    bool is_ca = false;
    bool unknown_critical = false;  // a critical extension other than those read here or extKeyUsage
};

bool cert_parse(const uint8_t* der, size_t len, CertFields& out);

// Object identifiers, as their encoded bytes.
namespace oid {
constexpr std::string_view ed25519{"\x2b\x65\x70", 3};
constexpr std::string_view rsa{"\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01", 9};
constexpr std::string_view ec_public_key{"\x2a\x86\x48\xce\x3d\x02\x01", 7};
constexpr std::string_view sha256_rsa{"\x2a\x86\x48\x86\xf7\x0d\x01\x01\x0b", 9};
constexpr std::string_view sha384_rsa{"\x2a\x86\x48\x86\xf7\x0d\x01\x01\x0c", 9};
constexpr std::string_view ecdsa_sha256{"\x2a\x86\x48\xce\x3d\x04\x03\x02", 8};
constexpr std::string_view ecdsa_sha384{"\x2a\x86\x48\xce\x3d\x04\x03\x03", 8};
}  // namespace oid

}  // namespace crypto
