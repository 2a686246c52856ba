#pragma once
#include <bearssl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crypto {

// The certificate authorities the TLS client trusts: the table made at build time from
// the system's CA set, unless a test put its own in.
struct TrustAnchors {
    const br_x509_trust_anchor* list;
    size_t count;
};

TrustAnchors trust_anchors();
// nullptr goes back to the built-in table.
void trust_anchors_set(const br_x509_trust_anchor* list, size_t count);

// The built-in table (generated).
extern const br_x509_trust_anchor kTrustAnchorTable[];
extern const size_t kTrustAnchorCount;

// An anchor made from a CA certificate, owning its bytes.
struct OwnedAnchor {
    std::vector<uint8_t> dn, n, e;
    br_x509_trust_anchor anchor{};
};
bool trust_anchor_from_cert(const uint8_t* der, size_t len, OwnedAnchor& out);

// The clock that certificate validity is read against, in Unix seconds. The board has no
// clock of its own: by default it is the day the image was built.
int64_t cert_clock();
void cert_clock_set(int64_t unix_seconds);
extern const int64_t kBuildTime;  // generated

}  // namespace crypto
