#pragma once

namespace host {

// Host network tests run their own certificate authority: when VESK_TLS_CA names a CA
// certificate (PEM or DER), the TLS client trusts it in place of the built-in set.
void host_tls_test_ca();

}  // namespace host
