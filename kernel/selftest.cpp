#include "kernel/selftest.h"

#include <cstring>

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
