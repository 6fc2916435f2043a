#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

// One step: moved static and kinematic colliders have reached Bullet already (SetPose); movers
// standing on them are carried along; then either Bullet's whole dynamics step (when there are
// dynamic bodies) or only its broadphase and pair pass. Bullet's narrow phase runs only where a
// dynamic body needs a contact response; every other pair is tested by our own exact routines
// from inside the pair pass (the near callback), which is what keeps a step of a thousand
// kinematic movers cheap. The pairs touching at the end are compared with the last step's.
namespace engine::physics {

namespace {

// The slice length Step aims for. It holds up to 20 slices, a third of a second; a longer step is
// still cut into 20, each of them longer than this.
constexpr float kSubStep = 1.0f / 60.0f;
constexpr int kMaxSubSteps = 20;

// Within `tol` of each other. Upright capsules (movers) are mostly told apart by how far apart
// they stand across, a bound below the exact distance.
bool Within(const Sphere& a, const Capsule& b, float tol) {
    if (Upright(b) && GapAcrossBelow(a.center, b.a, a.radius + b.radius) > tol) return false;
    return Separate(a, b).distance <= tol;
}
bool Within(const Capsule& a, const Capsule& b, float tol) {
    if (Upright(a) && Upright(b) && GapAcrossBelow(a.a, b.a, a.radius + b.radius) > tol) return false;
    return Separate(a, b).distance <= tol;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Axis(int i) { return i == 0 ? Vector3::right : i == 1 ? Vector3::up : Vector3::forward; }

} // namespace

// Exact comparison without tolerance, so SetPose skips only a pose that is truly unchanged. A
// quaternion and its negation count as different here although they describe the same rotation.
bool Pose::operator==(const Pose& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
           rotation.w == o.rotation.w && scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z;
}

// Routes every pair of the pass: ours to our tests, dynamic ones to Bullet.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner) : btCollisionDispatcher(config), impl(owner) {
        // Bullet calls the near callback as a plain function and passes only the pair, the
        // dispatcher and its info. That is why Near is static and gets back to the records by
        // casting the dispatcher to this class and following `impl`.
        setNearCallback(&Near);
    }
    PhysicsWorld::Impl* impl;

private:
    // Sorts the pair by the two collider indices, where a negative one means a dynamic body made
    // of several solids. The order of the tests matters: the mesh case has to be caught before
    // TouchPair, whose exact routines have no mesh case and would answer that nothing touches.
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto& im = *static_cast<Dispatcher&>(dispatcher).impl;
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const int c0 = o0->getUserIndex();
        const int c1 = o1->getUserIndex();
        const bool trigger0 = c0 >= 0 && im.colliders[c0].trigger;
        const bool trigger1 = c1 >= 0 && im.colliders[c1].trigger;
        // No trigger and at least one dynamic body: the pair needs a push, so Bullet makes the
        // contacts and ReadManifolds turns them into touching pairs after the slice.
        if (!trigger0 && !trigger1 && (c0 < 0 || c1 < 0)) {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        const bool mesh = (c0 >= 0 && im.colliders[c0].shape.type == ShapeType::Mesh) ||
                          (c1 >= 0 && im.colliders[c1].shape.type == ShapeType::Mesh);
        if (mesh) {
            im.TouchMeshPair(pair, info);
            return;
        }
        if (c0 >= 0 && c1 >= 0) {
            im.TouchPair(static_cast<ColliderId>(c0), static_cast<ColliderId>(c1));
            return;
        }
        // A trigger and a dynamic body: each of the body's solid colliders against it.
        const BodyRecord& body = im.bodies[static_cast<std::size_t>((c0 < 0 ? o0 : o1)->getUserIndex2())];
        // Exactly one index is negative here: two negative ones cannot include a trigger and went
        // to Bullet above, and two colliders were handled just before. So the non-negative one is
        // the trigger.
        const auto trigger = static_cast<ColliderId>(c0 < 0 ? c1 : c0);
        for (ColliderId solid : body.solids) im.TouchPair(solid, trigger);
    }
};

namespace {
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    // Setting this callback replaces Bullet's own group and mask test, so that test is repeated
    // first, in both directions. It is what keeps two static objects apart, and a body added with
    // mask 0 out of all pairs. Only then are owners and layers compared.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return impl_.Filter(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& impl_;
};
} // namespace

// ---- the world -------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    matrix.fill(kAllLayers);
    // Bullet's pools hold 4096 manifolds and algorithms by default: 4 MB laid out (every page
    // touched) when the world is made, a sixth of a headless start. Our narrow phase goes to
    // Bullet only for dynamic bodies against solids (a handful of pairs), and past its pool
    // Bullet allocates as it goes, so a small pool serves.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<Dispatcher>(config.get(), this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->setVelocityPrediction(0.5f);
    // Pairs are looked for when Bullet steps, not each time a box joins or moves: while the pairs
    // are ours its pair cache stays empty, and taking a box out of it (a pooled bullet parked)
    // costs nothing per pair the cache holds.
    broadphase->m_deferedcollide = true;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static and kinematic boxes are refreshed when they move, not every step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
}

