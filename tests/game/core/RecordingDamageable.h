#pragma once
// A damageable for weapon and projectile tests: it keeps every hit it accepted, in order. Its
// team and health are the test's to set; at or below 0 health it reads as knocked out.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"

namespace gametest {

class RecordingDamageable : public engine::Behaviour, public game::IDamageable {
public:
    struct Hit {
        float amount;
        engine::Vector3 push;
    };
    float health = 10.0f;
    int team = 2;
    std::vector<Hit> hits;

    bool HasHealth() const override { return health > 0.0f; }
    void Hurt(float amount, const engine::Vector3& push) override { hits.push_back({amount, push}); }
    int Team() const override { return team; }

    static void Reflect(engine::TypeDecl&) {}
    // Registers the type (again is harmless), so it can be added to objects.
    static void Register() { engine::TypeRegistry::Get().Add<RecordingDamageable>("RecordingDamageable"); }
};

} // namespace gametest
