/*
 * Registers a light with its world's RenderSystem when enabled and removes it when disabled; where
 * Of returns null, both hooks do nothing.
 */
#include "engine/render/Light.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Reflect(TypeDecl& d) {
    d.Field("color", &Light::color);
    d.Field("intensity", &Light::intensity);
}

void Light::OnEnable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Add(*this);
}

void Light::OnDisable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Remove(*this);
}

} // namespace engine
