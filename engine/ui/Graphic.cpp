/*
 * Registers a graphic's colour and raycast flag; the tint stays unregistered.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

void Graphic::Reflect(TypeDecl& d) {
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
