#include "crypto/cert_check.h"

#include <bearssl.h>

#include <cstdint>
#include <cstring>

#include "crypto/cert_fields.h"
#include "crypto/ed25519.h"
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

// A key that signs certificates: BearSSL's form, or Ed25519, which BearSSL does not know.
struct SignerKey {
    bool ed25519 = false;
    uint8_t ed[32]{};
    br_x509_pkey br{};
    std::vector<uint8_t> a, b;  // the bytes behind `br`
};

bool involves_ed25519(const CertFields& c) {
    return der_is_oid(c.key_alg, oid::ed25519) || der_is_oid(c.sig_alg, oid::ed25519);
}

bool may_issue(const CertFields& c) { return c.is_ca && (!c.has_key_usage || c.key_cert_sign); }

// The engine's floor for RSA moduli, kept where this file checks keys itself.
bool weak_rsa(const br_rsa_public_key& k) {
    size_t n = k.nlen;
    const unsigned char* p = k.n;
    while (n > 0 && *p == 0) p++, n--;
    if (n == 0) return true;
    size_t bits = n * 8;
    for (unsigned char top = *p; !(top & 0x80); top = uint8_t(top << 1)) bits--;
    return bits < 1017;
}

CertVerdict subject_key(const Der& cert, const CertFields& f, SignerKey& out) {
    out = SignerKey{};
    if (der_is_oid(f.key_alg, oid::ed25519)) {
        if (f.key.n != 32) return CertVerdict::malformed;
        out.ed25519 = true;
        memcpy(out.ed, f.key.p, 32);
        return CertVerdict::ok;
    }
    br_x509_decoder_context dc;
    br_x509_decoder_init(&dc, [](void*, const void*, size_t) {}, nullptr);
    br_x509_decoder_push(&dc, cert.p, cert.n);
    const br_x509_pkey* pk = br_x509_decoder_get_pkey(&dc);
    if (pk == nullptr) return CertVerdict::unsupported;
    out.br.key_type = pk->key_type;
    if (pk->key_type == BR_KEYTYPE_RSA) {
        out.a.assign(pk->key.rsa.n, pk->key.rsa.n + pk->key.rsa.nlen);
        out.b.assign(pk->key.rsa.e, pk->key.rsa.e + pk->key.rsa.elen);
        out.br.key.rsa = {out.a.data(), out.a.size(), out.b.data(), out.b.size()};
        if (weak_rsa(out.br.key.rsa)) return CertVerdict::weak_key;
    } else {
        out.a.assign(pk->key.ec.q, pk->key.ec.q + pk->key.ec.qlen);
        out.br.key.ec = {pk->key.ec.curve, out.a.data(), out.a.size()};
    }
    return CertVerdict::ok;
}

bool signed_by(const CertFields& c, const SignerKey& k) {
    if (der_is_oid(c.sig_alg, oid::ed25519))
        return k.ed25519 && c.signature.n == 64 && ed25519_verify(k.ed, c.tbs.p, c.tbs.n, c.signature.p);
    return !k.ed25519 && k.br.key_type != 0 && verify_cert_signature(c, k.br);
}

// Issued and signed by a trust anchor.
bool anchored(const CertFields& c) {
    TrustAnchors anchors = trust_anchors();
    auto named = [&](const void* dn, size_t len) {
        return len == c.issuer.n && memcmp(dn, c.issuer.p, len) == 0;
    };
    for (size_t i = 0; i < anchors.count; i++) {
        const br_x509_trust_anchor& ta = anchors.list[i];
        if (named(ta.dn.data, ta.dn.len) && (ta.flags & BR_X509_TA_CA) && verify_cert_signature(c, ta.pkey))
            return true;
    }
    for (size_t i = 0; i < anchors.ed25519_count; i++) {
        const Ed25519Anchor& ta = anchors.ed25519[i];
        SignerKey k;
        k.ed25519 = true;
        memcpy(k.ed, ta.key, 32);
        if (named(ta.dn, ta.dn_len) && signed_by(c, k)) return true;
    }
    return false;
}

// The chain engine knows no Ed25519: certificates below `own_end` (the last one with an
// Ed25519 key or signature, and all under it) are checked here one by one, and whatever
// lies above them by the engine.
CertVerdict check_own_part(const std::vector<Der>& chain, const std::vector<CertFields>& fields, size_t own_end,
                           int64_t now) {
    for (size_t i = 0; i < own_end; i++) {
        const CertFields& c = fields[i];
        if (now > c.not_after) return CertVerdict::expired;
        if (c.unknown_critical) return CertVerdict::critical_extension;
        if (i + 1 == chain.size()) return anchored(c) ? CertVerdict::ok : CertVerdict::unknown_issuer;
        if (i + 1 >= fields.size()) return CertVerdict::malformed;
        const CertFields& up = fields[i + 1];
        if (!der_equal(c.issuer, up.subject)) return CertVerdict::unknown_issuer;
        if (!may_issue(up)) return CertVerdict::issuer_not_ca;
        if (i + 1 == own_end) {
            // The engine vouches for the issuer and what lies above it.
            CertKey unused;
            unsigned usages = 0;
            CertVerdict v = run_engine(chain, i + 1, fields, now, unused, usages);
            if (v != CertVerdict::ok) return v;
        }
        SignerKey key;
        CertVerdict v = subject_key(chain[i + 1], up, key);
        if (v != CertVerdict::ok) return v;
        if (!signed_by(c, key)) return CertVerdict::bad_signature;
    }
    return CertVerdict::ok;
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
    size_t own_end = 0;
    for (size_t i = 0; i < fields.size(); i++)
        if (involves_ed25519(fields[i])) own_end = i + 1;
    CertVerdict v;
    unsigned usages = BR_KEYTYPE_SIGN;
    if (own_end == 0) {
        v = run_engine(chain, 0, fields, now, key_out, usages);
        if (v == CertVerdict::ok && key_out.key.type == KeyType::none) v = CertVerdict::unsupported;
    } else {
        v = check_own_part(chain, fields, own_end, now);
        SignerKey leaf_key;
        if (v == CertVerdict::ok) v = subject_key(chain[0], leaf, leaf_key);
        if (v == CertVerdict::ok && leaf_key.ed25519) {
            key_out.n.assign(leaf_key.ed, leaf_key.ed + 32);
            key_out.key = PublicKey{KeyType::ed25519, key_out.n.data(), 32, nullptr, 0};
        } else if (v == CertVerdict::ok) {
            own_key(leaf_key.br, key_out);
            if (key_out.key.type == KeyType::none) v = CertVerdict::unsupported;
        }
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
