#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The root of a tree of interface elements (objects with a RectTransform below it).
//  - ScreenSpace: drawn over the scene, the rectangle is the whole screen in reference units
//    (the reference screen of Screen, scaled to the window; see screenMatch). Takes pointer events.
//  - WorldSpace: drawn in the scene where its object stands, in the plane of its x and y axes
//    (readable from its -z side, like a quad), its rectangle from its own RectTransform in its
//    object's units (scale the object by 0.01 for 100 units a metre). Display only: pointers go
//    through it.
// A canvas inside another one is an ordinary element of the outer one.
class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;                         // higher screen canvases draw over lower ones
    Vector2 referenceResolution{Screen::referenceWidth, Screen::referenceHeight};
    // < 0: expand (the whole reference stays on screen, the longer side gets more room);
    // 0..1: follow the width (0) or the height (1), or a blend.
    float screenMatch = -1.0f;
    // Expand only: on a screen wider than tall, the height in reference units that must show
    // there, when less than the reference's (0: the reference's). A portrait layout whose top and
    // bottom groups fit in it is drawn larger on a landscape window.
    float landscapeHeight = 0.0f;

    // Window pixels per canvas unit (1 in the world).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units (screen canvases: the screen).
    Vector2 size() const;
    bool isRootCanvas() const;

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
