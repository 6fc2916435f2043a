#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class StructDecl;

// A knot of a path, in the path object's space (metres): where the path passes, and the handles
// before and after it, relative to the knot (a zero handle makes a sharp corner).
struct BezierKnot {
    Vector3 position;
    Vector3 tangentIn;
    Vector3 tangentOut;
    float roll = 0.0f;  // degrees about the path's direction at this knot
    static void Reflect(StructDecl& d);
};

// A path of cubic Bezier segments through its knots, queried by distance along it. Distances in
// metres from the first knot; any distance wraps round (past the end it starts again from the
// first knot, below 0 it counts back from the end), so a runner can keep counting. The path
// object's position and rotation place it in the world; its scale is ignored.
class BezierPath : public Behaviour {
public:
    std::vector<BezierKnot> knots;
    bool looped = false;  // a last segment joins the last knot back to the first
    int resolution = 24;  // samples per segment for lengths (1-200)

    // Length of the whole path; 0 with fewer than two knots.
    float PathLength() const;
    Vector3 PointAtDistance(float distance) const;
    // Facing along the path (+z forward), up as near world up as it can be, turned by the roll.
    Quaternion RotationAtDistance(float distance) const;
    // Call after changing knots from code (data-loaded paths build themselves).
    void Rebuild() const;

    static void Reflect(TypeDecl& d);
    void Awake() override { Rebuild(); }

private:
    struct Sample {
        float distance = 0.0f;
        int segment = 0;
        float t = 0.0f;
    };
    int SegmentCount() const;
    Vector3 LocalPoint(int segment, float t) const;
    Vector3 LocalTangent(int segment, float t) const;
    const Sample* Locate(float distance, float& t, int& segment) const;

    mutable std::vector<Sample> table_;
};

} // namespace engine
