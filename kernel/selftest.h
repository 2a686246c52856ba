#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace kernel {

// Named self-tests for the end-to-end tests, so that they can compare the image's
// results with the host's. The file that owns one has a register_*_selftests()
// function that adds it here, and the start-up list (desktop/system_register.h) calls
// those in a fixed order:
//   selftest_register("values", print_values_report);
// They are not a command of the user's shell: the console runs "selftest NAME" lines
// only when the system was booted with the word "vesk.selftests" on its command line
// (the QEMU tests pass it in the device tree's bootargs).
void selftest_register(const char* name, void (*run)());
// More than the table holds are left out (and their "selftest" lines say so).
constexpr size_t kMaxSelfTests = 64;

// The boot word that turns the self-tests on.
inline constexpr std::string_view kSelfTestBootWord = "vesk.selftests";

// The registered names, in the order registered.
std::vector<std::string_view> selftest_names();

// Runs the self-test of that name; false when there is none.
bool selftest_run(const char* name);

// A console line "selftest NAME [ARGUMENTS]" while self-tests are on: runs it (the
// text after the name is selftest_arg() meanwhile), prints "selftest: no such test"
// for an unknown name, then "selftest NAME done"; true when the line was taken.
bool selftest_line(std::string_view line);
// The running self-test's arguments as one text ("" when the line had none).
std::string_view selftest_arg();

}  // namespace kernel
