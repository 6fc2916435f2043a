#include "engine/physics/ProximityGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
// A collider spanning more cells than this (on either axis) is kept in the wide list.
constexpr int kWideCells = 4;
// The floor without a call into the maths library (the baseline instruction set has no rounding
// instruction, and every move and query asks for four of these); NaN counts as cell 0.
int Cell(float coordinate, float inverse) {
    const float c = coordinate * inverse;
    if (!(c >= -1e6f)) return c == c ? -1000000 : 0;
    if (c > 1e6f) return 1000000;
    const int truncated = static_cast<int>(c);
    return truncated - (static_cast<float>(truncated) > c ? 1 : 0);
}
} // namespace

ProximityGrid::ProximityGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize), buckets_(16384) {}

ProximityGrid::Range ProximityGrid::RangeOf(const Aabb& b) const {
    return {Cell(b.min.x, inverseCell_), Cell(b.min.z, inverseCell_), Cell(b.max.x, inverseCell_), Cell(b.max.z, inverseCell_)};
}

void ProximityGrid::Link(std::uint32_t id) {
    Item& item = items_[id];
    const Range& r = item.range;
    item.wide = r.x1 - r.x0 >= kWideCells || r.z1 - r.z0 >= kWideCells;
    if (item.wide) {
        wide_.push_back(id);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) Bucket(x, z).push_back({item.bounds, id});
}

void ProximityGrid::Unlink(std::uint32_t id) {
    Item& item = items_[id];
    if (item.wide) {
        auto it = std::find(wide_.begin(), wide_.end(), id);
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    const Range& r = item.range;
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            auto& list = Bucket(x, z);
            auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
            *it = list.back();
            list.pop_back();
        }
}

void ProximityGrid::Insert(std::uint32_t id, const Aabb& bounds) {
    if (id >= items_.size()) items_.resize(id + 1);
    Item& item = items_[id];
    item.bounds = bounds;
    item.range = RangeOf(bounds);
    item.present = true;
    Link(id);
}

void ProximityGrid::Update(std::uint32_t id, const Aabb& bounds) {
    Item& item = items_[id];
    const Aabb& was = item.bounds;
    // A mover pressed still against a crowd is placed again where it stood.
    if (was.min.x == bounds.min.x && was.min.y == bounds.min.y && was.min.z == bounds.min.z && was.max.x == bounds.max.x &&
        was.max.y == bounds.max.y && was.max.z == bounds.max.z)
        return;
    item.bounds = bounds;
    const Range r = RangeOf(bounds);
    if (r == item.range) {
        if (item.wide) return;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                for (Entry& e : Bucket(x, z))
                    if (e.id == id) e.bounds = bounds;
        return;
    }
    Unlink(id);
    item.range = r;
    Link(id);
}

void ProximityGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Unlink(id);
    items_[id] = Item{};
}

} // namespace engine::physics
