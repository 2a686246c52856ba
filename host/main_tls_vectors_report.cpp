// Prints the TLS vector report that the image prints for `selftest tls-vectors`.
#include <cstdio>

#include "desktop/system_register.h"
#include "net/tls_vectors_report.h"

int main() {
    desktop::system_register();
    std::string r = net::tls_vectors_report();
    fwrite(r.data(), 1, r.size(), stdout);
    return 0;
}
