#pragma once
// The server's insides, shared by its source files (step and contacts, queries, the character
// sweep). Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/physics/ContactPairs.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ProximityGrid.h"

namespace engine::physics {

// Filter groups: static colliders never pair with each other (two statics produce nothing, and a
// static trigger has nothing to react to in static geometry), everything else pairs with all.
enum FilterGroup : int { kStaticGroup = 1, kMovingGroup = 2 };

// Extra size of every broadphase box, so that a pair exists a little before its shapes touch.
inline constexpr float kBoundsMargin = 0.02f;
// Two colliders closer than this (plus their contact offsets) touch.
inline constexpr float kContactSlop = 0.001f;

// A collider's shape placed in the world: the member its type names, and its box.
struct WorldShape {
    Aabb bounds;
    union {
        Sphere sphere;
        Capsule capsule;
        Box box;
    };
    ShapeType type = ShapeType::Box;
    WorldShape() : box() {}
};
static_assert(std::is_trivially_copyable_v<Sphere> && std::is_trivially_copyable_v<Capsule> && std::is_trivially_copyable_v<Box>);

// What placing a collider worked out from its rotation and scale, kept for the next placing at the
// same rotation and scale.
struct PlacedFrame {
    bool valid = false;
    Quaternion rotation;  // the one its frame is made with (none for a mover: it stands upright)
    Vector3 scale;
    Vector3 offset;  // of the shape's centre from the position
    Vector3 half;    // a box's half sizes; a capsule's half segment, centre to end
    Vector3 extent;  // how far a box reaches from its centre along the world axes
    float radius = 0.0f;
};

// A record starts on a cache line, with what the tests of other colliders read of it (a mover's
// gathering, the step's pairs) in its first two: in a crowd those are read for every neighbour.
struct alignas(64) ColliderRecord {
    WorldShape world;
    BodyId body = kNone;
    std::uint32_t serial = 0;
    float contactOffset = 0.0f;
    bool trigger = false;
    bool used = false;
    bool upright = false;
    Motion motion = Motion::Static;
    int layer = 0;
    ShapeDesc shape;
    void* user = nullptr;
    Pose pose;
    Vector3 scale;  // the scale the Bullet shape was made for
    PlacedFrame frame;
    btTransform transform = btTransform::getIdentity();  // the shape's frame in the world (centre applied)
    std::unique_ptr<btCollisionShape> btShape;
    // Its own broadphase object; none for the solid colliders of a dynamic body (they are children
    // of the body's compound shape).
    std::unique_ptr<btCollisionObject> object;
    btTransform local = btTransform::getIdentity();  // in its dynamic body's frame
    // A kinematic or static collider's last move: the step it happened in and where from, so
    // movers standing on it can be carried along.
    std::uint64_t movedStep = ~0ull;
    btTransform movedFrom = btTransform::getIdentity();
    // While the pairs are ours, Bullet's object is not told of moves (UpdateBounds, Moved) until
    // it is needed: whether it lags, and whether it moved meanwhile.
    bool bulletStale = false;
    bool bulletMoved = false;
    // Where it stands in the list of colliders the step pairs from (kNone: not there).
    std::uint32_t pairingSlot = kNone;
    // Movers: what the last move left it standing on; the slope limit of the last move and the
    // least normal's rise it allows.
    ColliderId ground = kNone;
    std::uint32_t groundSerial = 0;
    float slopeLimit = std::numeric_limits<float>::quiet_NaN();
    float minNormalY = 0.0f;
};

struct BodyRecord {
    bool used = false;
    Motion motion = Motion::Kinematic;
    float mass = 1.0f;
    bool useGravity = true;
    void* user = nullptr;
    Pose pose;
    Vector3 velocity;
    Vector3 angularVelocity;
    std::vector<ColliderId> colliders;  // every collider on the body
    // Dynamic bodies only.
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // while it has no solid collider
    std::vector<ColliderId> solids;                 // compound child i is solids[i]

