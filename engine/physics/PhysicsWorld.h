#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The physics server: colliders, bodies, the step with its contact pairs, queries and the
// character sweep, over Bullet. Components talk to it through the ids it hands out; nothing of
// Bullet shows here. One per world; engine code only (game code uses the components and the
// Physics face).
namespace engine::physics {

// Triangles in the mesh's own frame (three indices a triangle), shared and never changed.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's frame, before the object's scale.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};  // box, full edge lengths
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule, end to end (at least 2 × radius counts)
    int axis = 1;                    // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;
};

// Where an object is: world position, rotation and lossy scale.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // Exact: a move too small for Vector3's == still reaches the world.
    bool operator==(const Pose& o) const;
};

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

using ColliderId = std::uint32_t;
using BodyId = std::uint32_t;
inline constexpr std::uint32_t kNone = 0xffffffffu;

struct ColliderDesc {
    ShapeDesc shape;
    bool trigger = false;
    int layer = 0;  // 0-31
    // kNone: static. Colliders of one body never touch each other.
    BodyId body = kNone;
    Pose pose;
    // Stands upright whatever the rotation, its centre offset along the world axes (the mover).
    bool upright = false;
    // Extra reach for contacts, metres (a mover's skin).
    float contactOffset = 0.0f;
    void* user = nullptr;
};

struct BodyDesc {
    Motion motion = Motion::Kinematic;
    float mass = 1.0f;  // kg, dynamic only
    bool useGravity = true;
    Pose pose;
    Vector3 velocity;         // m/s
    Vector3 angularVelocity;  // degrees/s about each world axis
};

struct ContactEvent {
    bool trigger = false;
    bool enter = false;
    void* a = nullptr;
    void* b = nullptr;
};

struct QueryHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
    ColliderId collider = kNone;
    void* user = nullptr;
};

// All 32 layers.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct MoverSettings {
    float stepOffset = 0.3f;   // m
    float slopeLimit = 45.0f;  // degrees from level
    float skinWidth = 0.02f;   // m
};

struct MoveResult {
    Vector3 position;  // the mover's object position after the move
    bool grounded = false;
    bool sides = false;
    bool above = false;
};

struct PhysicsCounts {
    std::size_t bodies = 0;
    std::size_t colliders = 0;
    std::size_t triggers = 0;
    std::size_t touchingPairs = 0;
    std::uint64_t contactEvents = 0;  // since the world began
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Row i, bit j: layers i and j touch. Both directions are taken from the matrix as given;
    // pairs that exist already are left to end on their own.
    void SetLayerMatrix(const std::array<std::uint32_t, 32>& rows);
    bool LayersTouch(int a, int b) const;
    void SetGravity(const Vector3& gravity);
    Vector3 gravity() const;

    BodyId AddBody(const BodyDesc& desc, void* user);
    // Its colliders must be gone first.
    void RemoveBody(BodyId body);
    ColliderId AddCollider(const ColliderDesc& desc);
    void RemoveCollider(ColliderId collider);
    // A static or kinematic collider moved (or its object was scaled). Dynamic bodies' colliders
    // move with their body.
    void SetPose(ColliderId collider, const Pose& pose);
    const Pose& PoseOf(ColliderId collider) const;
    void* UserOf(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;

    // Dynamic bodies. Setting a pose teleports; velocities in m/s and degrees/s.
    Pose BodyPose(BodyId body) const;
    void SetBodyPose(BodyId body, const Pose& pose);
    Vector3 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, const Vector3& velocity);
    Vector3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vector3& degreesPerSecond);
    void SetMass(BodyId body, float mass);
    void SetUseGravity(BodyId body, bool on);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    Motion MotionOf(BodyId body) const;

    // Advances dynamic bodies by dt seconds in sub-steps of at most 1/60 s and reports the pairs
    // that began or stopped touching since the last step (nothing when dt is 0).
    void Step(float dt, std::vector<ContactEvent>& events);

    // Queries see every collider on the mask's layers, triggers only with `triggers`. Directions
    // need not be unit length; a zero direction hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t mask,
                 bool triggers, QueryHit& hit) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    std::uint32_t mask, bool triggers, QueryHit& hit) const;
    // Appends the colliders overlapping the shape, each once, in the order they joined the world.
    void OverlapSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers,
                       std::vector<ColliderId>& out) const;
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                    std::uint32_t mask, bool triggers, std::vector<ColliderId>& out) const;
    bool CheckSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers) const;
    bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                  std::uint32_t mask, bool triggers) const;

    // Sweeps an upright capsule collider by delta against the solid colliders its layer touches:
    // slides along walls, climbs steps up to stepOffset and slopes up to slopeLimit, stops on the
    // ground. The collider's pose follows.
    MoveResult Move(ColliderId mover, const Vector3& delta, const MoverSettings& settings);
    // Where the last move of a mover left it standing; kNone when it was not grounded.
    ColliderId GroundOf(ColliderId mover) const;

    // Triangles of the static solid colliders on `layers`, in world space, for the navigation bake:
    // collider by collider in the order they joined, so that a scene gives the same list whichever
    // scene's slots it reuses (a mesh baked ahead is checked against it).
    void StaticTriangles(std::uint32_t layers, std::vector<float>& vertices, std::vector<int>& triangles) const;

    PhysicsCounts Counts() const;
    // Every collider's outline as line segments, two points each, world space (debug drawing).
    void Outlines(std::vector<Vector3>& segments) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics
