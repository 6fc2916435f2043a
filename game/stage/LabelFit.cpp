/*
 * Rescales a world-space label each frame so that it neither swells near the camera nor covers the
 * hero. Awake stores the label's own scale, and LateUpdate multiplies that stored scale by a fresh
 * factor k between 0 and 1. Distance sets k first; the overlap test may then force it to 0. Hiding
 * is done by scale alone, so the object stays active and can bring itself back on a later frame.
 */
#include "game/stage/LabelFit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/IHero.h"

namespace game {

namespace {
struct ScreenBox {
    float x0, y0, x1, y1;
    // Strict comparisons: boxes that merely share an edge do not overlap.
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The screen box of a world rectangle `halfWidth` x `halfHeight` about `centre`, facing the camera.
ScreenBox Project(const engine::Camera& camera, const engine::Vector3& centre, float halfWidth, float halfHeight) {
    const engine::Transform& eye = camera.transform();
    // Opposite corners are offset along the camera's own axes, so the rectangle faces it whatever
    // the label's rotation.
    const engine::Vector3 a = camera.WorldToScreenPoint(centre - eye.right() * halfWidth - eye.up() * halfHeight);
    const engine::Vector3 b = camera.WorldToScreenPoint(centre + eye.right() * halfWidth + eye.up() * halfHeight);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
} // namespace

void LabelFit::Reflect(engine::TypeDecl& d) {
    d.Field("fullSizeFrom", &LabelFit::fullSizeFrom);
    d.Field("clearOfHero", &LabelFit::clearOfHero);
    d.Field("heroHeight", &LabelFit::heroHeight);
    d.Field("heroWidth", &LabelFit::heroWidth);
}

void LabelFit::Awake() { scale_ = transform().localScale(); }

void LabelFit::LateUpdate() {
    const engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 at = transform().position();
    // With fullSizeFrom at 8, a label 4 m away gets k = 0.5, and one 12 m away is capped at 1. A
    // fullSizeFrom of 0 or less skips the division and turns the shrinking off.
    const float distance = (at - camera->transform().position()).magnitude();
    // Nearer than fullSizeFrom, shrunk with the distance: the same size on screen as there.
    float k = fullSizeFrom > 0.0f ? std::min(distance / fullSizeFrom, 1.0f) : 1.0f;
    if (clearOfHero) {
        const auto hero = FindHero();
        const engine::Vector3 heroAt = hero ? hero->transform().position() : engine::Vector3::zero;
        const float heroDepth = hero ? camera->WorldToScreenPoint(heroAt).z : 0.0f;
        const float depth = camera->WorldToScreenPoint(at).z;
        // Only a label in front of the camera and nearer than the hero can cover it: at depth 4
        // with the hero at 7 the boxes are compared, at depth 9 they are not.
        if (hero && depth > 0.0f && depth < heroDepth) {
            const auto rect = GetComponent<engine::RectTransform>();
            const engine::Vector2 size = rect ? rect->size() : engine::Vector2{100.0f, 100.0f};
            // Its size at its own scale (the shrinking is this component's: leave it out).
            const engine::Vector3 up = transform().parent() ? transform().parent()->lossyScale() : engine::Vector3::one;
            const engine::Vector3 s{up.x * scale_.x, up.y * scale_.y, up.z * scale_.z};
            // k is included so the box matches the size about to be drawn. Measured from the
            // current scale instead, a hidden label would shrink to a point and could flicker
            // back.
            const ScreenBox label = Project(*camera, at, 0.5f * size.x * std::fabs(s.x) * k, 0.5f * size.y * std::fabs(s.y) * k);
            // The hero's position is at its feet, so the box is centred half a height up: 1.1 m
            // for a height of 2.2.
            const ScreenBox figure = Project(*camera, heroAt + engine::Vector3::up * (0.5f * heroHeight), 0.5f * heroWidth, 0.5f * heroHeight);
            if (label.Overlaps(figure)) k = 0.0f;
        }
    }
    // Set from the stored scale, not the current one, so the factor never compounds from frame to
    // frame.
    transform().SetLocalScale(scale_ * k);
}

} // namespace game
