#pragma once
// Inside the scene model: the keys of the current scene and the lists behind them.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/f64_int.h"
#include "rt/value.h"

namespace rt::scene_store {

// prefix + section + name, the prefix read from the store now.
std::string key(std::string_view section, std::string_view name);
std::string column_key(std::string_view column);
// The list under a key as it is now (an empty span when absent or not a list); hold
// the returned Value while reading the span.
Value list_at(const std::string& key);
// The number 0, which a read outside a list gives.
const Value& zero_item();
// Item i of a list read once; the number 0 past its end, as the store reads it.
// Inline: every drawn node reads several columns this way each frame.
inline const Value& item_or_zero(std::span<const Value> items, size_t i) {
    return i < items.size() ? items[i] : zero_item();
}
inline bool is_number(const Value& v, double d) { return v.is_number() && v.as_number() == d; }
inline bool is_text(const Value& v, std::string_view s) { return v.is_string() && string_bytes(v) == s; }
// The numbers nd_val gives for several columns of one row at t, with one walk of the
// keyframe lists.
void values_at(double row, std::span<const std::string_view> columns, double t, std::span<double> out);

// One column list read once for many rows: at(row) is what nd_get gives. Hold it only
// while nothing writes the scene.
class ColumnRead {
public:
    explicit ColumnRead(std::string_view column);
    // As list_get reads a row: below 0 (or NaN) gives 0, a fraction is cut toward 0.
    const Value& at(double row) const {
        if (!(row >= 0)) return zero_item();
        return item_or_zero(items_, base::f64_to_int<uint64_t>(row));
    }

private:
    Value list_;
    std::span<const Value> items_;
};

class KeyIndex;

// Whether the lists of some columns of the current scene were written since it last
// looked: a store entry's version moves on with every write, to a number no other
// write shares, so equal versions under equal keys are the same lists. For work
// derived from a few columns that would otherwise be redone every frame.
class ColumnStamp {
public:
    explicit ColumnStamp(std::initializer_list<std::string_view> columns);
    // True the first time and whenever a column's list (or the scene prefix) changed.
    bool changed();

private:
    std::vector<std::string_view> columns_;
    std::vector<std::string> keys_;
    std::vector<uint64_t> versions_;
};

// values_at for many rows of the same columns and time: the column lists, the key
// lists and their index are read once. Hold it only while nothing writes the scene.
class ColumnValues {
public:
    ColumnValues(std::span<const std::string_view> columns, double t);
    void at(double row, std::span<double> out) const;

private:
    std::span<const std::string_view> names_;
    std::vector<ColumnRead> columns_;
    ColumnRead id_;
    double t_;
    const KeyIndex* keys_ = nullptr;  // none when t is before 0 or the scene has no keys
};
// A row, key or clip index that names an existing item: 0 <= i < count.
inline bool in_range(double i, double count) { return i >= 0 && i < count; }

}  // namespace rt::scene_store