    // Back to a fresh record; the lists keep their room, so that a slot used again (a pooled
    // object switched off and on) allocates nothing.
    void Reset() {
        std::vector<ColliderId> keptColliders = std::move(colliders), keptSolids = std::move(solids);
        *this = BodyRecord{};
        keptColliders.clear();
        keptSolids.clear();
        colliders = std::move(keptColliders);
        solids = std::move(keptSolids);
    }
};

// Bullet's triangle data for one mesh, made once and shared by every collider of that mesh.
struct MeshShapes {
    std::shared_ptr<const TriangleMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// What the proximity grid keeps beside each collider, so that the step's pairs and a mover's
// gathering pass over most candidates without looking them up: these bits and the layer above them.
enum GridTagBit : std::uint16_t { kTagTrigger = 1, kTagMoving = 2, kTagObject = 4 };
inline constexpr int kTagLayerShift = 8;
inline std::uint16_t GridTagOf(const ColliderRecord& r) {
    return static_cast<std::uint16_t>((r.trigger ? kTagTrigger : 0) | (r.motion != Motion::Static ? kTagMoving : 0) |
                                      (r.object ? kTagObject : 0) | (r.layer << kTagLayerShift));
}
inline int TagLayer(std::uint16_t tag) { return tag >> kTagLayerShift; }

// What a mover's sweep needs of a collider near its move, copied together so that the sweeps walk
// one small array.
struct Blocker {
    WorldShape shape;
    ColliderId id = kNone;
    const ColliderRecord* record = nullptr;
};

class Dispatcher;

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Records.
    ColliderRecord& At(ColliderId id) { return colliders[id]; }
    const ColliderRecord& At(ColliderId id) const { return colliders[id]; }
    void Place(ColliderRecord& r);
    void MakeShape(ColliderRecord& r);
    void UpdateBounds(ColliderRecord& r);
    void AddObject(ColliderId id);
    void RebuildCompound(BodyRecord& b);
    void ReadBackDynamic(BodyRecord& b);
    bool Filter(const btCollisionObject* a, const btCollisionObject* b) const;
    int LayerOfObject(const btCollisionObject* o) const;
    BodyId BodyOfObject(const btCollisionObject* o) const;

    // Step.
    // Whether Bullet finds this step's pairs: only dynamic bodies (its solver) and triangle meshes
    // (its contact algorithm) need it. Without them the pairs are ours (GridPairs), and Bullet's
    // boxes are brought up to date only once it needs them again (SyncBulletBounds).
    bool BulletPairs() const { return dynamicBodies > 0 || meshColliders > 0; }
    void GridPairs();
    void SyncBulletBounds();
    void BringToBullet(ColliderRecord& r);
    void CarryMovers();
    void TouchPair(ColliderId a, ColliderId b);
    void TouchMeshPair(btBroadphasePair& pair, const btDispatcherInfo& info);
    void ReadManifolds();
    bool Touching(const ColliderRecord& a, const ColliderRecord& b) const;
    // A mover or kinematic collider moved by the server itself.
    void Moved(ColliderId id);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<ColliderRecord> colliders;
    std::vector<ColliderId> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<BodyId> freeBodies;
    std::map<const TriangleMesh*, MeshShapes> meshes;
    std::vector<ColliderId> movers;
    std::vector<ColliderId> pairing;  // colliders with their own broadphase object that move, in no order
    std::vector<ColliderId> moved;  // static and kinematic colliders moved since the last step
    std::vector<Blocker> blockers;  // what the move in hand may meet (CharacterSweep.cpp)
    mutable ProximityGrid grid;  // every collider, for the small-region questions (queries stamp it)

    std::array<std::uint32_t, 32> matrix;
    ContactPairs pairs;
    std::vector<ContactPairs::Change> changes;  // of the last step; kept, so that a step allocates nothing
    std::uint32_t nextSerial = 1;
    std::uint64_t step = 0;
    std::size_t dynamicBodies = 0;
    std::size_t meshColliders = 0;
    bool bulletBoundsStale = false;
    float widestContactOffset = 0.0f;  // of every collider so far
    std::size_t liveColliders = 0;
    std::size_t liveTriggers = 0;
    std::size_t liveBodies = 0;
    std::uint64_t contactEvents = 0;
};

} // namespace engine::physics