// Takes the objects out while they and the Bullet world both still exist: that world holds bare
// pointers and walks its remaining objects when it is destroyed. Free slots have no object and are
// passed over.
PhysicsWorld::Impl::~Impl() {
    for (auto& r : colliders)
        if (r.object) world->removeCollisionObject(r.object.get());
    for (auto& b : bodies)
        if (b.rigid) world->removeRigidBody(b.rigid.get());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayerMatrix(const std::array<std::uint32_t, 32>& rows) { impl_->matrix = rows; }

// Reads one bit in one direction: bit `b` of row `a`. Layers wrap at 32, so (3, 33) reads bit 1 of
// row 3. Filter also reads just one row, chosen by the order in which Bullet names the pair, so
// the matrix has to be symmetric for a steady answer.
bool PhysicsWorld::LayersTouch(int a, int b) const {
    return (impl_->matrix[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
}

// Bullet hands the new value on to active bodies, except those flagged BT_DISABLE_WORLD_GRAVITY by
// AddBody or SetUseGravity.
void PhysicsWorld::SetGravity(const Vector3& g) { impl_->world->setGravity(ToBullet(g)); }
Vector3 PhysicsWorld::gravity() const { return FromBullet(impl_->world->getGravity()); }

// The broadphase sees a dynamic body as one box, so one layer has to speak for it: that of its
// first solid. A body without solids answers 0.
int PhysicsWorld::Impl::LayerOfObject(const btCollisionObject* o) const {
    const int c = o->getUserIndex();
    if (c >= 0) return colliders[static_cast<std::size_t>(c)].layer;
    const BodyRecord& b = bodies[static_cast<std::size_t>(o->getUserIndex2())];
    return b.solids.empty() ? 0 : colliders[b.solids.front()].layer;
}

BodyId PhysicsWorld::Impl::BodyOfObject(const btCollisionObject* o) const {
    const int c = o->getUserIndex();
    return c >= 0 ? colliders[static_cast<std::size_t>(c)].body : static_cast<BodyId>(o->getUserIndex2());
}

// Colliders of one body never pair with each other. The kNone test comes first because two
// colliders without a body would otherwise compare equal and be taken for siblings.
bool PhysicsWorld::Impl::Filter(const btCollisionObject* a, const btCollisionObject* b) const {
    const BodyId ba = BodyOfObject(a);
    if (ba != kNone && ba == BodyOfObject(b)) return false;
    const int la = LayerOfObject(a);
    const int lb = LayerOfObject(b);
    return (matrix[static_cast<std::size_t>(la)] >> lb) & 1u;
}

// ---- bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::AddBody(const BodyDesc& desc, void* user) {
    Impl& im = *impl_;
    BodyId id;
    // The slot freed last is used first, so an id kept after RemoveBody may come to name another
    // body. Growing the vector can move the records, which is why the reference is taken only
    // afterwards.
    if (!im.freeBodies.empty()) {
        id = im.freeBodies.back();
        im.freeBodies.pop_back();
    } else {
        id = static_cast<BodyId>(im.bodies.size());
        im.bodies.emplace_back();
    }
    BodyRecord& b = im.bodies[id];
    b.Reset();
    b.used = true;
    b.motion = desc.motion;
    // A mass of zero or less becomes 1, since Bullet treats a massless body as immovable.
    b.mass = desc.mass > 0.0f ? desc.mass : 1.0f;
    b.useGravity = desc.useGravity;
    b.user = user;
    b.pose = desc.pose;
    b.velocity = desc.velocity;
    b.angularVelocity = desc.angularVelocity;
    ++im.liveBodies;
    // Static and kinematic bodies are only a record; the Bullet objects belong to their colliders.
    // The `rigid` pointer is therefore set for dynamic bodies alone, and the other methods branch
    // on it.
    if (b.motion != Motion::Dynamic) return id;
    ++im.dynamicBodies;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // Bullet needs a shape and a non-zero inertia before the first solid arrives. This small ball
    // supplies both: for mass 1 its inertia is 0.4 * 1 * 0.05 * 0.05 = 0.001 about each axis.
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    btVector3 inertia(0, 0, 0);
    b.placeholder->calculateLocalInertia(b.mass, inertia);
    b.rigid = std::make_unique<btRigidBody>(b.mass, nullptr, b.placeholder.get(), inertia);
    b.rigid->setWorldTransform(ToBullet(b.pose.position, b.pose.rotation));
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->setUserIndex(-1);
    b.rigid->setUserIndex2(static_cast<int>(id));
    // Without a solid collider it still falls, but touches nothing.
    im.world->addRigidBody(b.rigid.get(), kMovingGroup, 0);
    // Adding the body has just given it the world's gravity, so that is zeroed here. The flag
    // keeps later adds, such as those in RebuildCompound, and changes of the world's gravity from
    // bringing it back.
    if (!b.useGravity) {
        b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rigid->setGravity(btVector3(0, 0, 0));
    }
    b.rigid->setLinearVelocity(ToBullet(desc.velocity));
    // Angular velocity is in degrees per second on this interface and in the record, and in
    // radians inside Bullet: 180 goes in as about 3.14.
    b.rigid->setAngularVelocity(ToBullet(desc.angularVelocity * Mathf::Deg2Rad));
    return id;
}

// Bullet lets go of the body before Reset destroys it. The id is free for the next AddBody at
// once, so a collider still naming it would end up attached to a stranger.
void PhysicsWorld::RemoveBody(BodyId id) {
    Impl& im = *impl_;
    BodyRecord& b = im.bodies[id];
    assert(b.used && b.colliders.empty() && "a body's colliders go before the body");
    if (b.rigid) {
        im.world->removeRigidBody(b.rigid.get());
        --im.dynamicBodies;
    }
    b.Reset();
    --im.liveBodies;
    im.freeBodies.push_back(id);
}

// The compound holds the solid colliders; mass and inertia follow it.
void PhysicsWorld::Impl::RebuildCompound(BodyRecord& b) {
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // Children go in following the order of `solids`, so child index i in a Bullet contact is
    // solids[i]. ColliderOf depends on this match, and a change to `solids` has to be followed by
    // a rebuild.
    for (ColliderId c : b.solids) b.compound->addChildShape(At(c).local, At(c).btShape.get());
    btCollisionShape* shape = b.solids.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(b.mass, inertia);
    // The body is taken out and added again because its group and mask are given on adding: they
    // go from 0 to real ones with the first solid and back after the last. Leaving also drops
    // pairs and contacts cached for the old shape and its child indices.
    world->removeRigidBody(b.rigid.get());
    b.rigid->setCollisionShape(shape);
    b.rigid->setMassProps(b.mass, inertia);
    b.rigid->updateInertiaTensor();
    world->addRigidBody(b.rigid.get(), kMovingGroup, b.solids.empty() ? 0 : (kStaticGroup | kMovingGroup));
    if (!b.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
}

Pose PhysicsWorld::BodyPose(BodyId id) const { return impl_->bodies[id].pose; }

// Teleports a dynamic body. The interpolation transform is set as well so that the jump is not
// taken for motion, velocities are kept, and ReadBackDynamic moves the colliders at once instead
// of at the next step. For other bodies only the record changes; their colliders are moved through
// SetPose.
void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
    Impl& im = *impl_;
    BodyRecord& b = im.bodies[id];
    b.pose = pose;
    if (!b.rigid) return;
    b.rigid->setWorldTransform(ToBullet(pose.position, pose.rotation));
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->activate(true);
    im.world->updateSingleAabb(b.rigid.get());
    im.ReadBackDynamic(b);
}

// Bullet holds the current value for a dynamic body; the record keeps just what was last set and
// is not refreshed by the step.
Vector3 PhysicsWorld::Velocity(BodyId id) const {
    const BodyRecord& b = impl_->bodies[id];
    return b.rigid ? FromBullet(b.rigid->getLinearVelocity()) : b.velocity;
}

void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
    BodyRecord& b = impl_->bodies[id];
    b.velocity = v;
    if (!b.rigid) return;
    b.rigid->setLinearVelocity(ToBullet(v));
    // Only a non-zero velocity wakes the body, so writing zero to a sleeping one leaves it asleep.
    if (v.sqrMagnitude() > 0.0f) b.rigid->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord& b = impl_->bodies[id];
    return b.rigid ? FromBullet(b.rigid->getAngularVelocity()) * Mathf::Rad2Deg : b.angularVelocity;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& degreesPerSecond) {
    BodyRecord& b = impl_->bodies[id];
    b.angularVelocity = degreesPerSecond;
    if (!b.rigid) return;
    b.rigid->setAngularVelocity(ToBullet(degreesPerSecond * Mathf::Deg2Rad));
    if (degreesPerSecond.sqrMagnitude() > 0.0f) b.rigid->activate(true);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord& b = impl_->bodies[id];
    // A mass of zero or less is ignored and the old one stays. The rebuild is needed because the
    // inertia grows with the mass.
    b.mass = mass > 0.0f ? mass : b.mass;
    if (b.rigid) impl_->RebuildCompound(b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodyRecord& b = impl_->bodies[id];
    b.useGravity = on;
    if (!b.rigid) return;
    int flags = b.rigid->getFlags();
    b.rigid->setFlags(on ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    // The flag affects only what the world hands out later, so the body's present gravity is set
    // directly too. Waking it matters: a sleeping body would not start to fall.
    b.rigid->setGravity(on ? impl_->world->getGravity() : btVector3(0, 0, 0));
    b.rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord& b = impl_->bodies[id];
    // Static and kinematic bodies have no `rigid` and so answer false.
    return b.rigid && b.rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord& b = impl_->bodies[id];
    if (b.rigid) b.rigid->activate(true);
}

Motion PhysicsWorld::MotionOf(BodyId id) const { return impl_->bodies[id].motion; }

// ---- colliders -------------------------------------------------------------------------------

// The Bullet shape, at the record's scale (a mover's grown by its skin, so that dynamic bodies
// keep off it as other colliders do).
void PhysicsWorld::Impl::MakeShape(ColliderRecord& r) {
    // Sizes use the absolute scale, as a mirrored object still has positive extents; the mesh case
    // below takes the signed scale because its vertices really are mirrored. The signed scale is
    // also remembered so that SetPose can tell when this shape is out of date.
    const Vector3 s = Abs(r.pose.scale);
    r.scale = r.pose.scale;
    const float grow = r.contactOffset;
    switch (r.shape.type) {
    case ShapeType::Box: {
        // A flat box, say with size y = 0, gets a half extent of 0.0001 so that Bullet has some
        // thickness to work with. Place applies no such floor to the shape used by the exact
        // tests.
        const Vector3 half = Vector3::Max(Vector3::Scale(Abs(r.shape.size), s) * 0.5f, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBullet(half + Vector3(grow, grow, grow)));
        // Keeps Bullet's collision margin well inside thin boxes: a smallest half extent of 0.05
        // gives 0.01, while from 0.2 upwards the margin is 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        r.btShape = std::move(box);
        break;
    }
    case ShapeType::Sphere:
        // A ball stays a ball under uneven scale by following the largest axis: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        r.btShape = std::make_unique<btSphereShape>(r.shape.radius * std::max({s.x, s.y, s.z}) + grow);
        break;
    case ShapeType::Capsule: {
        const int k = r.upright ? 1 : r.shape.axis;
        const float radius = r.shape.radius * std::max(s[(k + 1) % 3], s[(k + 2) % 3]) + grow;
        // The height includes both caps, while Bullet wants only the part between them. Height 2,
        // radius 0.5 and skin 0.1 at scale 1 give radius 0.6 and 2 + 0.2 - 1.2 = 1. A height below
        // the diameter gives 0, a ball.
        const float cylinder = std::max(0.0f, r.shape.height * s[k] + 2.0f * grow - 2.0f * radius);
        if (k == 0) r.btShape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (k == 1) r.btShape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else r.btShape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        break;
    }
    case ShapeType::Mesh: {
        // Colliders with the same mesh share one triangle tree, built at unit scale by the first
        // of them. The entry stores its own handle to the mesh because Bullet reads the vertex and
        // index arrays in place; they must not be resized or moved while the tree exists.
        MeshShapes& m = meshes[r.shape.mesh.get()];
        if (!m.shape) {
            m.mesh = r.shape.mesh;
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(m.mesh->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.mesh->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = static_cast<int>(m.mesh->vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.mesh->vertices.data());
            part.m_vertexStride = sizeof(Vector3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            m.triangles = std::make_unique<btTriangleIndexVertexArray>();
            m.triangles->addIndexedMesh(part, PHY_INTEGER);
            m.shape = std::make_unique<btBvhTriangleMeshShape>(m.triangles.get(), true);
        }
        // Each collider wraps the shared tree in its own scale. The skin is not applied to meshes.
        r.btShape = std::make_unique<btScaledBvhTriangleMeshShape>(m.shape.get(), ToBullet(r.pose.scale));
        break;
    }
    }
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// The world shape and frame from the pose. What depends on the rotation and scale alone is worked
// out again only when they change: most things that move only move.
void PhysicsWorld::Impl::Place(ColliderRecord& r) {
    const Quaternion q = r.upright ? Quaternion::identity : r.pose.rotation;
    PlacedFrame& f = r.frame;
    const bool turned = !f.valid || !SameBits(f.rotation, q) || !SameBits(f.scale, r.pose.scale);
    if (turned) {
        const Vector3 s = Abs(r.pose.scale);
        const Vector3 offset = Vector3::Scale(r.shape.center, r.pose.scale);
        f.offset = r.upright ? offset : q * offset;
        switch (r.shape.type) {
        case ShapeType::Box:
            f.half = Vector3::Scale(Abs(r.shape.size), s) * 0.5f;
            f.extent = ExtentOf(q, f.half);
            break;
        case ShapeType::Sphere:
            f.radius = r.shape.radius * std::max({s.x, s.y, s.z});
            break;
        case ShapeType::Capsule: {
            const int k = r.upright ? 1 : r.shape.axis;
            f.radius = r.shape.radius * std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
            const float half = std::max(0.0f, r.shape.height * s[k] * 0.5f - f.radius);
            f.half = q * Axis(k) * half;
            break;
        }
        case ShapeType::Mesh:
            break;
        }
        f.rotation = q;
        f.scale = r.pose.scale;
        f.valid = true;
    }
    const Vector3 center = r.pose.position + f.offset;
    WorldShape& w = r.world;
    w.type = r.shape.type;
    switch (r.shape.type) {
    case ShapeType::Box:
        w.box = {center, q, f.half};
        w.bounds = {center - f.extent, center + f.extent};
        break;
    case ShapeType::Sphere:
        w.sphere = {center, f.radius};
        w.bounds = BoundsOf(w.sphere);
        break;
    case ShapeType::Capsule:
        w.capsule = {center - f.half, center + f.half, f.radius};
        w.bounds = BoundsOf(w.capsule);
        break;
    case ShapeType::Mesh:
        break;
    }
    // The frame's rotation is the one the record's frame was last made with.
    if (turned) r.transform = ToBullet(center, q);
    else r.transform.setOrigin(ToBullet(center));
    if (r.shape.type == ShapeType::Mesh) {
        btVector3 lo;
        btVector3 hi;
        // The scale lives in the shape; the frame carries only position and rotation.
        r.btShape->getAabb(r.transform, lo, hi);
        w.bounds = {FromBullet(lo), FromBullet(hi)};
    }
    const auto id = static_cast<ColliderId>(&r - colliders.data());
    if (grid.Contains(id)) grid.Update(id, w.bounds);
    else grid.Insert(id, w.bounds, GridTagOf(r));
}

void PhysicsWorld::Impl::UpdateBounds(ColliderRecord& r) {
    if (!r.object) return;
    // Moving a box in Bullet's tree is most of what a moved object costs, and reaching Bullet's
    // object at all a good part of the rest: while the pairs are ours, both wait until Bullet is
    // needed again.
    if (!BulletPairs()) {
        r.bulletStale = true;
        bulletBoundsStale = true;
        return;
    }
    r.object->setWorldTransform(r.transform);
    world->updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::SyncBulletBounds() {
    if (!bulletBoundsStale) return;
    for (ColliderRecord& r : colliders) {
        if (!r.used || !r.object) continue;
        if (r.bulletStale) BringToBullet(r);
        world->updateSingleAabb(r.object.get());
    }
    bulletBoundsStale = false;
}

// What Bullet would hold had every move reached it: the frame; for a kinematic body, where its
// step began (Moved) or, moved in an earlier step, where it stands (the step's end), and awake if
// it moved at all (nothing puts it to sleep while Bullet does not step).
void PhysicsWorld::Impl::BringToBullet(ColliderRecord& r) {
    r.object->setWorldTransform(r.transform);
    if (auto* rigid = btRigidBody::upcast(r.object.get())) {
        rigid->setInterpolationWorldTransform(r.movedStep == step ? r.movedFrom : r.transform);
        if (r.bulletMoved) rigid->activate(true);
    }
    r.bulletStale = false;
    r.bulletMoved = false;
}

// Runs after MakeShape and Place, as it uses both the shape and the transform they leave behind.
// Dynamic solids never come here; a trigger on a dynamic body does, already turned kinematic.
void PhysicsWorld::Impl::AddObject(ColliderId id) {
    ColliderRecord& r = At(id);
    const bool moving = r.motion != Motion::Static;
    if (moving && !r.trigger) {
        // Kinematic solids are bodies to Bullet, so that dynamic bodies feel how fast they move.
        auto rigid = std::make_unique<btRigidBody>(0.0f, nullptr, r.btShape.get());
        // A massless body is made static; kinematic is what it is.
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setWorldTransform(r.transform);
        rigid->setInterpolationWorldTransform(r.transform);
        rigid->setUserIndex(static_cast<int>(id));
        rigid->setUserIndex2(-1);
        world->addRigidBody(rigid.get(), kMovingGroup, kStaticGroup | kMovingGroup);
        // Bullet works out a kinematic body's speed only while it is awake. It sleeps after being
        // added and is woken by Moved, which keeps a world full of idle kinematic colliders cheap.
        rigid->setActivationState(ISLAND_SLEEPING);
        r.object = std::move(rigid);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.btShape.get());
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(r.transform);
    object->setUserIndex(static_cast<int>(id));
    object->setUserIndex2(-1);
    object->setActivationState(ISLAND_SLEEPING);
    // Static objects look only for moving ones, so two static colliders never form a pair and
    // never raise an event, even when one is a trigger.
    world->addCollisionObject(object.get(), moving ? kMovingGroup : kStaticGroup,
                              moving ? (kStaticGroup | kMovingGroup) : kMovingGroup);
    r.object = std::move(object);
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    Impl& im = *impl_;
    ColliderId id;
    if (!im.freeColliders.empty()) {
        id = im.freeColliders.back();
        im.freeColliders.pop_back();
    } else {
        id = static_cast<ColliderId>(im.colliders.size());
        im.colliders.emplace_back();
    }
    ColliderRecord& r = im.At(id);
    r = ColliderRecord{};
    r.used = true;
    r.serial = im.nextSerial++;
    r.shape = desc.shape;
    r.trigger = desc.trigger;
    r.upright = desc.upright;
    r.layer = desc.layer & 31;
    r.body = desc.body;
    r.contactOffset = std::max(0.0f, desc.contactOffset);
    r.user = desc.user;
    r.pose = desc.pose;
    r.motion = desc.body == kNone ? Motion::Static : im.bodies[desc.body].motion;
    // Triangle meshes are static ground and walls whatever they hang on.
    if (r.shape.type == ShapeType::Mesh) {
        if (!r.shape.mesh || r.shape.mesh->indices.size() < 3) r.shape = ShapeDesc{};
        else r.motion = Motion::Static;
    }
    im.MakeShape(r);
    im.Place(r);
    ++im.liveColliders;
    if (r.shape.type == ShapeType::Mesh) ++im.meshColliders;
    im.widestContactOffset = std::max(im.widestContactOffset, r.contactOffset);
    if (r.trigger) ++im.liveTriggers;
    if (r.upright) im.movers.push_back(id);
    if (r.body != kNone) im.bodies[r.body].colliders.push_back(id);

    if (r.motion == Motion::Dynamic) {
        BodyRecord& b = im.bodies[r.body];
        const btTransform bodyFrame = ToBullet(b.pose.position, b.pose.rotation);
        r.local = bodyFrame.inverse() * r.transform;
        if (!r.trigger) {
            b.solids.push_back(id);
            im.RebuildCompound(b);
            im.grid.SetTag(id, GridTagOf(r));
            return id;
        }
        // A trigger on a dynamic body follows it as an object of its own.
        r.motion = Motion::Kinematic;
    }
    im.AddObject(id);
    im.grid.SetTag(id, GridTagOf(r));
    if (r.motion != Motion::Static) {
        r.pairingSlot = static_cast<std::uint32_t>(im.pairing.size());
        im.pairing.push_back(id);
    }
    return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& im = *impl_;
    ColliderRecord& r = im.At(id);
    assert(r.used);
    if (r.object) {
        im.world->removeCollisionObject(r.object.get());
    } else if (r.body != kNone) {
        BodyRecord& b = im.bodies[r.body];
        b.solids.erase(std::find(b.solids.begin(), b.solids.end(), id));
        im.RebuildCompound(b);
    }
    if (r.body != kNone) {
        auto& list = im.bodies[r.body].colliders;
        list.erase(std::find(list.begin(), list.end(), id));
    }
    if (r.upright) im.movers.erase(std::find(im.movers.begin(), im.movers.end(), id));
    if (r.pairingSlot != kNone) {
        const ColliderId last = im.pairing.back();
        im.pairing[r.pairingSlot] = last;
        im.At(last).pairingSlot = r.pairingSlot;
        im.pairing.pop_back();
    }
    im.grid.Remove(id);
    --im.liveColliders;
    if (r.shape.type == ShapeType::Mesh) --im.meshColliders;
    if (r.trigger) --im.liveTriggers;
    r = ColliderRecord{};
    im.freeColliders.push_back(id);
}

void PhysicsWorld::SetPose(ColliderId id, const Pose& pose) {
    Impl& im = *impl_;
    ColliderRecord& r = im.At(id);
    // Solids on a dynamic body are ignored here, as SetBodyPose and the step move them. Below,
    // Moved has to run before the pose is overwritten, because it saves the old transform.
    if (r.pose == pose || !r.object) return;
    im.Moved(id);
    const bool rescaled = !(pose.scale == r.scale);
    r.pose = pose;
    if (rescaled) {
        im.MakeShape(r);
        r.object->setCollisionShape(r.btShape.get());
        // The pairs of this object may hold contact algorithms made for the old shape, which has
        // just been destroyed. Cleaning them makes Bullet create new ones on the next pass.
        im.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(), im.dispatcher.get());
    }
    im.Place(r);
    im.UpdateBounds(r);
}

// Remembers where a collider was before its first move of the step.
void PhysicsWorld::Impl::Moved(ColliderId id) {
    ColliderRecord& r = At(id);
    if (r.movedStep == step) return;
    r.movedStep = step;
    r.movedFrom = r.transform;
    moved.push_back(id);
    if (!BulletPairs()) {
        // Left for BringToBullet.
        r.bulletStale = r.bulletMoved = true;
        bulletBoundsStale = true;
        return;
    }
    if (auto* rigid = btRigidBody::upcast(r.object.get())) {
        rigid->setInterpolationWorldTransform(r.transform);
        rigid->activate(true);
    }
}

const Pose& PhysicsWorld::PoseOf(ColliderId id) const { return impl_->At(id).pose; }
void* PhysicsWorld::UserOf(ColliderId id) const { return impl_->At(id).user; }
bool PhysicsWorld::IsTrigger(ColliderId id) const { return impl_->At(id).trigger; }
ColliderId PhysicsWorld::GroundOf(ColliderId mover) const { return impl_->At(mover).ground; }

// Dynamic bodies write their pose back; their colliders and followers go with them.
void PhysicsWorld::Impl::ReadBackDynamic(BodyRecord& b) {
    const btTransform& frame = b.rigid->getWorldTransform();
    b.pose.position = FromBullet(frame.getOrigin());
    b.pose.rotation = FromBullet(frame.getRotation());
    for (ColliderId c : b.colliders) {
        ColliderRecord& r = At(c);
        const btTransform placed = frame * r.local;
        r.transform = placed;
        r.frame.valid = false;  // the frame below is made again from the pose
        const Vector3 center = FromBullet(placed.getOrigin());
        const Quaternion q = FromBullet(placed.getRotation());
        // The pose is the collider object's: its centre offset taken back out.
        r.pose.rotation = r.upright ? r.pose.rotation : q;
        const Vector3 offset = Vector3::Scale(r.shape.center, r.pose.scale);
        r.pose.position = center - (r.upright ? offset : q * offset);
        Place(r);
        if (r.object) UpdateBounds(r);
    }
}

// ---- the step --------------------------------------------------------------------------------

// Movers standing on something that moved since the last step move with it.
void PhysicsWorld::Impl::CarryMovers() {
    for (ColliderId m : movers) {
        ColliderRecord& r = At(m);
        if (r.ground == kNone) continue;
        const ColliderRecord& g = At(r.ground);
        // The ground may have been removed, or its slot given to another collider, since it was
        // noted; the used flag and the serial rule out both. The last test skips ground that has
        // not moved in this step.
        if (!g.used || g.serial != r.groundSerial || g.movedStep != step) continue;
        // The ground's motion in world space, turning included. If it makes a half turn about the
        // vertical axis through the origin, a mover at (2, 1, 0) is shifted by (-4, 0, 0). Only
        // the mover's position follows; it does not turn with the ground.
        const btTransform delta = g.transform * g.movedFrom.inverse();
        const btVector3 from = r.transform.getOrigin();
        const Vector3 offset = FromBullet(delta * from - from);
        // Saves the mover's old transform before it changes and marks it as moved in this step. A
        // mover standing on this one is therefore carried too, provided it comes later in the
        // list.
        Moved(m);
        r.pose.position += offset;
        Place(r);
        UpdateBounds(r);
    }
}

bool PhysicsWorld::Impl::Touching(const ColliderRecord& a, const ColliderRecord& b) const {
    const float tol = a.contactOffset + b.contactOffset + kContactSlop;
    const WorldShape& x = a.world;
    const WorldShape& y = b.world;
    switch (x.type) {
    case ShapeType::Sphere:
        if (y.type == ShapeType::Sphere) return Separate(x.sphere, y.sphere).distance <= tol;
        if (y.type == ShapeType::Capsule) return Within(x.sphere, y.capsule, tol);
        if (y.type == ShapeType::Box) return Gap(x.sphere, y.box) <= tol;
        break;
    case ShapeType::Capsule:
        if (y.type == ShapeType::Sphere) return Within(y.sphere, x.capsule, tol);
        if (y.type == ShapeType::Capsule) return Within(x.capsule, y.capsule, tol);
        if (y.type == ShapeType::Box) return Gap(x.capsule, y.box) <= tol;
        break;
    case ShapeType::Box:
        if (y.type == ShapeType::Sphere) return Gap(y.sphere, x.box) <= tol;
        if (y.type == ShapeType::Capsule) return Gap(y.capsule, x.box) <= tol;
        if (y.type == ShapeType::Box) return Near(x.box, y.box, tol);
        break;
    case ShapeType::Mesh:
        break;
    }
    return false;
}

// Each moving collider asks the grid for what its box meets, grown by the widest tolerance a pair
// can have, and the candidates are tested exactly. A pair of two moving colliders is tested from
// the one of lower id (both boxes grown alike, so each finds the other).
void PhysicsWorld::Impl::GridPairs() {
    for (const ColliderId id : pairing) {
        const ColliderRecord& r = colliders[id];
        const Aabb reach = r.world.bounds.Grown(r.contactOffset + widestContactOffset + kContactSlop);
        const std::uint32_t touches = matrix[static_cast<std::size_t>(r.layer)];
        // Filter() on the records: the layers from the grid's tag, then the bodies.
        const ProximityGrid::Skip skip{.allOf = kTagObject, .lowOf = kTagMoving, .low = id, .self = id};
        grid.Query(reach, skip, [&](std::uint32_t other, std::uint16_t tag) {
            if (other == id || !(tag & kTagObject) || ((tag & kTagMoving) && other < id)) return;
            if (!((touches >> TagLayer(tag)) & 1u)) return;
            if (r.body != kNone && colliders[other].body == r.body) return;
            TouchPair(id, other);
        });
    }
}

void PhysicsWorld::Impl::TouchPair(ColliderId a, ColliderId b) {
    const ColliderRecord& ra = At(a);
    const ColliderRecord& rb = At(b);
    if (Touching(ra, rb)) pairs.Touch(ra.serial, a, rb.serial, b, ra.trigger || rb.trigger);
}

namespace {
// Translates a Bullet contact back to a collider. An object of its own answers directly; for a
// dynamic body the child index picks the solid. A child outside the list gives kNone, and the
// callers skip that contact.
ColliderId ColliderOf(const PhysicsWorld::Impl& im, const btCollisionObject* o, int child) {
    const int c = o->getUserIndex();
    if (c >= 0) return static_cast<ColliderId>(c);
    const BodyRecord& b = im.bodies[static_cast<std::size_t>(o->getUserIndex2())];
    return child >= 0 && static_cast<std::size_t>(child) < b.solids.size() ? b.solids[static_cast<std::size_t>(child)] : kNone;
}
} // namespace

// Triangle meshes: Bullet's own contact algorithm, kept in the pair between steps.
void PhysicsWorld::Impl::TouchMeshPair(btBroadphasePair& pair, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    // The algorithm is made on the first pass and then belongs to the pair: it is released when
    // the boxes part, or when SetPose cleans the pairs after a change of scale.
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher->findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold* m = manifolds[i];
        // A manifold may name the two objects in the opposite order to the pair. Its point indices
        // then belong to the other side and have to be exchanged before ColliderOf uses them.
        const bool swapped = m->getBody0() != o0;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const ColliderId a = ColliderOf(*this, o0, swapped ? point.m_index1 : point.m_index0);
            const ColliderId b = ColliderOf(*this, o1, swapped ? point.m_index0 : point.m_index1);
            if (a == kNone || b == kNone) continue;
            // A mover's Bullet shape carries its skin already.
            if (point.getDistance() <= 2.0f * kContactSlop)
                pairs.Touch(At(a).serial, a, At(b).serial, b, At(a).trigger || At(b).trigger);
        }
    }
}

// Pairs Bullet tested for dynamic bodies.
void PhysicsWorld::Impl::ReadManifolds() {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Manifolds from TouchMeshPair are in the dispatcher's list as well. Two collider indices
        // mark them; what is left involves at least one dynamic body.
        if (o0->getUserIndex() >= 0 && o1->getUserIndex() >= 0) continue;  // ours, already counted
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > kContactSlop) continue;
            const ColliderId a = ColliderOf(*this, o0, point.m_index0);
            const ColliderId b = ColliderOf(*this, o1, point.m_index1);
            if (a == kNone || b == kNone) continue;
            pairs.Touch(At(a).serial, a, At(b).serial, b, At(a).trigger || At(b).trigger);
            // One close enough contact settles the manifold, so the remaining points are not
            // looked at.
            break;
        }
    }
}

void PhysicsWorld::Step(float dt, std::vector<ContactEvent>& events) {
    Impl& im = *impl_;
    if (!(dt > 0.0f)) return;
    im.CarryMovers();
    im.pairs.Begin();
    if (!im.BulletPairs()) {
        im.GridPairs();
    } else if (im.dynamicBodies == 0) {
        // Nothing to integrate: only the broadphase and the pair pass.
        im.SyncBulletBounds();
        im.broadphase->calculateOverlappingPairs(im.dispatcher.get());
        im.dispatcher->dispatchAllCollisionPairs(im.broadphase->getOverlappingPairCache(), im.world->getDispatchInfo(),
                                                im.dispatcher.get());
    } else {
        im.SyncBulletBounds();
        const int steps = std::clamp(static_cast<int>(std::ceil(dt / kSubStep - 1e-3f)), 1, kMaxSubSteps);
        const float h = dt / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            im.world->stepSimulation(h, 0, h);
            for (BodyRecord& b : im.bodies)
                if (b.used && b.rigid && b.rigid->isActive()) im.ReadBackDynamic(b);
            im.ReadManifolds();
        }
    }
    // Kinematic bodies stand still from here until they are moved again.
    for (ColliderId id : im.moved) {
        ColliderRecord& r = im.At(id);
        if (!r.used || r.bulletStale) continue;  // a stale one is brought up to date as a whole
        if (auto* rigid = btRigidBody::upcast(r.object.get())) rigid->setInterpolationWorldTransform(r.transform);
    }
    im.moved.clear();
    ++im.step;

    im.changes.clear();
    im.pairs.Finish([&](std::uint32_t serial, ColliderId id) { return im.At(id).used && im.At(id).serial == serial; },
                    im.changes);
    for (const auto& c : im.changes) {
        events.push_back({c.pair.trigger, c.enter, im.At(c.pair.idA).user, im.At(c.pair.idB).user});
        ++im.contactEvents;
    }
}

