#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// Which sides a move touched something on.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags side) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(side)) != 0;
}

// An upright capsule moved by game code, not by forces: Move sweeps it at once against the solid
// colliders its layer touches, sliding along walls, climbing steps up to stepOffset and slopes up
// to slopeLimit, and stopping on the ground. It stands upright whatever its object's rotation
// (center is measured along the world axes, scaled). Standing on something that moves, it moves
// with it. It is a collider and a kinematic body in one: contacts and triggers are heard as for a
// kinematic body, and colliders on descendants without a body of their own move with it.
// While disabled it collides with nothing and Move does nothing; its transform may then be placed
// directly (and may be at any time: the next Move starts from where the transform is).
class CharacterMover : public Collider {
public:
    Vector3 center;              // the capsule's middle from the object's position, metres
    float radius = 0.5f;         // metres, above 0
    float height = 2.0f;         // end to end, metres (at least twice the radius counts)
    float slopeLimit = 45.0f;    // steepest ground it walks up, degrees 0-90
    float stepOffset = 0.3f;     // highest step it climbs, metres
    float skinWidth = 0.05f;     // the gap it keeps from what it touches, metres

    // Moves by `motion` (metres) now; its transform follows. Returns the sides it touched.
    CollisionFlags Move(const Vector3& motion);
    // Whether the last move touched ground below (ground it can stand on).
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // How fast the last move went, m/s (what it did, not what was asked).
    Vector3 velocity() const { return velocity_; }

    static void Reflect(TypeDecl& d);
    void DescribeShape(physics::ShapeDesc& shape) const override;

private:
    friend class PhysicsSystem;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    std::uint32_t body_ = 0xffffffffu;
    int bodyColliders_ = 0;  // its own capsule and those of descendants without a body
};

} // namespace engine
