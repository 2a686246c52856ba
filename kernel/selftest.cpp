#include "kernel/selftest.h"

#include <cstring>
#include <string>

#include "kernel/boot_args.h"
#include "kernel/console.h"

namespace kernel {

namespace {
SelfTest* selftests = nullptr;
}

SelfTest::SelfTest(const char* n, void (*r)()) : name(n), run(r), next(selftests) { selftests = this; }

bool selftest_run(const char* name) {
    for (SelfTest* t = selftests; t; t = t->next) {
        if (strcmp(t->name, name) == 0) {
            t->run();
            return true;
        }
    }
    return false;
}

bool selftest_line(std::string_view line) {
    constexpr std::string_view kPrefix = "selftest ";
    if (line.substr(0, kPrefix.size()) != kPrefix || !boot_arg(kSelfTestBootWord)) return false;
    std::string name(line.substr(kPrefix.size()));
    if (!selftest_run(name.c_str())) console_write("selftest: no such test\n");
    console_write("selftest ");
    console_write(name.c_str());
    console_write(" done\n");
    return true;
}

}  // namespace kernel