PhysicsCounts PhysicsWorld::Counts() const {
    const Impl& im = *impl_;
    return {im.liveBodies, im.liveColliders, im.liveTriggers, im.pairs.Count(), im.contactEvents};
}

} // namespace engine::physics

namespace engine::physics {

namespace {

// The surface of a world shape as triangles (curved ones coarsely: the bake needs where one can
// walk, not how round a ball is).
void AddTriangles(const ColliderRecord& r, std::vector<float>& vertices, std::vector<int>& triangles) {
    // Output is appended, so indices start after the vertices already there: 24 floats in the list
    // are 8 vertices, and the first new one is number 8.
    const auto first = static_cast<int>(vertices.size() / 3);
    auto vertex = [&](const Vector3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    };
    auto triangle = [&](int a, int b, int c) { triangles.insert(triangles.end(), {first + a, first + b, first + c}); };
    const WorldShape& w = r.world;
    switch (w.type) {
    case ShapeType::Box: {
        // The bits of `i` choose the signs of x, y and z: corner 5, binary 101, is at +x, -y, +z.
        // The face table below counts on this numbering.
        for (int i = 0; i < 8; ++i)
            vertex(w.box.center + Rotate(w.box.rotation, Vector3((i & 1) ? w.box.half.x : -w.box.half.x,
                                                                 (i & 2) ? w.box.half.y : -w.box.half.y,
                                                                 (i & 4) ? w.box.half.z : -w.box.half.z)));
        // Faces wound counter-clockwise seen from outside, as Recast reads "up".
        static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5}, {0, 4, 6, 2}};
        // Splits a quad along its first diagonal. For the top face 2, 6, 7 the edges run along +z
        // and then diagonally to +x +z, and their cross product points along +y, outwards.
        for (const auto& f : faces) {
            triangle(f[0], f[1], f[2]);
            triangle(f[0], f[2], f[3]);
        }
        break;
    }
    case ShapeType::Sphere:
    case ShapeType::Capsule: {
        // Half a sphere of rings round each end of the segment (the same point for a ball), the
        // upper half round the higher end.
        const bool ball = w.type == ShapeType::Sphere;
        const Vector3 a = ball ? w.sphere.center : w.capsule.a;
        const Vector3 b = ball ? w.sphere.center : w.capsule.b;
        const Vector3 high = b.y >= a.y ? b : a;
        const Vector3 low = b.y >= a.y ? a : b;
        const float radius = ball ? w.sphere.radius : w.capsule.radius;
        constexpr int kAround = 8;
        constexpr int kRings = 8;  // 0-3 over the high end (pole to equator), 4-7 under the low end
        for (int ring = 0; ring < kRings; ++ring) {
            // The polar angle goes 0, 30, 60, 90 degrees over the high end and 90, 120, 150, 180
            // under the low end. The equator appears twice, once at each end, and the band between
            // rings 3 and 4 forms the wall. The rings lie level in the world even when the capsule
            // leans.
            const float phi = Mathf::PI * static_cast<float>(ring < 4 ? ring : ring - 1) / 6.0f;
            const Vector3& end = ring < 4 ? high : low;
            for (int k = 0; k < kAround; ++k) {
                const float theta = 2.0f * Mathf::PI * static_cast<float>(k) / kAround;
                vertex(end + Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)) * radius);
            }
        }
        for (int ring = 0; ring + 1 < kRings; ++ring)
            for (int k = 0; k < kAround; ++k) {
                // The modulo closes the ring: after k = 7 the neighbour is 0. At the poles eight
                // vertices share one point, and for a ball both equators coincide, so some of
                // these triangles have no area.
                const int p = ring * kAround + k;
                const int q = ring * kAround + (k + 1) % kAround;
                triangle(p, q, q + kAround);
                triangle(p, q + kAround, p + kAround);
            }
        break;
    }
    case ShapeType::Mesh: {
        const Vector3 s = r.pose.scale;
        // The record's transform holds the centre and rotation but no scale, so the scale is
        // applied to the vertices by hand before turning them.
        const Quaternion q = FromBullet(r.transform.getRotation());
        const Vector3 origin = FromBullet(r.transform.getOrigin());
        for (const Vector3& v : r.shape.mesh->vertices) vertex(origin + Rotate(q, Vector3::Scale(v, s)));
        // The bound drops an incomplete triple at the end of the index list.
        for (std::size_t i = 0; i + 2 < r.shape.mesh->indices.size(); i += 3)
            triangle(static_cast<int>(r.shape.mesh->indices[i]), static_cast<int>(r.shape.mesh->indices[i + 1]),
                     static_cast<int>(r.shape.mesh->indices[i + 2]));
        break;
    }
    }
}

} // namespace

