#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

// Every live engine object has a slot here; a slot's generation moves on when its object goes
// away, so a handle taken earlier stops matching. This is what makes the null test work.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t slot);
    static bool Alive(std::uint32_t slot, std::uint32_t generation) {
        return Slots()[slot].generation == generation && Slots()[slot].object != nullptr;
    }
    static Object* At(std::uint32_t slot) { return Slots()[slot].object; }
    static std::uint32_t Generation(std::uint32_t slot) { return Slots()[slot].generation; }

private:
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeSlots();
};

// Base of game objects and components. Never deleted by game code: the world deletes objects at
// the end of the frame in which they were destroyed.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique among live objects; reused only after the object is gone.
    std::uint32_t InstanceId() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    // True between Destroy and the end of the frame, when the object goes away.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Object();

private:
    friend class World;
    std::string name_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool destroyPending_ = false;
};

} // namespace engine
