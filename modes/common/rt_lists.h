#pragma once
// Store lists for the modes: items as numbers, and keys built from a prefix and a
// name in a small buffer so that building them never allocates.
#include <array>
#include <cstring>
#include <string_view>

#include "rt/store.h"
#include "rt/value.h"

namespace modes::lists {

inline double item(std::string_view key, double i) { return rt::to_num(rt::list_get(key, i)); }
inline void set(std::string_view key, double i, double v) { rt::list_set(key, i, rt::num(v)); }
inline void push(std::string_view key, double v) { rt::list_push(key, rt::num(v)); }

// A new list of the texts, in order.
template <size_t N>
rt::Value text_list(const std::string_view (&items)[N]) {
    rt::Value list = rt::list_new();
    for (std::string_view s : items) list = rt::list_append(list, rt::text(s));
    return list;
}

// prefix + name, cut at 63 bytes (every key the mode builds is far shorter).
class JoinedKey {
public:
    JoinedKey(std::string_view prefix, std::string_view name) {
        size_t a = prefix.size() < buf_.size() ? prefix.size() : buf_.size();
        std::memcpy(buf_.data(), prefix.data(), a);
        size_t b = name.size() < buf_.size() - a ? name.size() : buf_.size() - a;
        std::memcpy(buf_.data() + a, name.data(), b);
        len_ = a + b;
    }
    operator std::string_view() const { return {buf_.data(), len_}; }

private:
    std::array<char, 64> buf_{};
    size_t len_ = 0;
};

}  // namespace modes::lists
