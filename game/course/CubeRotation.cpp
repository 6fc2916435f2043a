/*
 * Turns the object by a fixed step, one full turn in 360 frames.
 */
#include "game/course/CubeRotation.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void CubeRotation::Reflect(engine::TypeDecl&) {}

void CubeRotation::Update() { transform().Rotate({0.0f, 1.0f, 0.0f}, engine::Space::World); }

} // namespace game
