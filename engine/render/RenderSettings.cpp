/*
 * Names the settings' fields for the type registry and keeps the component listed with its world's
 * RenderSystem while it is enabled.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RenderSettings::Reflect(TypeDecl& d) {
    d.Field("skyTop", &RenderSettings::skyTop);
    d.Field("skyHorizon", &RenderSettings::skyHorizon);
    d.Field("skyBottom", &RenderSettings::skyBottom);
    d.Field("ambientSky", &RenderSettings::ambientSky);
    d.Field("ambientGround", &RenderSettings::ambientGround);
    d.Field("fog", &RenderSettings::fog);
    d.Field("fogColor", &RenderSettings::fogColor);
    d.Field("fogStart", &RenderSettings::fogStart);
    d.Field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::OnEnable() {
    // A world without a render system gives null, and the settings then stay unlisted; OnDisable
    // makes the same check.
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Add(*this);
}

void RenderSettings::OnDisable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Remove(*this);
}

} // namespace engine
