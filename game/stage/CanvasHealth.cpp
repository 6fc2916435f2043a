/*
 * Takes the fill's full size at creation, turns to the camera each frame, and redraws bar and
 * number when UpdateBar is called.
 */
#include "game/stage/CanvasHealth.h"

#include "engine/math/TextFormat.h"
#include "engine/scene/TypeRegistry.h"
#include "game/stage/BarFill.h"
#include "game/stage/FaceCamera.h"

namespace game {

void CanvasHealth::Reflect(engine::TypeDecl& d) {
    d.Field("myBar", &CanvasHealth::myBar);
    d.Field("Text", &CanvasHealth::Text);
    d.Field("barsize", &CanvasHealth::barsize);
}

void CanvasHealth::Awake() { barsize = FillSize(*myBar); }

void CanvasHealth::Update() { FaceMainCamera(transform()); }

void CanvasHealth::UpdateBar(float am, float mam) {
    // A refused update returns before the text changes, so number and bar stay in step.
    if (!SetFill(*myBar, barsize, am, mam, "CanvasHealth", toldZeroMaximum_)) return;
    Text->text = am > 0.0f ? engine::ToFixed(am, 0) : "";
}

} // namespace game
