#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh, as one of the world's crowd: it steers round the
// other agents and the mesh's edges toward its destination, and stops within stoppingDistance of
// it. The crowd moves every agent in the navigation step of each frame (after physics, before the
// contacts are heard) and puts the object's transform there, turned toward where it goes.
//
// Enabled on an active object, the agent is placed at the nearest mesh point (within 2 m across
// and 3 m up or down); with none, or no mesh in the scene, it stays off the mesh
// (isOnNavMesh() false) and SetDestination and Warp fail quietly until it is enabled again near
// the mesh. Disabled, it leaves the crowd and the object is free to be moved by anything else.
// Changes to the fields are taken at the next step.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;              // top speed, m/s
    float acceleration = 8.0f;       // m/s²
    float angularSpeed = 120.0f;     // how fast it turns to face its way, degrees/s
    float stoppingDistance = 0.0f;   // it stops this near its destination, metres
    float radius = 0.5f;             // the room it takes among the crowd, metres
    float height = 2.0f;
    bool updateRotation = true;      // turn the object toward its way

    // Walk to the mesh point nearest `target`; false when it is off the mesh or there is none.
    bool SetDestination(const Vector3& target);
    // Put the agent (and its object) at the mesh point nearest `position` at once, without a path;
    // false, and nothing moved, when there is none near.
    bool Warp(const Vector3& position);
    // Stop where it is: no destination.
    void ResetPath();

    // m/s, zero while off the mesh.
    Vector3 velocity() const;
    bool isOnNavMesh() const { return agent_ >= 0; }
    bool hasPath() const;
    // Along its path to the destination, metres; 0 without one.
    float remainingDistance() const;
    Vector3 destination() const { return destination_; }

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    int agent_ = -1;         // in the crowd
    std::size_t slot_ = 0;   // in the system's list
    Vector3 destination_;
    float sentSpeed_ = 0.0f, sentAcceleration_ = 0.0f, sentRadius_ = 0.0f, sentHeight_ = 0.0f;
};

} // namespace engine
