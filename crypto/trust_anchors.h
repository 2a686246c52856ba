#pragma once
#include <bearssl.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace crypto {

// An authority whose key is Ed25519, which BearSSL's anchor form cannot hold.
struct Ed25519Anchor {
    const uint8_t* dn;
    size_t dn_len;
    uint8_t key[32];
};

// The certificate authorities the TLS client trusts: the table made at build time from
// the system's CA set, unless a test put its own in.
struct TrustAnchors {
    const br_x509_trust_anchor* list;
    size_t count;
    const Ed25519Anchor* ed25519;
    size_t ed25519_count;
};

TrustAnchors trust_anchors();

// The built-in tables (generated).
extern const br_x509_trust_anchor kTrustAnchorTable[];
extern const size_t kTrustAnchorCount;
extern const Ed25519Anchor kEd25519AnchorTable[];
extern const size_t kEd25519AnchorCount;

// An anchor made from a CA certificate, owning its bytes: a BearSSL anchor, or an
// Ed25519 one when `is_ed25519`.
struct OwnedAnchor {
    std::vector<uint8_t> dn, n, e;
    br_x509_trust_anchor anchor{};
    bool is_ed25519 = false;
    Ed25519Anchor ed25519{};
};
bool trust_anchor_from_cert(const uint8_t* der, size_t len, OwnedAnchor& out);

// Trusts exactly these anchors (the caller keeps them alive); none goes back to the
// built-in table.
void trust_anchors_set(std::span<const OwnedAnchor> anchors);

// The clock that certificate validity is read against, in Unix seconds. The board has no
// clock of its own: by default it is the day the image was built.
int64_t cert_clock();
void cert_clock_set(int64_t unix_seconds);
extern const int64_t kBuildTime;  // generated

}  // namespace crypto
