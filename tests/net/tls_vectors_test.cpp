// The published vectors of the TLS client pass on the host (the image runs the same
// report in tests/qemu/tls_vectors_test.py).
#include <gtest/gtest.h>

#include "net/tls_vectors_report.h"

TEST(TlsVectors, EveryPublishedVectorPasses) {
    std::string report = net::tls_vectors_report();
    EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
    size_t lines = 0;
    for (char c : report) lines += c == '\n';
    EXPECT_EQ(lines, 22u) << report;
}
