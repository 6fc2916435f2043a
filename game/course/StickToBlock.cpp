/*
 * Casts a ray from the object when its transform has changed outside play, and places the object
 * relative to the hit.
 */
#include "game/course/StickToBlock.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void StickToBlock::Reflect(engine::TypeDecl& d) {
    d.Field("layer", &StickToBlock::layer);
    d.Field("direction", &StickToBlock::direction);
    d.Field("offset", &StickToBlock::offset);
    d.Field("length", &StickToBlock::length);
    d.Field("hitpoint", &StickToBlock::hitpoint);
    d.RunInEditMode();
}

void StickToBlock::Start() {
    // Destroys the component alone, so the object stays where editing left it.
    if (engine::Application::isPlaying()) engine::Destroy(this);
}

void StickToBlock::Update() {
    // In play it is on its way out (its removal waits for the end of the frame).
    if (engine::Application::isPlaying() || !transform().hasChanged()) return;
    const engine::Vector3 from = transform().position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, direction, hit, length, layer)) {
        hitpoint = from + direction * length;
        return;
    }
    hitpoint = hit.point;
    // With the default direction and offset 1, a hit at y 3 puts the object at y 4; a direction of
    // length 2 would double that gap.
    transform().SetPosition(hit.point - direction * offset);
}

} // namespace game
