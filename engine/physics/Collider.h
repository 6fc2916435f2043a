#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Base of every collider shape. Contacts are between colliders: the physics step queues them
// with World::QueueContact, and the behaviours on a collider's own object hear
// OnTriggerEnter/Exit and OnCollisionEnter/Exit with the other collider.
class Collider : public Component {
protected:
    Collider() = default;
};

} // namespace engine
