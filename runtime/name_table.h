#pragma once
// Exact name lookup for builtin dispatch: names are ordered by length, then bytes, so a
// lookup compares lengths first and touches the bytes of only a few candidates. Allocates
// nothing; the table is sorted at compile time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace runtime {

template <class Id>
struct NameEntry {
    std::string_view name;
    Id id;
};

constexpr bool name_less(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

template <class Id, size_t N>
constexpr std::array<NameEntry<Id>, N> sorted_names(std::array<NameEntry<Id>, N> entries) {
    std::sort(entries.begin(), entries.end(), [](const NameEntry<Id>& a, const NameEntry<Id>& b) {
        return name_less(a.name, b.name);
    });
    return entries;
}

// The entry of a sorted table whose name equals the key exactly, or nullptr.
template <class Id>
const NameEntry<Id>* find_name(std::span<const NameEntry<Id>> table, std::string_view key) {
    auto it = std::partition_point(table.begin(), table.end(),
                                   [&](const NameEntry<Id>& e) { return name_less(e.name, key); });
    return it != table.end() && it->name == key ? &*it : nullptr;
}

template <class Id, size_t N>
const NameEntry<Id>* find_name(const std::array<NameEntry<Id>, N>& table, const char* bytes,
                               uint64_t len) {
    return find_name(std::span<const NameEntry<Id>>(table), std::string_view(bytes, len));
}

}  // namespace runtime
