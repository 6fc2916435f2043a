/*
 * Turns off the renderers of an object's direct children once at start, leaving the child objects
 * themselves active. The load check looks for the same thing beforehand and names the first child
 * that lacks a renderer.
 */
#include "game/course/MeshDisable.h"

#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

namespace {
// The first direct child without a mesh renderer; nullptr when every one has one.
const engine::GameObject* ChildWithoutRenderer(const engine::Transform& t) {
    // Deeper descendants are not looked at: a renderer on a grandchild neither satisfies this
    // search nor gets hidden by Start.
    for (const engine::Transform* child : t.children())
        if (!child->gameObject().GetComponent<engine::MeshRenderer>()) return &child->gameObject();
    return nullptr;
}
} // namespace

void MeshDisable::Reflect(engine::TypeDecl& d) {
    d.Check("enabled", +[](const MeshDisable& m) -> std::string {
        const engine::GameObject* bare = ChildWithoutRenderer(m.transform());
        return bare ? "a mesh renderer on every direct child (its child '" + bare->name() + "' has none)" : "";
    });
}

void MeshDisable::Start() {
    // Limits the warning to the first bare child while the loop goes on: with two bare children
    // and one rendered, one warning appears and one renderer goes off.
    bool told = false;
    for (engine::Transform* child : transform().children()) {
        const auto renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
        if (renderer) {
            renderer->SetEnabled(false);
            continue;
        }
        if (!told)
            engine::Debug::LogWarning("MeshDisable on '" + gameObject().name() + "': child '" + child->gameObject().name() +
                                      "' has no mesh renderer to hide; skipped");
        told = true;
    }
}

} // namespace game
