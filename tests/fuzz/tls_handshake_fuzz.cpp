// The walk over the encrypted handshake messages: a valid ServerHello, then arbitrary
// bytes as the decrypted message stream (EncryptedExtensions, Certificate, ...).
#include "tests/fuzz/tls_fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::TlsHandshakeResult r = tlsfuzz::run(tlsfuzz::server_hello_record(), std::vector<uint8_t>(data, data + size));
    // No certificate from the fuzzer chains to a real anchor.
    if (r.error.empty()) __builtin_trap();
    return 0;
}
