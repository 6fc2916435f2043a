#pragma once
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class CharacterMover;
class Collider;
class Component;
class Rigidbody;
class Transform;
class World;
enum class CollisionFlags : std::uint8_t;

// The world's physics: the server (engine/physics/PhysicsWorld.h) and the components on it. In the
// physics phase of each frame it brings the server up to date with the transforms (and with what
// code changed on colliders and bodies), steps it, writes dynamic bodies and carried movers back
// to their objects, and queues the step's contacts with the world, both sides of each.
class PhysicsSystem final : public FrameSystem {
public:
    // Joins `world` as its service and a frame system until destroyed, which comes before the
    // world goes. The layer matrix comes from the world's project settings.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The system of the current world; nullptr when physics is not installed there.
    static PhysicsSystem* Current();
    physics::PhysicsWorld& server() { return server_; }
    const physics::PhysicsWorld& server() const { return server_; }

    void PhysicsStep(float deltaTime) override;
    // A body added by code takes the colliders already below it that now find it nearest.
    void ComponentAdded(Component& component) override;

    // For the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    Rigidbody* RigidbodyOf(const Collider& collider) const;
    void BodyGone(Rigidbody& body);
    CollisionFlags Move(CharacterMover& mover, const Vector3& motion);
    // The collider behind a server id (queries).
    Collider* ColliderOf(physics::ColliderId id) const;

    // The run report's "physics" section.
    struct Report {
        std::size_t bodies = 0;
        std::size_t colliders = 0;
        std::size_t triggers = 0;
        std::size_t touching = 0;
        std::uint64_t contactEvents = 0;
    };
    Report report() const;
    void AddToReport(ReportSection& report) const override;

private:
    struct Entry {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        physics::ColliderId id = physics::kNone;
        physics::ShapeDesc shape;
        physics::Pose pose;  // the transform's, as last sent
        std::uint64_t seenChanges = ~0ull;  // the transform's change count when pose was last compared
        Component* body = nullptr;
        int layer = 0;
        float skin = 0.0f;
        bool trigger = false;
        bool dynamic = false;
        bool mover = false;
    };
    Component* FindBody(Collider& collider) const;
    physics::BodyId TakeBody(Component& owner);
    void ReleaseBody(Component& owner);
    void Join(Entry& e);
    void Rejoin(const std::vector<Collider*>& colliders);
    // The colliders that move with `body` (a Rigidbody or CharacterMover).
    std::vector<Collider*> CollidersOf(const Component& body) const;
    bool Changed(const Entry& e, physics::ShapeDesc& shape) const;
    void SyncBodies();
    void SyncColliders();
    void WriteBack();

    World& world_;
    physics::PhysicsWorld server_;
    std::vector<Entry> entries_;
    std::vector<Rigidbody*> bodies_;  // those with a body in the server
    std::vector<physics::ContactEvent> events_;
};

// The physics system for `world`; registers the collider and body types (also for --check). The
// caller owns the system and destroys it before the world.
std::unique_ptr<PhysicsSystem> InstallPhysics(World& world);
void RegisterPhysicsTypes();

} // namespace engine
