#pragma once
// An ordered table keyed by owned texts with a hash index beside it: a lookup by key
// text is one probe of an open-addressed table and allocates nothing. Entries are never
// removed one by one, so the index points into the ordered map's nodes, which stay put
// when the table moves.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// FNV-1a: keys are short texts, where it beats a block hash.
inline uint64_t key_text_hash(std::string_view key) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : key) h = (h ^ c) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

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

    T* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        uint64_t h = key_text_hash(key);
        size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.entry) return nullptr;
            if (s.hash == h && s.key == key) return s.entry;
        }
    }
    // The entry for key, inserted with `init` when absent.
    T& get_or_insert(std::string_view key, T init) {
        if (T* found = find(key)) return *found;
        auto node = entries_.emplace(std::string(key), std::move(init)).first;
        if ((entries_.size() + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        place(Slot{key_text_hash(node->first), std::string_view(node->first), &node->second});
        return node->second;
    }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() {
        slots_.clear();
        entries_.clear();
    }
    void swap(KeyedTable& other) noexcept {
        entries_.swap(other.entries_);
        slots_.swap(other.slots_);
    }
    // In key order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    struct Slot {
        uint64_t hash = 0;
        std::string_view key;
        T* entry = nullptr;  // null: free
    };

    void place(const Slot& s) {
        size_t mask = slots_.size() - 1;
        size_t i = s.hash & mask;
        while (slots_[i].entry) i = (i + 1) & mask;
        slots_[i] = s;
    }
    void rehash(size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        for (const Slot& s : old)
            if (s.entry) place(s);
    }

    std::map<std::string, T, std::less<>> entries_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
};

}  // namespace runtime
