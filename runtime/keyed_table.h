#pragma once
// An ordered table keyed by owned texts with a hash index beside it: a lookup by key
// text is one hash probe and allocates nothing. Entries are never removed one by one,
// so the index points into the ordered map's nodes, which stay put when the table moves.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

template <class T>
class KeyedTable {
public:
    KeyedTable() = default;
    KeyedTable(const KeyedTable&) = delete;
    KeyedTable& operator=(const KeyedTable&) = delete;
    KeyedTable(KeyedTable&& other) noexcept { swap(other); }
    KeyedTable& operator=(KeyedTable&& other) noexcept {
        clear();
        swap(other);
        return *this;
    }

    T* find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    const T* find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    // The entry for key, inserted with `init` when absent.
    T& get_or_insert(std::string_view key, T init) {
        if (T* found = find(key)) return *found;
        auto node = entries_.emplace(std::string(key), std::move(init)).first;
        index_.emplace(std::string_view(node->first), &node->second);
        return node->second;
    }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() {
        index_.clear();
        entries_.clear();
    }
    void swap(KeyedTable& other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
    }
    // In key order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::map<std::string, T, std::less<>> entries_;
    std::unordered_map<std::string_view, T*> index_;
};
