/*
 * Turns the camera's settings and its object's transform into view and projection matrices, and
 * uses them to map world points to screen pixels and pixels back to rays. The matrices are rebuilt
 * on each call, so results follow the current transform, clip planes and screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine {

void Camera::Reflect(TypeDecl& d) {
    d.Field("fieldOfView", &Camera::fieldOfView);
    d.Field("nearClipPlane", &Camera::nearClipPlane);
    d.Field("farClipPlane", &Camera::farClipPlane);
    d.Field("clearFlags", &Camera::clearFlags, {{"Sky", ClearFlags::Sky}, {"SolidColor", ClearFlags::SolidColor}});
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Field("focus", &Camera::focus).Optional();
    d.Field("focusHeight", &Camera::focusHeight);
    d.Field("sightRadius", &Camera::sightRadius);
    d.Field("nearFade", &Camera::nearFade);
}

Handle<Camera> Camera::main() {
    for (const Handle<GameObject>& go : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (const Handle<Camera>& cam : go->GetComponents<Camera>())
            if (cam->isActiveAndEnabled()) return cam;
    return {};
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    // Values from data are checked only as numbers; keep the matrix finite whatever they are.
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float n = std::max(nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one: near 0.3 with far 0.1 gives 0.3003, so the depth
    // range does not collapse to zero.
    const float f = std::max(farClipPlane, n * 1.001f);
    return Matrix4x4::Perspective(fov, aspect(), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Matrix4x4 p = projectionMatrix();
    const float w = view.z;
    const float cx = p.at(0, 0) * view.x, cy = p.at(1, 1) * view.y;
    // A point level with the camera would divide by zero; only the divisor is replaced, and the
    // returned z stays the true depth.
    const float safeW = w == 0.0f ? 1e-6f : w;
    const float sx = (cx / safeW * 0.5f + 0.5f) * static_cast<float>(Screen::width());
    const float sy = (cy / safeW * 0.5f + 0.5f) * static_cast<float>(Screen::height());
    return {sx, sy, view.z};
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
    // Pixels map to -1..1 across the screen: 960 on a width of 1920 gives 0.
    const float nx = pixel.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    const float ny = pixel.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    // Depths -1 and 1 are the near and far planes in clip space, so the two unprojected points
    // span the view along this pixel.
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace engine
