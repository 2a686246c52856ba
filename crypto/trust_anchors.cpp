#include "crypto/trust_anchors.h"

#include <cstring>

#include "crypto/cert_fields.h"

namespace crypto {

namespace {
bool g_custom = false;
std::vector<br_x509_trust_anchor> g_list;
std::vector<Ed25519Anchor> g_ed25519;
bool g_clock_set = false;
int64_t g_clock = 0;

void append_dn(void* ctx, const void* buf, size_t len) {
    auto* dn = static_cast<std::vector<uint8_t>*>(ctx);
    const uint8_t* b = static_cast<const uint8_t*>(buf);
    dn->insert(dn->end(), b, b + len);
}
}  // namespace

TrustAnchors trust_anchors() {
    if (g_custom) return {g_list.data(), g_list.size(), g_ed25519.data(), g_ed25519.size()};
    return {kTrustAnchorTable, kTrustAnchorCount, kEd25519AnchorTable, kEd25519AnchorCount};
}

void trust_anchors_set(std::span<const OwnedAnchor> anchors) {
    g_custom = !anchors.empty();
    g_list.clear();
    g_ed25519.clear();
    for (const OwnedAnchor& a : anchors) {
        if (a.is_ed25519) g_ed25519.push_back(a.ed25519);
        else g_list.push_back(a.anchor);
    }
}

bool trust_anchor_from_cert(const uint8_t* der, size_t len, OwnedAnchor& out) {
    out = OwnedAnchor{};
    CertFields f;
    if (cert_parse(der, len, f) && der_is_oid(f.key_alg, oid::ed25519)) {
        // BearSSL's decoder stops at a key type it does not know.
        if (f.key.n != 32) return false;
        out.dn.assign(f.subject.p, f.subject.p + f.subject.n);
        out.is_ed25519 = true;
        out.ed25519.dn = out.dn.data();
        out.ed25519.dn_len = out.dn.size();
        memcpy(out.ed25519.key, f.key.p, 32);
        return true;
    }
    br_x509_decoder_context dc;
    br_x509_decoder_init(&dc, append_dn, &out.dn);
    br_x509_decoder_push(&dc, der, len);
    const br_x509_pkey* pk = br_x509_decoder_get_pkey(&dc);
    if (pk == nullptr || br_x509_decoder_last_error(&dc) != 0) return false;
    br_x509_trust_anchor& ta = out.anchor;
    ta.flags = br_x509_decoder_isCA(&dc) ? BR_X509_TA_CA : 0;
    ta.pkey.key_type = pk->key_type;
    if (pk->key_type == BR_KEYTYPE_RSA) {
        out.n.assign(pk->key.rsa.n, pk->key.rsa.n + pk->key.rsa.nlen);
        out.e.assign(pk->key.rsa.e, pk->key.rsa.e + pk->key.rsa.elen);
        ta.pkey.key.rsa = {out.n.data(), out.n.size(), out.e.data(), out.e.size()};
    } else {
        out.n.assign(pk->key.ec.q, pk->key.ec.q + pk->key.ec.qlen);
        ta.pkey.key.ec = {pk->key.ec.curve, out.n.data(), out.n.size()};
    }
    ta.dn = {out.dn.data(), out.dn.size()};
    return true;
}

int64_t cert_clock() { return g_clock_set ? g_clock : kBuildTime; }

void cert_clock_set(int64_t unix_seconds) {
    g_clock = unix_seconds;
    g_clock_set = true;
}

}  // namespace crypto
