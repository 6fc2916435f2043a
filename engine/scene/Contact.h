#pragma once
#include "engine/scene/Handle.h"

namespace engine {

class Collider;  // defined by the physics module (engine/physics/Collider.h), a Component
class Component;

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// One side of a contact as the physics step queues it: `self`'s object hears about `other`.
// The handles say whether either collider has gone; the pointers are used only while they live.
struct QueuedContact {
    ContactKind kind = ContactKind::TriggerEnter;
    Handle<Component> self;
    Handle<Component> other;
    Collider* selfCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
