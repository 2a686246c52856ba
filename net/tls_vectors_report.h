#pragma once
// Published vectors for the TLS client's arithmetic, one line each ("tls-vector NAME ok",
// or "FAIL" with what came out): the key schedule, Finished and signature of the TLS 1.3
// trace of RFC 8448, the AEAD of RFC 8439, Ed25519 of RFC 8032 and the record cases. The
// image prints it as `selftest tls-vectors`, the host as `tls_vectors_report`, so the
// image's BearSSL build is checked too.
#include <string>

namespace net {

std::string tls_vectors_report();
// Adds "tls-vectors", which prints the report, to the self-tests.
void register_tls_vectors_selftests();

}  // namespace net
