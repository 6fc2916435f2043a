/*
 * Keeps a world's collider and Rigidbody components in step with a physics server that does the
 * simulating. Colliders enter through Add, which records what was sent to the server in an Entry
 * and attaches it to the nearest body above; Remove undoes this. Each PhysicsStep first sends the
 * server what game code changed, then steps it, writes the resulting poses back to the transforms
 * and queues the contacts on the world. Changes are found by comparing components with the values
 * last sent, so whatever sends a value must also record it. CharacterMovers move between steps
 * through Move, which shares the same entries.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using physics::kNone;

physics::Pose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// Exact comparison, with no tolerance: the smallest change in a size makes the collider join
// again. A field that matters to the server must be compared here, or a change in it goes
// unnoticed.
bool SameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    return a.type == b.type && a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.size.x == b.size.x && a.size.y == b.size.y && a.size.z == b.size.z && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis && a.mesh == b.mesh;
}

// One row of layer bits per layer, starting with everything colliding. Each ignored pair is
// cleared in both rows, so the matrix stays symmetric: the pair (3, 5) clears bit 5 of row 3 and
// bit 3 of row 5. Listing a pair twice changes nothing, and (4, 4) stops a layer meeting itself.
// Layers must lie in 0 to 31, for the array index and the shift alike.
std::array<std::uint32_t, 32> MatrixOf(const ProjectSettings& settings) {
    std::array<std::uint32_t, 32> rows;
    rows.fill(physics::kAllLayers);
    for (const auto& [a, b] : settings.ignoredLayerPairs) {
        rows[static_cast<std::size_t>(a)] &= ~(1u << b);
        rows[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
    return rows;
}

} // namespace

// The layer matrix is in place before the world can reach the system, so no collider joins under
// the wrong one.
PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    server_.SetLayerMatrix(MatrixOf(world.settings()));
    world_.Provide<PhysicsSystem>(this);
    world_.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    // The world outlives us: its components must not call back into a system that has gone.
    for (Entry& e : entries_) e.collider->system_ = nullptr;
    // Movers need no loop of their own: they are colliders, so the loop above has reached them,
    // and bodies_ holds Rigidbodies only.
    for (Rigidbody* rb : bodies_) rb->system_ = nullptr;
    world_.RemoveSystem(this);
    world_.Provide<PhysicsSystem>(nullptr);
}

// Null when no world is current, and after the destructor has withdrawn the service.
PhysicsSystem* PhysicsSystem::Current() { return World::HasCurrent() ? World::Current().Service<PhysicsSystem>() : nullptr; }

// ---- colliders and bodies --------------------------------------------------------------------

// The nearest body on the collider's object or above. A character mover stays the body of the
// colliders below it even while it is disabled itself (a teleport must not make its sensors leave
// and touch everything anew).
Component* PhysicsSystem::FindBody(Collider& collider) const {
    // A mover is both collider and body, so it is its own body even under a Rigidbody.
    if (auto* mover = dynamic_cast<CharacterMover*>(&collider)) return mover;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // On an object with both kinds, the one earlier in component order wins.
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            Component& c = go.componentAt(i);
            if (dynamic_cast<CharacterMover*>(&c) || dynamic_cast<Rigidbody*>(&c)) return &c;
        }
    }
    return nullptr;
}

// Bodies are counted by their colliders: the first to join makes the server body, later ones share
// it. Each call must be matched by one ReleaseBody.
physics::BodyId PhysicsSystem::TakeBody(Component& owner) {
    if (auto* mover = dynamic_cast<CharacterMover*>(&owner)) {
        // A collider below the mover may join before the mover itself does, so whichever comes
        // first makes the body.
        if (mover->body_ == kNone) {
            physics::BodyDesc d;
            d.motion = physics::Motion::Kinematic;
            d.pose = PoseOf(mover->transform());
            mover->body_ = server_.AddBody(d, mover);
        }
        ++mover->bodyColliders_;
        return mover->body_;
    }
    auto& rb = static_cast<Rigidbody&>(owner);
    if (!rb.system_) {
        physics::BodyDesc d;
        d.motion = rb.isKinematic ? physics::Motion::Kinematic : physics::Motion::Dynamic;
        d.mass = rb.mass;
        d.useGravity = rb.useGravity;
        d.pose = PoseOf(rb.transform());
        // The velocities kept by ReleaseBody go back in here, so a body made again carries on
        // moving.
        d.velocity = rb.velocity_;
        d.angularVelocity = rb.angularVelocity_;
        rb.body_ = server_.AddBody(d, &rb);
        rb.system_ = this;
        rb.colliders_ = 0;
        // The made values are what the server was last told; SyncBodies compares the component
        // with them to find changes.
        rb.madeKinematic_ = rb.isKinematic;
        rb.madeMass_ = rb.mass;
        rb.madeGravity_ = rb.useGravity;
        // Recording the starting pose keeps SyncBodies from taking it for a move made by code.
        rb.writtenPosition_ = d.pose.position;
        rb.writtenRotation_ = d.pose.rotation;
        bodies_.push_back(&rb);
    }
    ++rb.colliders_;
    return rb.body_;
}

// Undoes one TakeBody; the server body goes when its last collider leaves.
void PhysicsSystem::ReleaseBody(Component& owner) {
    if (auto* mover = dynamic_cast<CharacterMover*>(&owner)) {
        if (--mover->bodyColliders_ > 0) return;
        server_.RemoveBody(mover->body_);
        mover->body_ = kNone;
        return;
    }
    auto& rb = static_cast<Rigidbody&>(owner);
    if (--rb.colliders_ > 0) return;
    // Kept for when the body is made again.
    rb.velocity_ = server_.Velocity(rb.body_);
    rb.angularVelocity_ = server_.AngularVelocity(rb.body_);
    // The velocities above must be read first: after this the id no longer names the body.
    server_.RemoveBody(rb.body_);
    rb.body_ = kNone;
    rb.system_ = nullptr;
    // This changes bodies_, as TakeBody does, so nothing may release or take a body while looping
    // over that list.
    std::erase(bodies_, &rb);
}

// Fills the entry from the component as it now stands and sends the same values to the server. The
// entry's copies are what Changed and SyncColliders compare with later.
void PhysicsSystem::Join(Entry& e) {
    Collider& c = *e.collider;
    e.transform = &c.transform();
    e.layer = c.gameObject().layer();
    e.trigger = c.isTrigger;
    e.pose = PoseOf(*e.transform);
    e.body = FindBody(c);
    auto* mover = dynamic_cast<CharacterMover*>(&c);
    e.mover = mover != nullptr;
    e.skin = mover ? mover->skinWidth : 0.0f;
    e.shape = physics::ShapeDesc{};
    c.DescribeShape(e.shape);
    physics::ColliderDesc d;
    d.shape = e.shape;
    d.trigger = e.trigger;
    d.layer = e.layer;
    d.pose = e.pose;
    d.upright = e.mover;
    d.contactOffset = e.skin;
    d.user = &c;
    // The body must exist before the collider that refers to it, and MotionOf below needs its id.
    d.body = e.body ? TakeBody(*e.body) : kNone;
    // A dynamic body drives its colliders, so SyncColliders does not send poses for these.
    e.dynamic = d.body != kNone && server_.MotionOf(d.body) == physics::Motion::Dynamic;
    e.id = server_.AddCollider(d);
}

void PhysicsSystem::Add(Collider& c) {
    if (c.system_) return;
    c.system_ = this;
    // slot_ is the collider's index in entries_ and must be kept right whenever an entry moves.
    c.slot_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({});
    entries_.back().collider = &c;
    // Join does not add to entries_, so this reference stays valid throughout.
    Join(entries_.back());
}

void PhysicsSystem::Remove(Collider& c) {
    if (c.system_ != this) return;
    Entry& e = entries_[c.slot_];
    // The collider goes before its body, which may be removed by the release that follows.
    server_.RemoveCollider(e.id);
    if (e.body) ReleaseBody(*e.body);
    c.system_ = nullptr;
    // The last entry takes the gap.
    if (c.slot_ + 1 != entries_.size()) {
        // With five entries and slot 1 leaving, entry 4 moves to slot 1 and its collider's slot_
        // becomes 1. The order of entries_ is therefore not the order of joining.
        e = std::move(entries_.back());
        e.collider->slot_ = c.slot_;
    }
    entries_.pop_back();
}

Rigidbody* PhysicsSystem::RigidbodyOf(const Collider& c) const {
    // Null as well when the body is a CharacterMover or there is none: the cast yields null for
    // both.
    return c.system_ == this ? dynamic_cast<Rigidbody*>(entries_[c.slot_].body) : nullptr;
}

// Join stored the pointer as a Collider*, so it is cast back to exactly that type.
Collider* PhysicsSystem::ColliderOf(physics::ColliderId id) const { return static_cast<Collider*>(server_.UserOf(id)); }

// All leave before any comes back, so a body all of them leave is released first and made anew,
// with its current kind, by the first to return. Each joins as a new party to its pairs.
void PhysicsSystem::Rejoin(const std::vector<Collider*>& colliders) {
    for (Collider* c : colliders) Remove(*c);
    for (Collider* c : colliders) Add(*c);
}

// A Rigidbody destroyed on its own: its colliders find their body again (an ancestor's, or none).
// The component is going, so nothing of it is read again.
void PhysicsSystem::BodyGone(Rigidbody& rb) { Rejoin(CollidersOf(rb)); }

// Returns a list of its own, because Rejoin reorders entries_ while working through it.
std::vector<Collider*> PhysicsSystem::CollidersOf(const Component& body) const {
    std::vector<Collider*> colliders;
    for (const Entry& e : entries_)
        if (e.body == &body) colliders.push_back(e.collider);
    return colliders;
}

// A new body may now be the nearest one for colliders below it. Only those whose FindBody answer
// differs from their entry rejoin; the rest keep their contacts. They are gathered first, since
// rejoining rearranges entries_.
void PhysicsSystem::ComponentAdded(Component& component) {
    if (!dynamic_cast<Rigidbody*>(&component) && !dynamic_cast<CharacterMover*>(&component)) return;
    std::vector<Collider*> moved;
    for (const Entry& e : entries_)
        if (e.transform->IsChildOf(component.transform()) && FindBody(*e.collider) != e.body) moved.push_back(e.collider);
    Rejoin(moved);
}

// ---- the step ----------------------------------------------------------------------------------

bool PhysicsSystem::Changed(const Entry& e, physics::ShapeDesc& shape) const {
    const Collider& c = *e.collider;
    if (c.gameObject().layer() != e.layer || c.isTrigger != e.trigger) return true;
    // The skin was sent as the contact offset when joining, so a new width takes effect only by
    // joining again. The cast is sound because Join set e.mover from the actual type.
    if (e.mover && static_cast<const CharacterMover&>(c).skinWidth != e.skin) return true;
    // `shape` is the caller's scratch space, reset so that nothing from the previous collider
    // remains. An early return above leaves it as it was.
    shape = physics::ShapeDesc{};
    c.DescribeShape(shape);
    return !SameShape(shape, e.shape);
}

// Code may have asked for moves, flipped a body to kinematic, or put a dynamic body somewhere.
void PhysicsSystem::SyncBodies() {
    std::vector<Rigidbody*> remade;
    for (Rigidbody* body : bodies_) {
        Rigidbody& rb = *body;
        Transform& t = rb.transform();
        if (rb.movePending_ || rb.rotatePending_) {
            // Position and rotation are asked for separately, and the part not asked for keeps its
            // current value. The transform is moved first, so the checks below and SyncColliders
            // see the result.
            t.SetPositionAndRotation(rb.movePending_ ? rb.movePosition_ : t.position(),
                                     rb.rotatePending_ ? rb.moveRotation_ : t.rotation());
            rb.movePending_ = rb.rotatePending_ = false;
        }
        if (rb.isKinematic != rb.madeKinematic_) {
            remade.push_back(&rb);
            // Mass and gravity need no update here: TakeBody reads them afresh when the body is
            // remade. Remaking waits until after the loop because it changes bodies_.
            continue;
        }
        if (rb.mass != rb.madeMass_) server_.SetMass(rb.body_, rb.madeMass_ = rb.mass);
        if (rb.useGravity != rb.madeGravity_) server_.SetUseGravity(rb.body_, rb.madeGravity_ = rb.useGravity);
        // A kinematic body's moves reach the server through its colliders' poses, in
        // SyncColliders.
        if (rb.isKinematic) continue;
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        // Exact comparison works because WriteBack records what the transform returned, so any
        // difference is a move made by code.
        if (p.x != rb.writtenPosition_.x || p.y != rb.writtenPosition_.y || p.z != rb.writtenPosition_.z ||
            !(q == rb.writtenRotation_)) {
            server_.SetBodyPose(rb.body_, {p, q, t.lossyScale()});
            rb.writtenPosition_ = p;
            rb.writtenRotation_ = q;
        }
    }
    // A body changes kind by being made again: its colliders leave and come back.
    for (Rigidbody* rb : remade) Rejoin(CollidersOf(*rb));
}

void PhysicsSystem::SyncColliders() {
    physics::ShapeDesc shape;
    std::vector<Collider*> changed;
    for (Entry& e : entries_) {
        if (Changed(e, shape)) {
            changed.push_back(e.collider);
            continue;
        }
        // Most colliders stand still: a transform that has not changed since it was last compared
        // has the pose last sent.
        if (e.dynamic || e.transform->changeCount() == e.seenChanges) continue;
        // Noted even if the pose turns out equal, so a transform that was touched without moving
        // is compared just once.
        e.seenChanges = e.transform->changeCount();
        const physics::Pose pose = PoseOf(*e.transform);
        if (pose == e.pose) continue;
        e.pose = pose;
        server_.SetPose(e.id, pose);
    }
    // A changed layer, trigger flag or shape: the collider joins again, as a new party to its pairs.
    for (Collider* c : changed) {
        // One at a time, unlike Rejoin: a body with other colliders is not released. If this was
        // its only one, the body is remade and its velocities pass through ReleaseBody and
        // TakeBody.
        Remove(*c);
        Add(*c);
    }
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        // Kinematic bodies are placed by their transforms, and a sleeping body has not moved.
        if (rb->isKinematic || server_.IsSleeping(rb->body_)) continue;
        const physics::Pose pose = server_.BodyPose(rb->body_);
        Transform& t = rb->transform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        // Read back from the transform, not copied from `pose`: setting a world position under a
        // parent can round it, and SyncBodies would take the difference for a move.
        rb->writtenPosition_ = t.position();
        rb->writtenRotation_ = t.rotation();
    }
    // Movers carried by what they stand on.
    for (Entry& e : entries_) {
        if (!e.mover) continue;
        const physics::Pose& carried = server_.PoseOf(e.id);
        if (carried.position.x == e.pose.position.x && carried.position.y == e.pose.position.y &&
            carried.position.z == e.pose.position.z)
            continue;
        e.transform->SetPosition(carried.position);
        e.pose.position = e.transform->position();
        // If the transform rounded the position, the server is given the transform's value, so
        // both hold the same pose.
        if (!(e.pose == carried)) server_.SetPose(e.id, e.pose);
    }
}

// The order matters: SyncBodies carries out requested moves on transforms, which SyncColliders
// then sends. Contacts are queued after WriteBack, when the transforms already hold the step's
// result.
void PhysicsSystem::PhysicsStep(float deltaTime) {
    SyncBodies();
    SyncColliders();
    events_.clear();
    server_.Step(deltaTime, events_);
    WriteBack();
    for (const physics::ContactEvent& ev : events_) {
        auto& a = *static_cast<Collider*>(ev.a);
        auto& b = *static_cast<Collider*>(ev.b);
        const ContactKind kind = ev.trigger ? (ev.enter ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                                            : (ev.enter ? ContactKind::CollisionEnter : ContactKind::CollisionExit);
        // Queued once for each party, with that party first.
        world_.QueueContact(kind, a, b);
        world_.QueueContact(kind, b, a);
    }
}

// Moves at once, outside the step, and updates the mover's velocity, grounded state and flags. A
// mover not in this system gets None and keeps its previous values.
CollisionFlags PhysicsSystem::Move(CharacterMover& mover, const Vector3& motion) {
    if (mover.system_ != this) return CollisionFlags::None;
    Entry& e = entries_[mover.slot_];
    // Placed by code since the last move: start from there.
    const physics::Pose now = PoseOf(*e.transform);
    if (!(now == e.pose)) {
        e.pose = now;
        server_.SetPose(e.id, now);
    }
    const physics::MoveResult r = server_.Move(e.id, motion, {mover.stepOffset, mover.slopeLimit, mover.skinWidth});
    // Taken after any placement by code was sent, so a teleport does not count as velocity.
    const Vector3 before = e.pose.position;
    e.transform->SetPosition(r.position);
    e.pose.position = e.transform->position();
    if (!(e.pose == server_.PoseOf(e.id))) server_.SetPose(e.id, e.pose);
    // The pose sent is the transform's as it now stands (only its position changed): the step
    // need not compare it again.
    e.seenChanges = e.transform->changeCount();
    const float dt = Time::deltaTime();
    // From the distance covered, not the motion asked for: a mover asked for 0.1 but stopped after
    // 0.04 in a 0.02 s frame gets a speed of 2. A zero frame time gives zero instead of a division
    // by zero.
    mover.velocity_ = dt > 0.0f ? (e.pose.position - before) / dt : Vector3::zero;
    mover.grounded_ = r.grounded;
    CollisionFlags flags = CollisionFlags::None;
    if (r.sides) flags = flags | CollisionFlags::Sides;
    if (r.above) flags = flags | CollisionFlags::Above;
    if (r.grounded) flags = flags | CollisionFlags::Below;
    mover.flags_ = flags;
    return flags;
}

void PhysicsSystem::AddToReport(ReportSection& report) const {
    // The parameter hides the method of the same name, hence `this->`.
    const Report r = this->report();
    report.push_back({"physics", ReportSection{{"bodies", r.bodies},
                                               {"colliders", r.colliders},
                                               {"triggers", r.triggers},
                                               {"touching_pairs", r.touching},
                                               {"contact_events", r.contactEvents}}});
}

PhysicsSystem::Report PhysicsSystem::report() const {
    const physics::PhysicsCounts c = server_.Counts();
    // Filled by position, so the order must match the fields of Report.
    return {c.bodies, c.colliders, c.triggers, c.touchingPairs, c.contactEvents};
}

// ---- installation ------------------------------------------------------------------------------

void RegisterPhysicsTypes() {
    auto& types = TypeRegistry::Get();
    types.AddAbstract<Collider>("Collider");
    types.Add<BoxCollider>("BoxCollider");
    types.Add<SphereCollider>("SphereCollider");
    types.Add<CapsuleCollider>("CapsuleCollider");
    types.Add<MeshCollider>("MeshCollider");
    types.Add<CharacterMover>("CharacterMover");
    types.Add<Rigidbody>("Rigidbody");
}

// The caller owns the system and must destroy it before the world, which its destructor still
// uses.
std::unique_ptr<PhysicsSystem> InstallPhysics(World& world) {
    RegisterPhysicsTypes();
    return std::make_unique<PhysicsSystem>(world);
}

} // namespace engine
