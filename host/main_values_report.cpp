// Prints the value-case report that the image prints for `selftest values`.
#include <cstdio>

#include "desktop/system_register.h"
#include "runtime/values_report.h"

using namespace runtime;

int main() {
    desktop::system_register();
    std::string r = values_report();
    fwrite(r.data(), 1, r.size(), stdout);
    return 0;
}
