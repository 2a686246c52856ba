// World transforms: only the yaw composes down the parent chain; the ancestors'
// other rotations and scales do not move a descendant.
#include <bit>
#include <optional>
#include <unordered_map>
#include <vector>

#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"
#include "runtime/state_store.h"

using namespace runtime;

namespace rt {

namespace {

constexpr int kMaxAncestors = 64;
constexpr size_t kCachedTimes = 4;

constexpr std::string_view kPlacement[4] = {"px", "py", "pz", "ry"};

struct Placement {
    double px, py, pz, ry;
};
struct Turned {
    Placement p;
    double c, s;
};
Turned turn_of(const Placement& p) { return {p, rt_cos(p.ry), rt_sin(p.ry)}; }
uint64_t placement_reads = 0;

Placement placement_at(const scene_store::ColumnValues& values, double row) {
    placement_reads++;
    double v[4];
    values.at(row, v);
    return {v[0], v[1], v[2], v[3]};
}

// What the walks read, kept while the store does not change: the first row of each id,
// each row's parent, and each row's placement at the few times asked lately. Every node
// of a frame walks up to 64 ancestors; reading them here instead of scanning the id
// column and the store at each step keeps a frame of a deep or wide scene linear in its
// nodes. The numbers are the walk's own, computed in the same order.
class WorldCache {
public:
    // Brings the cache up to date with the store; cheap when nothing changed.
    void refresh() {
        const void* store = &state_store();
        uint64_t writes = state_write_count();
        if (store == store_ && writes == writes_) return;
        store_ = store;
        writes_ = writes;
        for (Times& m : times_) {
            m.used = false;
            m.values.reset();
        }
        // The rows of ids and parents change only with those two columns.
        if (!ids_and_parents_.changed()) return;
        Value ids = scene_store::list_at(nk("id"));
        Value pars = scene_store::list_at(nk("par"));
        std::span<const Value> id = list_items(ids), par = list_items(pars);
        rows_ = id.size();
        first_row_.clear();
        first_row_.reserve(id.size());
        for (size_t r = id.size(); r-- > 0;)
            if (id[r].is_number() && id[r].as_number() == id[r].as_number()) first_row_[id[r].as_number()] = r;
        par_.resize(par.size());
        for (size_t r = 0; r < par.size(); r++) par_[r] = to_num(par[r]);
        parent_row_.resize(par.size());
        for (size_t r = 0; r < par.size(); r++) parent_row_[r] = par_[r] > 0 ? row_of(par_[r]) : -1;
    }
    double row_of(double id) const {
        auto it = first_row_.find(id);
        return it == first_row_.end() ? -1 : static_cast<double>(it->second);
    }
    double par(double row) const {
        size_t r = static_cast<size_t>(row);
        return r < par_.size() ? par_[r] : 0;
    }
    // The row of a row's parent: -1 for a par of 0 or below or one that names no row.
    double parent_row(double row) const {
        size_t r = static_cast<size_t>(row);
        if (r < parent_row_.size() && row == static_cast<double>(r)) return parent_row_[r];
        double p = par(row);
        return p > 0 ? row_of(p) : -1;
    }
    // The placement of a row at t: cached for the rows of the id column.
    Placement placement(double row, double t) {
        if (!cached_row(row)) return placement_at(scene_store::ColumnValues(kPlacement, t), row);
        Times& m = times_at(t);
        size_t r = static_cast<size_t>(row);
        if (!m.have[r]) place(m, r, t);
        return m.placed[r];
    }
    // The placement with the cosine and sine of its yaw, which every child of the row
    // turns by: worked out once per row and time rather than once per descendant.
    Turned turned(double row, double t) {
        if (!cached_row(row)) return turn_of(placement_at(scene_store::ColumnValues(kPlacement, t), row));
        Times& m = times_at(t);
        size_t r = static_cast<size_t>(row);
        if (m.have[r] != kTurned) {
            if (!m.have[r]) place(m, r, t);
            Turned turn = turn_of(m.placed[r]);
            m.cos[r] = turn.c;
            m.sin[r] = turn.s;
            m.have[r] = kTurned;
        }
        return {m.placed[r], m.cos[r], m.sin[r]};
    }

private:
    static constexpr uint8_t kPlaced = 1, kTurned = 2;
    struct Times {
        bool used = false;
        uint64_t t_bits = 0;
        uint64_t last_use = 0;
        std::vector<Placement> placed;
        std::vector<double> cos, sin;
        std::vector<uint8_t> have;  // 0, kPlaced or kTurned
        // The lists the placements are read from, while the store is unchanged.
        std::optional<scene_store::ColumnValues> values;
    };
    bool cached_row(double row) const {
        return row >= 0 && row < static_cast<double>(rows_) && row == static_cast<double>(static_cast<size_t>(row));
    }
    void place(Times& m, size_t r, double t) {
        if (!m.values) m.values.emplace(kPlacement, t);
        m.placed[r] = placement_at(*m.values, static_cast<double>(r));
        m.have[r] = kPlaced;
    }
    Times& times_at(double t) {
        uint64_t bits = std::bit_cast<uint64_t>(t);
        // The time asked last is asked again by every step of a walk; it is already
        // the latest used, so the order of use stays as it is.
        if (last_ && last_->used && last_->t_bits == bits) return *last_;
        last_ = pick_times(bits);
        return *last_;
    }
    Times* pick_times(uint64_t bits) {
        use_++;
        Times* oldest = &times_[0];
        for (Times& m : times_) {
            if (m.used && m.t_bits == bits) {
                m.last_use = use_;
                return &m;
            }
            if (!m.used || (oldest->used && m.last_use < oldest->last_use)) oldest = &m;
        }
        oldest->used = true;
        oldest->t_bits = bits;
        oldest->last_use = use_;
        oldest->placed.resize(rows_);
        oldest->cos.resize(rows_);
        oldest->sin.resize(rows_);
        oldest->have.assign(rows_, 0);
        oldest->values.reset();
        return oldest;
    }

