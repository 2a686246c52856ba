#include "kernel/selftest.h"

#include <cstring>
#include <string>

#include "kernel/boot_args.h"
#include "kernel/console.h"

namespace kernel {

namespace {
struct SelfTestRow {
    const char* name;
    void (*run)();
};
SelfTestRow selftests[kMaxSelfTests];
size_t selftest_count = 0;

std::string& arg_text() {
    static std::string text;
    return text;
}
}  // namespace

std::string_view selftest_arg() { return arg_text(); }

void selftest_register(const char* name, void (*run)()) {
    if (selftest_count < kMaxSelfTests) selftests[selftest_count++] = {name, run};
}

std::vector<std::string_view> selftest_names() {
    std::vector<std::string_view> names;
    for (size_t i = 0; i < selftest_count; i++) names.push_back(selftests[i].name);
    return names;
}

// The latest registered of a name wins.
bool selftest_run(const char* name) {
    for (size_t i = selftest_count; i-- > 0;) {
        if (strcmp(selftests[i].name, name) == 0) {
            selftests[i].run();
            return true;
        }
    }
    return false;
}

bool selftest_line(std::string_view line) {
    constexpr std::string_view kPrefix = "selftest ";
    if (line.substr(0, kPrefix.size()) != kPrefix || !boot_arg(kSelfTestBootWord)) return false;
    std::string_view rest = line.substr(kPrefix.size());
    size_t space = rest.find(' ');
    std::string name(rest.substr(0, space));
    arg_text() = space == std::string_view::npos ? std::string() : std::string(rest.substr(space + 1));
    if (!selftest_run(name.c_str())) console_write("selftest: no such test\n");
    arg_text().clear();
    console_write("selftest ");
    console_write(name.c_str());
    console_write(" done\n");
    return true;
}

}  // namespace kernel
