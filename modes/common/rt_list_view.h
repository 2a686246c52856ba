#pragma once
// A store list or a node column read once per operation, so a scan over many rows
// does one key lookup per list instead of one per item. Items read as st_lget reads
// them (the number 0 outside the list).
#include <span>
#include <string_view>

#include "base/f64_int.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

using rt::Value;

class ListView {
public:
    explicit ListView(std::string_view key) : list_(rt::get_value(key, Value())), items_(rt::list_items(list_)) {}
    static ListView column(std::string_view name) { return ListView(rt::nk(name)); }

    size_t size() const { return items_.size(); }
    const Value& at(double index) const {
        static const Value zero = Value::number(0);
        if (!(index >= 0)) return zero;
        uint64_t slot = base::f64_to_int<uint64_t>(index);
        return slot < items_.size() ? items_[slot] : zero;
    }
    // Numbers as they are; anything else through the run-time coercion.
    double num(double index) const {
        const Value& v = at(index);
        return v.is_number() ? v.as_number() : rt::to_num(v);
    }

private:
    Value list_;  // held so the items stay alive while read
    std::span<const Value> items_;
};

}  // namespace modes
