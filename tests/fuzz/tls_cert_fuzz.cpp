// Certificate chains of arbitrary bytes (each certificate behind a 2-byte length) through
// the parser and the chain check: a verdict, never a read out of bounds.
#include <algorithm>
#include <vector>

#include "crypto/cert_check.h"
#include "crypto/cert_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<crypto::Der> chain;
    for (size_t i = 0; i + 2 <= size;) {
        size_t n = std::min<size_t>(size_t(data[i]) << 8 | data[i + 1], size - i - 2);
        chain.push_back(crypto::Der{data + i + 2, n});
        crypto::CertFields f;
        crypto::cert_parse(data + i + 2, n, f);
        i += 2 + n;
    }
    crypto::CertKey key;
    if (crypto::cert_chain_check(chain, "tls.test", key) == crypto::CertVerdict::ok) __builtin_trap();
    return 0;
}
