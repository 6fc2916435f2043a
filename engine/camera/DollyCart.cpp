/*
 * Advances a distance along a path by speed times delta time and moves the object there; without a
 * path the distance still grows but the object stays put.
 */
#include "engine/camera/DollyCart.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

void DollyCart::Reflect(TypeDecl& d) {
    d.Field("path", &DollyCart::path);
    d.Field("speed", &DollyCart::speed);
    d.Field("position", &DollyCart::position);
}

void DollyCart::Update() {
    position += speed * Time::deltaTime();
    Place();
}

void DollyCart::Place() {
    if (!path) return;
    transform().SetPositionAndRotation(path->PointAtDistance(position), path->RotationAtDistance(position));
}

} // namespace engine
