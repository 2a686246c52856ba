#pragma once
// A fixed table of display-text, coercion and arithmetic cases, and a few thousand
// pseudo-random doubles and number texts, written out one result per line. The image
// prints it as `selftest values` and the host as `values_report`: the two outputs must
// be byte-identical.
#include <string>

namespace runtime {

std::string values_report();
// Adds "values", which prints the report, to the self-tests.
void register_values_selftests();

}  // namespace runtime
