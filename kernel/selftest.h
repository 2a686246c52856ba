#pragma once

// Named self-tests that the image runs when asked over the serial port
// ("selftest NAME"), so that end-to-end tests can compare the image's results
// with the host's. Register one with a static object in the file that owns it:
//   static SelfTest values_test("values", run_values_selftest);
struct SelfTest {
    const char* name;
    void (*run)();
    SelfTest* next;
    SelfTest(const char* name, void (*run)());
};

// Runs the self-test of that name; false when there is none.
bool selftest_run(const char* name);
