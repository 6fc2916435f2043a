/*
 * Moves a text away from the main camera and upward, fading it by its height on the screen and not
 * by its age; without a main camera it stays where it is, but its timer still runs out.
 */
#include "game/stage/TextPop.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/stage/FaceCamera.h"

namespace game {

void TextPop::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &TextPop::Text);
    d.Field("speed", &TextPop::speed);
    d.Field("timer", &TextPop::timer);
    d.Operation("TextSet", &TextPop::TextSet);
}

void TextPop::TextSet(const std::string& txt) { Text->text = txt; }

void TextPop::Update() {
    const float dt = engine::Time::deltaTime();
    // 1. Face the camera; 2. fly away from the viewer and up.
    if (FaceMainCamera(transform())) {
        const engine::Vector3 away = engine::Camera::main()->transform().forward();
        transform().SetPosition(transform().position() + (away * speed + engine::Vector3::up * (speed * 0.5f)) * dt);
        if (Text && engine::Screen::height() > 0) {
            // Read once, before the fade first writes the label's opacity; reading it again each
            // frame would compound the fade.
            if (alpha_ < 0.0f) alpha_ = Text->color.a;
            const float up = engine::Camera::main()->WorldToScreenPoint(transform().position()).y /
                             static_cast<float>(engine::Screen::height());
            // At height 0.72 the factor is (0.78 - 0.72) / 0.12 = 0.5; below 0.66 it is held at 1.
            Text->color.a = alpha_ * std::clamp((FadeGone - up) / (FadeGone - FadeFrom), 0.0f, 1.0f);
        }
    }
    // 3. Run out.
    timer -= dt;
    if (timer < 0.0f) engine::Destroy(&gameObject());
}

} // namespace game
