#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A perspective view from its object's position along its forward axis (+z), y up. The scene is
// drawn through the main camera: the first active object tagged "MainCamera" that carries an
// enabled Camera. Screen positions are pixels of the Screen, origin bottom-left.
class Camera : public Behaviour {
public:
    enum class ClearFlags { Sky, SolidColor };

    float fieldOfView = 60.0f;     // vertical, degrees (1..179)
    float nearClipPlane = 0.3f;    // metres, > 0
    float farClipPlane = 1000.0f;  // metres, > nearClipPlane
    ClearFlags clearFlags = ClearFlags::Sky;  // Sky: the scene's gradient (RenderSettings)
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // SolidColor's colour

    // What the camera keeps in sight (null: nothing). Its own renderers, and those of its
    // children, show through whatever stands in front of them as a silhouette in their colours;
    // anything of modest size (at most LargestThinned across) that stands on the line of sight
    // to `focusHeight` above it, within `sightRadius`, is thinned to a screen of dots.
    Handle<Transform> focus;
    float focusHeight = 1.0f;  // metres above the focus's origin that the sight line ends at
    float sightRadius = 0.6f;  // metres either side of the sight line kept clear
    // Anything of modest size closer than this to the camera thins the closer it comes (metres;
    // 0: nothing does), so that it never fills the screen.
    float nearFade = 0.0f;
    static constexpr float LargestThinned = 10.0f;  // metres: floors, walls and scenery never thin

    // null when no camera qualifies.
    static Handle<Camera> main();

    // Screen width over height.
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // x, y in screen pixels; z in metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // From the near plane through the pixel, direction unit length.
    Ray ScreenPointToRay(const Vector2& pixel) const;

    static void Reflect(TypeDecl& d);
};

} // namespace engine