void PhysicsWorld::StaticTriangles(std::uint32_t layers, std::vector<float>& vertices, std::vector<int>& triangles) const {
    std::vector<const ColliderRecord*> ground;
    for (const ColliderRecord& r : impl_->colliders)
        if (r.used && r.motion == Motion::Static && !r.trigger && ((layers >> r.layer) & 1u)) ground.push_back(&r);
    std::sort(ground.begin(), ground.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (const ColliderRecord* r : ground) AddTriangles(*r, vertices, triangles);
}

} // namespace engine::physics

namespace engine::physics {

// Appends two points for each line, so a circle of 16 sides adds 32. Triggers and colliders of
// moving bodies are drawn as well.
void PhysicsWorld::Outlines(std::vector<Vector3>& segments) const {
    auto line = [&](const Vector3& a, const Vector3& b) { segments.insert(segments.end(), {a, b}); };
    // A circle of radius r round `centre` in the plane of unit axes u and v.
    auto circle = [&](const Vector3& centre, const Vector3& u, const Vector3& v, float r) {
        constexpr int kSides = 16;
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
            const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / kSides;
            line(centre + (u * std::cos(a0) + v * std::sin(a0)) * r, centre + (u * std::cos(a1) + v * std::sin(a1)) * r);
        }
    };
    std::vector<float> vertices;
    std::vector<int> triangles;
    for (const ColliderRecord& r : impl_->colliders) {
        if (!r.used) continue;
        const WorldShape& w = r.world;
        switch (w.type) {
        case ShapeType::Box: {
            auto corner = [&](int i) {
                return w.box.center + Rotate(w.box.rotation, Vector3((i & 1) ? w.box.half.x : -w.box.half.x,
                                                                     (i & 2) ? w.box.half.y : -w.box.half.y,
                                                                     (i & 4) ? w.box.half.z : -w.box.half.z));
            };
            // Draws an edge only from the corner where the bit is clear, so it comes once: 8
            // corners times 3 directions, halved, are 12 edges. Corner 1 is joined to 3 and 5.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) line(corner(i), corner(i | bit));
            break;
        }
        case ShapeType::Sphere:
            circle(w.sphere.center, Vector3::right, Vector3::up, w.sphere.radius);
            circle(w.sphere.center, Vector3::up, Vector3::forward, w.sphere.radius);
            circle(w.sphere.center, Vector3::forward, Vector3::right, w.sphere.radius);
            break;
        case ShapeType::Capsule: {
            const Vector3 axis = Unit(w.capsule.b - w.capsule.a);
            // A capsule as short as its caps has both ends in one point and thus no direction; up
            // is used so that the circles still have a plane.
            const Vector3 n = axis.sqrMagnitude() > 0 ? axis : Vector3::up;
            // Needs a helper axis that is not nearly parallel to `n`, or the cross product would
            // vanish. An upright capsule has n.y = 1, so right is used and `u` becomes (0, 0, -1).
            const Vector3 u = Unit(Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::up : Vector3::right));
            const Vector3 v = Vector3::Cross(n, u);
            for (const Vector3& end : {w.capsule.a, w.capsule.b}) {
                circle(end, u, v, w.capsule.radius);
                circle(end, u, n, w.capsule.radius);
                circle(end, v, n, w.capsule.radius);
            }
            for (const Vector3& side : {u, -u, v, -v}) line(w.capsule.a + side * w.capsule.radius, w.capsule.b + side * w.capsule.radius);
            break;
        }
        case ShapeType::Mesh: {
            // The two buffers are shared by the meshes to save allocations, and emptied first so
            // that triangles of an earlier mesh are not drawn again.
            vertices.clear();
            triangles.clear();
            AddTriangles(r, vertices, triangles);
            auto at = [&](int i) { return Vector3(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]); };
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
                line(at(triangles[t]), at(triangles[t + 1]));
                line(at(triangles[t + 1]), at(triangles[t + 2]));
                line(at(triangles[t + 2]), at(triangles[t]));
            }
            break;
        }
        }
    }
}

} // namespace engine::physics
