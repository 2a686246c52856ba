#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace net {

// veskfu, the package manager: fetches the catalog of the local repository named in
// "repo" or of the public registry, lists and searches it, and installs packages onto
// veskfs. Every outcome is a console line beginning "veskfu: ". Not re-entrant: the
// catalog and the answer buffers exist once.

// The catalog lines now held; 0 after a failure or when nothing was recognised.
size_t pkg_sync();
// Prints the catalog lines that hold the query (all of them for an empty query).
void pkg_list(std::string_view query);
// True when the package was installed; a package is written whole or not at all.
bool pkg_install(std::string_view name);
// What the last successful install could be run by, best first: its folder ("pkg-NAME")
// when files went there, then its files in "bin" (the one named after the package
// first). Whether a path holds a program is the runner's question.
std::span<const std::string> pkg_installed_paths();

// Forgets the catalog (tests, as at start).
void pkg_forget_catalog();

}  // namespace net
