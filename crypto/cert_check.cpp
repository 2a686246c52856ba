#include "crypto/cert_check.h"

#include <bearssl.h>

#include <cstdint>
#include <cstring>

#include "crypto/cert_fields.h"
#include "crypto/sha2.h"
#include "crypto/trust_anchors.h"

namespace crypto {

namespace {

// BearSSL counts days from 1 January of the year 0.
constexpr int64_t kUnixEpochDay = 719528;

CertVerdict from_bearssl(unsigned err) {
    switch (err) {
        case 0: return CertVerdict::ok;
        case BR_ERR_X509_EMPTY_CHAIN: return CertVerdict::no_certificate;
        case BR_ERR_X509_EXPIRED: return CertVerdict::expired;
        case BR_ERR_X509_NOT_TRUSTED: return CertVerdict::unknown_issuer;
        case BR_ERR_X509_DN_MISMATCH: return CertVerdict::unknown_issuer;
        case BR_ERR_X509_BAD_SIGNATURE: return CertVerdict::bad_signature;
        case BR_ERR_X509_NOT_CA: return CertVerdict::issuer_not_ca;
        case BR_ERR_X509_FORBIDDEN_KEY_USAGE: return CertVerdict::not_for_signing;
        case BR_ERR_X509_WEAK_PUBLIC_KEY: return CertVerdict::weak_key;
        case BR_ERR_X509_CRITICAL_EXTENSION: return CertVerdict::critical_extension;
        case BR_ERR_X509_UNSUPPORTED:
        case BR_ERR_X509_WRONG_KEY_TYPE: return CertVerdict::unsupported;
        default: return CertVerdict::malformed;
    }
}

void own_key(const br_x509_pkey& pk, CertKey& out) {
    out = CertKey{};
    if (pk.key_type == BR_KEYTYPE_RSA) {
        out.n.assign(pk.key.rsa.n, pk.key.rsa.n + pk.key.rsa.nlen);
        out.e.assign(pk.key.rsa.e, pk.key.rsa.e + pk.key.rsa.elen);
        out.key = PublicKey{KeyType::rsa, out.n.data(), out.n.size(), out.e.data(), out.e.size()};
    } else if (pk.key_type == BR_KEYTYPE_EC && pk.key.ec.curve == BR_EC_secp256r1) {
        out.n.assign(pk.key.ec.q, pk.key.ec.q + pk.key.ec.qlen);
        out.key = PublicKey{KeyType::p256, out.n.data(), out.n.size(), nullptr, 0};
    }
}

// Runs the chain engine over `chain` from `first` on, the clock moved forward to any start
// date that lies ahead of it (a certificate issued after the image was built is fine).
CertVerdict run_engine(const std::vector<Der>& chain, size_t first, const std::vector<CertFields>& fields,
                       int64_t now, CertKey& key, unsigned& usages) {
    TrustAnchors anchors = trust_anchors();
    int64_t t = now;
    for (size_t round = 0; round <= chain.size() + 1; round++) {
        br_x509_minimal_context ctx;
        br_x509_minimal_init_full(&ctx, anchors.list, anchors.count);
        br_x509_minimal_set_time(&ctx, uint32_t(t / 86400 + kUnixEpochDay), uint32_t(t % 86400));
        const br_x509_class** vt = &ctx.vtable;
        (*vt)->start_chain(vt, nullptr);
        for (size_t i = first; i < chain.size(); i++) {
            (*vt)->start_cert(vt, uint32_t(chain[i].n));
            (*vt)->append(vt, chain[i].p, chain[i].n);
            (*vt)->end_cert(vt);
        }
        unsigned err = (*vt)->end_chain(vt);
        if (err == 0) {
            own_key(*(*vt)->get_pkey(vt, &usages), key);
            return CertVerdict::ok;
        }
        if (err != BR_ERR_X509_EXPIRED) return from_bearssl(err);
        // The engine does not say which date failed: try the next start date ahead.
        int64_t next = INT64_MAX;
        for (size_t i = first; i < fields.size(); i++)
            if (fields[i].not_before > t && fields[i].not_before < next) next = fields[i].not_before;
        if (next == INT64_MAX) return CertVerdict::expired;
        t = next;
    }
    return CertVerdict::expired;
}

bool verify_cert_signature(const CertFields& c, const br_x509_pkey& pk) {
    Hash h;
    bool rsa;
    if (der_is_oid(c.sig_alg, oid::sha256_rsa)) h = Hash::sha256, rsa = true;
    else if (der_is_oid(c.sig_alg, oid::sha384_rsa)) h = Hash::sha384, rsa = true;
    else if (der_is_oid(c.sig_alg, oid::ecdsa_sha256)) h = Hash::sha256, rsa = false;
    else if (der_is_oid(c.sig_alg, oid::ecdsa_sha384)) h = Hash::sha384, rsa = false;
    else return false;
    uint8_t digest[48];
    hash(h, c.tbs.p, c.tbs.n, digest);
    size_t hl = hash_len(h);
    if (rsa) {
        if (pk.key_type != BR_KEYTYPE_RSA) return false;
        uint8_t out[64];
        const unsigned char* hash_oid = h == Hash::sha256 ? BR_HASH_OID_SHA256 : BR_HASH_OID_SHA384;
        return br_rsa_pkcs1_vrfy_get_default()(c.signature.p, c.signature.n, hash_oid, hl, &pk.key.rsa, out) &&
               memcmp(out, digest, hl) == 0;
    }
    if (pk.key_type != BR_KEYTYPE_EC) return false;
    return br_ecdsa_vrfy_asn1_get_default()(br_ec_get_default(), digest, hl, &pk.key.ec, c.signature.p,
                                            c.signature.n) == 1;
}

// An Ed25519 end-entity key is beyond the chain engine: it checks the chain from the
// issuer up, and the end-entity's own signature, dates and issuer are checked here.
CertVerdict check_ed25519_leaf(const std::vector<Der>& chain, const std::vector<CertFields>& fields,
                               int64_t now) {
    const CertFields& leaf = fields[0];
    if (leaf.key.n != 32) return CertVerdict::malformed;
    if (now > leaf.not_after) return CertVerdict::expired;
    if (chain.size() == 1) {
        TrustAnchors anchors = trust_anchors();
        for (size_t i = 0; i < anchors.count; i++) {
            const br_x509_trust_anchor& ta = anchors.list[i];
            if (ta.dn.len == leaf.issuer.n && memcmp(ta.dn.data, leaf.issuer.p, ta.dn.len) == 0 &&
                (ta.flags & BR_X509_TA_CA) && verify_cert_signature(leaf, ta.pkey))
                return CertVerdict::ok;
        }
        return CertVerdict::unknown_issuer;
    }
    const CertFields& issuer = fields[1];
    if (!der_equal(leaf.issuer, issuer.subject)) return CertVerdict::unknown_issuer;
    if (!issuer.is_ca || (issuer.has_key_usage && !issuer.key_cert_sign)) return CertVerdict::issuer_not_ca;
    CertKey issuer_key;
    unsigned usages = 0;
    CertVerdict v = run_engine(chain, 1, fields, now, issuer_key, usages);
    if (v != CertVerdict::ok) return v;
    br_x509_pkey pk{};
    if (issuer_key.key.type == KeyType::rsa) {
        pk.key_type = BR_KEYTYPE_RSA;
        pk.key.rsa = {issuer_key.n.data(), issuer_key.n.size(), issuer_key.e.data(), issuer_key.e.size()};
    } else if (issuer_key.key.type == KeyType::p256) {
        pk.key_type = BR_KEYTYPE_EC;
        pk.key.ec = {BR_EC_secp256r1, issuer_key.n.data(), issuer_key.n.size()};
    } else {
        return CertVerdict::unsupported;
    }
    return verify_cert_signature(leaf, pk) ? CertVerdict::ok : CertVerdict::bad_signature;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view cert_verdict_text(CertVerdict v) {
    switch (v) {
        case CertVerdict::ok: return "ok";
        case CertVerdict::no_certificate: return "no certificate";
        case CertVerdict::malformed: return "malformed";
        case CertVerdict::expired: return "expired";
        case CertVerdict::wrong_host: return "wrong host";
        case CertVerdict::unknown_issuer: return "unknown issuer";
        case CertVerdict::bad_signature: return "bad signature";
        case CertVerdict::not_for_signing: return "key not for signing";
        case CertVerdict::issuer_not_ca: return "issuer not a CA";
        case CertVerdict::weak_key: return "weak key";
        case CertVerdict::critical_extension: return "unknown critical extension";
        case CertVerdict::unsupported: return "unsupported algorithm";
    }
    return "malformed";
}

bool cert_host_matches(std::string_view pattern, std::string_view host) {
    if (pattern.empty() || host.empty()) return false;
    if (pattern.size() > 2 && pattern[0] == '*' && pattern[1] == '.') {
        std::string_view rest = pattern.substr(1);  // ".example.com"
        if (rest.find('.', 1) == std::string_view::npos) return false;  // "*.com"
        size_t dot = host.find('.');
        if (dot == 0 || dot == std::string_view::npos) return false;
        return equal_nocase(rest, host.substr(dot));
    }
    return equal_nocase(pattern, host);
}

CertVerdict cert_chain_check(const std::vector<Der>& chain, std::string_view host, CertKey& key_out) {
    key_out = CertKey{};
    if (chain.empty()) return CertVerdict::no_certificate;
    std::vector<CertFields> fields(chain.size());
    for (size_t i = 0; i < chain.size(); i++) {
        if (!cert_parse(chain[i].p, chain[i].n, fields[i])) {
            if (i == 0) return CertVerdict::malformed;
            fields.resize(i);  // what follows is the engine's to judge or ignore
            break;
        }
    }
    int64_t now = cert_clock();
    const CertFields& leaf = fields[0];
    CertVerdict v;
    unsigned usages = BR_KEYTYPE_SIGN;
    if (der_is_oid(leaf.key_alg, oid::ed25519)) {
        v = fields.size() < chain.size() && fields.size() < 2 ? CertVerdict::malformed
                                                              : check_ed25519_leaf(chain, fields, now);
        if (v == CertVerdict::ok) {
            key_out.n.assign(leaf.key.p, leaf.key.p + 32);
            key_out.key = PublicKey{KeyType::ed25519, key_out.n.data(), 32, nullptr, 0};
        }
    } else {
        v = run_engine(chain, 0, fields, now, key_out, usages);
        if (v == CertVerdict::ok && key_out.key.type == KeyType::none) v = CertVerdict::unsupported;
    }
    if (v != CertVerdict::ok) return v;
    bool named = false;
    for (std::string_view name : leaf.dns_names) named = named || cert_host_matches(name, host);
    if (!named) return CertVerdict::wrong_host;
    if (!(usages & BR_KEYTYPE_SIGN) || (leaf.has_key_usage && !leaf.digital_signature))
        return CertVerdict::not_for_signing;
    return CertVerdict::ok;
}

}  // namespace crypto
