#pragma once
#include <cstddef>
#include <string_view>

namespace kernel {

// Named self-tests for the end-to-end tests, so that they can compare the image's
// results with the host's. Any layer registers one with a static object in the file
// that owns it:
//   static SelfTest values_test("values", run_values_selftest);
// They are not a command of the user's shell: the console runs "selftest NAME" lines
// only when the system was booted with the word "vesk.selftests" on its command line
// (the QEMU tests pass it in the device tree's bootargs).
// The object holds nothing: its constructor adds a row to one table here, so start-up
// writes to that table alone rather than to a page of every file's data.
struct SelfTest {
    SelfTest(const char* name, void (*run)());
};
// More than the table holds are left out (and their "selftest" lines say so).
constexpr size_t kMaxSelfTests = 64;

// The boot word that turns the self-tests on.
inline constexpr std::string_view kSelfTestBootWord = "vesk.selftests";

// Runs the self-test of that name; false when there is none.
bool selftest_run(const char* name);

// A console line "selftest NAME [ARGUMENTS]" while self-tests are on: runs it (the
// text after the name is selftest_arg() meanwhile), prints "selftest: no such test"
// for an unknown name, then "selftest NAME done"; true when the line was taken.
bool selftest_line(std::string_view line);
// The running self-test's arguments as one text ("" when the line had none).
std::string_view selftest_arg();

}  // namespace kernel
