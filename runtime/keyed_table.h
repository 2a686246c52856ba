#pragma once
// An ordered table keyed by owned texts with a hash index beside it: a lookup by key
// text is one probe of an open-addressed table and allocates nothing. Entries are never
// removed one by one, so the index points into the ordered map's nodes, which stay put
// when the table moves. Programs grow these tables with keys of their own: entries, keys
// and index live on the kernel heap, within a run's heap budget.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/heap_allocator.h"

namespace runtime {

// Keys are mostly a few bytes: they are hashed and compared a word at a time, in line.
inline uint64_t key_load64(const char* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}
inline uint64_t key_load32(const char* p) {
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}
inline uint64_t key_mix(uint64_t x) {
    x *= 0xbf58476d1ce4e5b9ull;
    return x ^ (x >> 31);
}

inline uint64_t key_text_hash(std::string_view key) {
    const char* p = key.data();
    size_t n = key.size();
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    for (; n > 8; p += 8, n -= 8) h = key_mix(h ^ key_load64(p));
    uint64_t w = 0;
    if (n >= 4) {
        w = key_load32(p) | key_load32(p + n - 4) << 32;  // the two may overlap
    } else if (n > 0) {
        auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
        w = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
    }
    return key_mix(h ^ w);
}

inline bool same_text(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n > 16) return memcmp(x, y, n) == 0;
    if (n >= 8) return key_load64(x) == key_load64(y) && key_load64(x + n - 8) == key_load64(y + n - 8);
    if (n >= 4) return key_load32(x) == key_load32(y) && key_load32(x + n - 4) == key_load32(y + n - 4);
    for (size_t i = 0; i < n; i++)
        if (x[i] != y[i]) return false;
    return true;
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

    // The bytes an insert of the absent key would take (entry, key text, a grown
    // index), for a caller that asks its budget first.
    uint64_t insert_cost(std::string_view key) const {
        uint64_t cost = kNodeOverhead + sizeof(typename Entries::value_type) + key.size() + 1;
        if ((entries_.size() + 2) * 2 > slots_.size()) cost += (slots_.empty() ? 16 : slots_.size() * 2) * sizeof(Slot);
        return cost;
    }

    T* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        uint64_t h = key_text_hash(key);
        size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.entry) return nullptr;
            if (s.hash == h && same_text(s.key, key)) return s.entry;
        }
    }
    // The entry for key, inserted with `init` when absent.
    T& get_or_insert(std::string_view key, T init) {
        if (T* found = find(key)) return *found;
        return insert(key, std::move(init));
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
    // Out of line: the lookup that finds the key stays small.
    [[gnu::noinline]] T& insert(std::string_view key, T init) {
        auto node = entries_.emplace(Key(key), std::move(init)).first;
        if ((entries_.size() + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        place(Slot{key_text_hash(node->first), std::string_view(node->first), &node->second});
        return node->second;
    }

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
        Slots old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        for (const Slot& s : old)
            if (s.entry) place(s);
    }

    using Key = std::basic_string<char, std::char_traits<char>, kernel::HeapAllocator<char>>;
    using Entries = std::map<Key, T, std::less<>, kernel::HeapAllocator<std::pair<const Key, T>>>;
    static constexpr uint64_t kNodeOverhead = 32;  // a tree node's links and colour

    Entries entries_;
    using Slots = std::vector<Slot, kernel::HeapAllocator<Slot>>;
    Slots slots_;  // a power of two long, at most half full
};

}  // namespace runtime