    const void* store_ = nullptr;
    uint64_t writes_ = 0;
    scene_store::ColumnStamp ids_and_parents_{"id", "par"};
    size_t rows_ = 0;
    std::unordered_map<double, size_t> first_row_;
    std::vector<double> par_;
    std::vector<double> parent_row_;
    Times times_[kCachedTimes];
    Times* last_ = nullptr;
    uint64_t use_ = 0;
};

WorldCache& world_cache() {
    static WorldCache cache;
    cache.refresh();
    return cache;
}

}  // namespace

WorldPose nd_world_t(double row, double t) {
    WorldCache& chain = world_cache();
    Placement own = chain.placement(row, t);
    Vec3 p{own.px, own.py, own.pz};
    double yaw = own.ry;
    double q = chain.parent_row(row);
    for (int steps = 0; q >= 0 && steps < kMaxAncestors; steps++) {
        auto [up, c, s] = chain.turned(q, t);
        double x = c * p.x + s * p.z;
        double z = -s * p.x + c * p.z;
        p.x = x + up.px;
        p.y = p.y + up.py;
        p.z = z + up.pz;
        yaw += up.ry;
        q = chain.parent_row(q);
    }
    return {p, yaw};
}

Vec3 nd_world_pos_t(double row, double t) { return nd_world_t(row, t).pos; }

uint64_t nd_world_placement_reads() { return placement_reads; }

Vec3 nd_world_pos(double row) { return nd_world_pos_t(row, -1); }

double nd_world_yaw_t(double row, double t) { return nd_world_t(row, t).yaw; }

double nd_world_yaw(double row) { return nd_world_yaw_t(row, -1); }

Vec3 nd_local_from_world(double parent, double wx, double wy, double wz) {
    if (parent <= 0) return {wx, wy, wz};
    double q = nd_find(num(parent));
    if (q < 0) return {wx, wy, wz};
    Vec3 p = nd_world_pos(q);
    double yaw = nd_world_yaw(q);
    double dx = wx - p.x, dy = wy - p.y, dz = wz - p.z;
    double c = rt_cos(yaw), s = rt_sin(yaw);
    return {c * dx - s * dz, dy, s * dx + c * dz};
}

}  // namespace rt
