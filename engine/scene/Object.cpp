#include "engine/scene/Object.h"

namespace engine {

// Never destroyed: objects held by other statics (type prototypes) release their slots during
// static destruction, in an order no one controls.
std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // Slot 0 is never handed out, so a zeroed handle can never match a live object.
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}

std::vector<std::uint32_t>& ObjectTable::FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}

std::uint32_t ObjectTable::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        std::uint32_t slot = free.back();
        free.pop_back();
        slots[slot].object = object;
        return slot;
    }
    slots.push_back({object, 1});
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void ObjectTable::Release(std::uint32_t slot) {
    auto& s = Slots()[slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    FreeSlots().push_back(slot);
}

Object::Object() {
    slot_ = ObjectTable::Acquire(this);
    generation_ = ObjectTable::Generation(slot_);
}

Object::~Object() { ObjectTable::Release(slot_); }

} // namespace engine
