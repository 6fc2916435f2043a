/*
 * Adds the shadow to its world's render system when enabled and removes it when disabled; in a
 * world without a render system both steps do nothing.
 */
#include "engine/render/BlobShadow.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void BlobShadow::Reflect(TypeDecl& d) {
    d.Field("radius", &BlobShadow::radius);
    d.Field("opacity", &BlobShadow::opacity);
    d.Field("maxDistance", &BlobShadow::maxDistance);
}

void BlobShadow::OnEnable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Add(*this);
}

void BlobShadow::OnDisable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Remove(*this);
}

} // namespace engine
