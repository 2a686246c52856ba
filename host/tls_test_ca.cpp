/*
 * Replaces the TLS trust anchors with a single one built from the certificate file that
 * VESK_TLS_CA names. The file is read whole and, if it holds a PEM block, decoded to DER before
 * the anchor is made. An unset or empty variable, or a certificate that gives no anchor, leaves
 * the current set as it was.
 */
#include "host/tls_test_ca.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crypto/trust_anchors.h"

namespace host {

namespace {

std::vector<uint8_t> read_der(const char* path) {
    std::vector<uint8_t> data;
    if (FILE* f = fopen(path, "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
        fclose(f);
    }
    std::string text(data.begin(), data.end());
    size_t begin = text.find("-----BEGIN CERTIFICATE-----");
    if (begin == std::string::npos) return data;
    // 27 is the length of the BEGIN marker, so the text between the two markers is what gets
    // decoded.
    size_t end = text.find("-----END", begin + 27);
    std::string b64;
    for (char c : text.substr(begin + 27, end - begin - 27))
        if (c != '\n' && c != '\r') b64 += c;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::vector<uint8_t> der;
    uint32_t acc = 0;
    int bits = 0;
    // Each character adds 6 bits, and a byte leaves once 8 are waiting: "MI" is 12 and 8, so 12
    // bits hold 0x308 and 0x30 comes out with 4 left. The "=" padding has no value and ends the
    // loop.
    for (char c : b64) {
        int v = value(c);
        if (v < 0) break;
        acc = acc << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            der.push_back(uint8_t(acc >> bits));
        }
    }
    return der;
}

}  // namespace

void host_tls_test_ca() {
    // Static because the set is given a pointer to it, which must stay valid after this returns.
    static crypto::OwnedAnchor anchor;
    const char* path = getenv("VESK_TLS_CA");
    if (!path || !*path) return;
    std::vector<uint8_t> der = read_der(path);
    if (crypto::trust_anchor_from_cert(der.data(), der.size(), anchor)) crypto::trust_anchors_set({&anchor, 1});
}

}  // namespace host
