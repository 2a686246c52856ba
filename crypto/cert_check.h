#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "crypto/der.h"
#include "crypto/signature.h"

namespace crypto {

enum class CertVerdict : uint8_t {
    ok,
    no_certificate,
    malformed,
    expired,
    wrong_host,
    unknown_issuer,
    bad_signature,
    not_for_signing,
    issuer_not_ca,
    weak_key,
    critical_extension,
    unsupported,
};

// The short reason named in the rejection text.
std::string_view cert_verdict_text(CertVerdict v);

// The end-entity key of a chain that passed, owning its bytes.
struct CertKey {
    PublicKey key;
    std::vector<uint8_t> n, e;
};

// Checks a server chain (end-entity first): it leads to a trust anchor, nothing in it
// ended before the certificate clock (a start after it is not held against it), the host
// matches a subjectAltName dNSName, and the end-entity key may sign.
CertVerdict cert_chain_check(const std::vector<Der>& chain, std::string_view host, CertKey& key_out);

// Host name rule: case-insensitive, a "*" only as the whole leftmost label.
bool cert_host_matches(std::string_view pattern, std::string_view host);

}  // namespace crypto
