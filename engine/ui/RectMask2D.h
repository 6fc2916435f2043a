#pragma once
#include "engine/scene/Component.h"

namespace engine {

class TypeDecl;

// Clips what its object's descendants draw to its rectangle, and keeps pointers outside the
// rectangle from hitting them: the viewport of a scroll list. Screen canvases only.
class RectMask2D : public Component {
public:
    static void Reflect(TypeDecl&) {}
};

} // namespace engine
