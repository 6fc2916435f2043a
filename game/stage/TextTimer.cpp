/*
 * Turns a label toward the main camera every frame and leaves its text and its end to whoever
 * calls TextSet and TextDestroy.
 */
#include "game/stage/TextTimer.h"

#include "engine/scene/TypeRegistry.h"
#include "game/stage/FaceCamera.h"

namespace game {

void TextTimer::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &TextTimer::Text);
    d.Operation("TextSet", &TextTimer::TextSet);
    d.Operation("TextDestroy", &TextTimer::TextDestroy);
}

void TextTimer::TextSet(const std::string& txt) { Text->text = txt; }

void TextTimer::TextDestroy() { engine::Destroy(&gameObject()); }

void TextTimer::Update() { FaceMainCamera(transform()); }

} // namespace game
