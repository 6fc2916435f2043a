/*
 * Turns the first touch's movement into a swing in pixels per frame, then applies that swing to
 * both camera axes every frame, whether it is fresh or fading.
 */
#include "game/kingdom/CastleCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
constexpr float Coast = 0.96f;               // what is left of the swing after a frame without a drag
constexpr float VerticalPerPixel = -0.008f;  // vertical axis value per pixel of drag (times aimSmooth): up lowers it
} // namespace

void CastleCamera::Reflect(engine::TypeDecl& d) {
    d.Field("myCameraBody", &CastleCamera::myCameraBody);
    d.Field("aimSmooth", &CastleCamera::aimSmooth);
    d.Field("velocity", &CastleCamera::velocity);
}

void CastleCamera::Update() {
    bool dragging = false;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        // A different finger becoming touch 0 is tested against the interface anew, even when its
        // Began phase was not seen here.
        if (touch.phase == engine::TouchPhase::Began || touch.fingerId != touchFinger_) {
            touchFinger_ = touch.fingerId;
            touchOnInterface_ = engine::EventSystem::IsPointerOverGameObject(touch.fingerId);
        }
        if (touch.phase == engine::TouchPhase::Moved && !touchOnInterface_) {
            velocity = touch.deltaPosition;
            dragging = true;
        }
    } else {
        touchFinger_ = -1;
    }
    // A finger held still fades the swing too; about 17 frames halve it.
    if (!dragging) velocity = velocity * Coast;
    const float s = engine::Mathf::Clamp01(aimSmooth);
    engine::CameraAxis& vertical = myCameraBody->verticalAxis;
    // With aimSmooth 0.5, 50 pixels upward add 0.5 * 50 * -0.008 = -0.2, so 0.7 becomes 0.5.
    vertical.Set(engine::Mathf::Clamp01(vertical.Value() + s * velocity.y * VerticalPerPixel));
    myCameraBody->horizontalAxis.Add(s * velocity.x);
}

} // namespace game
