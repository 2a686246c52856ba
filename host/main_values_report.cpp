// Prints the value-case report that the image prints for `selftest values`.
#include <cstdio>

#include "runtime/values_report.h"

using namespace runtime;

int main() {
    std::string r = values_report();
    fwrite(r.data(), 1, r.size(), stdout);
    return 0;
}
