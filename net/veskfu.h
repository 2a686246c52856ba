#pragma once
#include <string_view>

namespace net {

// The package manager's commands. Not in the tree yet: each says so on the console
// and answers with its failure result.
void pkg_sync();
void pkg_list(std::string_view query);
bool pkg_install(std::string_view name);

}  // namespace net
