/*
 * Answers static pointer questions by asking the current world's UiSystem and wrapping its raw
 * pointers in handles. An instance joins its own world's UiSystem in OnEnable and leaves it in
 * OnDisable. Without a current world or a UiSystem the answers are null, false or empty.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void EventSystem::Reflect(TypeDecl& d) {
    d.Field("dragThreshold", &EventSystem::dragThreshold);
}

Handle<EventSystem> EventSystem::current() {
    if (!World::HasCurrent()) return {};
    const UiSystem* ui = UiSystem::Of(World::Current());
    return ui ? Handle<EventSystem>(ui->currentEventSystem()) : Handle<EventSystem>();
}

std::vector<Handle<EventSystem>> EventSystem::All() {
    std::vector<Handle<EventSystem>> out;
    if (!World::HasCurrent()) return out;
    if (const UiSystem* ui = UiSystem::Of(World::Current()))
        for (EventSystem* e : ui->eventSystems()) out.emplace_back(e);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (!World::HasCurrent()) return false;
    const UiSystem* ui = UiSystem::Of(World::Current());
    // Every negative id stands for the mouse, so -1 and 0 give the same answer.
    return ui && ui->IsPointerOver(pointerId < 0 ? 0 : pointerId);
}

std::vector<Handle<GameObject>> EventSystem::RaycastAll(const Vector2& screenPosition) {
    std::vector<Handle<GameObject>> out;
    if (!World::HasCurrent()) return out;
    UiSystem* ui = UiSystem::Of(World::Current());
    if (!ui) return out;
    for (GameObject* go : ui->RaycastAll(screenPosition)) out.emplace_back(go);
    return out;
}

std::vector<std::vector<Handle<GameObject>>> EventSystem::RaycastAll(const std::vector<Vector2>& screenPositions) {
    // Sized before the early returns, so that the caller can index the result by position even
    // when nothing can be hit: three positions without a world give three empty lists.
    std::vector<std::vector<Handle<GameObject>>> out(screenPositions.size());
    if (!World::HasCurrent()) return out;
    UiSystem* ui = UiSystem::Of(World::Current());
    if (!ui) return out;
    const auto hits = ui->RaycastAll(screenPositions);
    for (std::size_t i = 0; i < hits.size(); ++i)
        for (GameObject* go : hits[i]) out[i].emplace_back(go);
    return out;
}

void EventSystem::OnEnable() {
    if (auto* ui = UiSystem::Of(gameObject().world())) ui->Add(*this);
}

void EventSystem::OnDisable() {
    if (auto* ui = UiSystem::Of(gameObject().world())) ui->Remove(*this);
}

} // namespace engine
