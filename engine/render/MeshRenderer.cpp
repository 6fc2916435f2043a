/*
 * Declares a renderer's editable fields by name and registers it with its world's RenderSystem
 * from OnEnable until OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Reflect(TypeDecl& d) {
    d.Field("mesh", &MeshRenderer::mesh);
    d.Field("material", &MeshRenderer::material);
    d.Field("offsetPosition", &MeshRenderer::offsetPosition);
    d.Field("offsetRotation", &MeshRenderer::offsetRotation);
    d.Field("offsetScale", &MeshRenderer::offsetScale);
    d.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::OnEnable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Add(*this);
}

// Looks the system up again instead of keeping a pointer from OnEnable, so a null result is simply
// skipped.
void MeshRenderer::OnDisable() {
    if (auto* r = RenderSystem::Of(gameObject().world())) r->Remove(*this);
}

} // namespace engine
