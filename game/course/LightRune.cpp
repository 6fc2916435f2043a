/*
 * Picks one light cube at random at start, becomes its child, and from then on only spins its
 * model until collected. The reward and the removal are separate steps: PayTo turns the hero's
 * current power into a bonus, while OnCollect changes the shared Macros::LightStage and destroys
 * the rune. The arithmetic of both sits in static functions without side effects; the random step
 * is drawn by the caller.
 */
#include "game/course/LightRune.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"
#include "game/core/Saturating.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

void LightRune::Reflect(engine::TypeDecl& d) {
    d.Field("mySFX", &LightRune::mySFX);
    d.Field("mesh", &LightRune::mesh);
    d.Field("rotangle", &LightRune::rotangle);
    d.Field("rotspeed", &LightRune::rotspeed);
    d.Operation("Collect", &LightRune::Collect);
}

void LightRune::Start() {
    const auto cubes = engine::GameObject::FindGameObjectsWithTag("LightCube");
    if (cubes.empty()) {
        engine::Debug::LogWarning("LightRune on '" + gameObject().name() + "': no object tagged \"LightCube\" to hide in; it stays where it is");
        return;
    }
    const auto& cube = cubes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(cubes.size())))];
    // Parenting comes first because the positions set below are local to the cube.
    transform().SetParent(&cube->transform(), true);
    const auto renderer = cube->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) {
        engine::Debug::LogWarning("LightRune on '" + gameObject().name() + "': light cube '" + cube->name() +
                                  "' has no mesh renderer to hide in; it stays at the cube's centre");
        transform().SetLocalPosition(engine::Vector3::zero);
        return;
    }
    // The absolute values keep a mirroring (negative) offsetScale from handing Range an upper
    // bound below zero.
    const engine::Vector3 span = renderer->mesh->boundsMax() - renderer->mesh->boundsMin();
    const engine::Vector3 size{std::fabs(span.x * renderer->offsetScale.x), std::fabs(span.y * renderer->offsetScale.y),
                               std::fabs(span.z * renderer->offsetScale.z)};
    const float x = engine::Random::Range(0.0f, size.x);
    const float y = engine::Random::Range(0.0f, size.y);
    const float z = engine::Random::Range(0.0f, size.z);
    transform().SetLocalPosition({x, y, z});
}

void LightRune::Update() { mesh->Rotate(rotangle * rotspeed * engine::Time::deltaTime()); }

// The result stays within 1 to scenes - 2 when `lit` does. With 6 scenes, lit 4 and step 3 give 7,
// which wraps to 3; lit 1 and step 3 give 4, unwrapped. A step is shorter than the full cycle of
// scenes - 2, so it cannot land on `lit` again.
int LightRune::NextLightStage(int lit, int step, int scenes) {
    int s = lit + step;
    if (s >= scenes - 1) s -= scenes - 2;
    return s;
}

// Power 100 at tier 4 with exponent 0.5 pays 200. The finite test comes before the conversion, so
// a NaN or an infinity pays nothing instead of saturating.
int LightRune::Bonus(float power, int tier, float exponent) {
    const double bonus = static_cast<double>(power) * std::pow(static_cast<double>(tier), static_cast<double>(exponent));
    return std::isfinite(bonus) ? SaturatingInt(bonus) : 0;
}

void LightRune::PayTo(Player& hero) {
    // A saved difficulty outside the table uses its nearest end instead of indexing out of bounds.
    const int difficulty = std::clamp(Macros::Difficulty.get(), 0, static_cast<int>(Macros::rate.size()) - 1);
    hero.AddPower(static_cast<float>(Bonus(hero.power, Macros::Tier, Macros::rate[static_cast<std::size_t>(difficulty)])));
}

void LightRune::OnCollect() {
    const int n = engine::SceneManager::SceneCount();
    if (n >= 4) Macros::LightStage = NextLightStage(Macros::LightStage, engine::Random::Range(1, n - 2), n);
    ManagerAudio::Play(mySFX, 1.0f);
    engine::Destroy(&gameObject());
}

} // namespace game
