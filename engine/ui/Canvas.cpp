/*
 * Works out a canvas's scale and size and keeps it listed with its world's UiSystem while enabled.
 * Screen canvases go by the window: size() divides it by scaleFactor(). World canvases keep scale
 * 1 and take their size from their RectTransform.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(TypeDecl& d) {
    d.Field("renderMode", &Canvas::renderMode,
            {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}});
    d.Field("sortingOrder", &Canvas::sortingOrder);
    d.Field("referenceResolution", &Canvas::referenceResolution);
    d.Field("screenMatch", &Canvas::screenMatch);
    d.Field("landscapeHeight", &Canvas::landscapeHeight);
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    return CanvasScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                       referenceResolution, screenMatch, landscapeHeight);
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::ScreenSpace) {
        const float s = scaleFactor();
        // A 1920 by 1080 window at a scale of 1.5 gives 1280 by 720 units.
        return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    }
    const Handle<RectTransform> rt = GetComponent<RectTransform>();
    // Without a RectTransform a world canvas has no area.
    return rt ? rt->sizeDelta : Vector2::zero;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas doesn't find itself.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (auto* ui = UiSystem::Of(gameObject().world())) ui->Add(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::Of(gameObject().world())) ui->Remove(*this);
}

} // namespace engine
