/*
 * Checks that the type registry gives a derived type its base's fields and operations, base fields
 * first, and that a field's registered address leads to the right member of a live component. The
 * registry is shared by the whole process, so each test starts by calling RegisterEverything and
 * does not depend on another test having run. The first two tests walk every registered type and
 * compare pairs through their prototypes. The last one creates components from three local types
 * with different memory layouts and writes and calls through the registry.
 */
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Behaviour.h"
#include "game/GameTypes.h"
#include "tests/engine/data/LoaderProbes.h"

namespace {

using Names = std::vector<std::string>;

class Charger : public engine::Behaviour {
public:
    float power = 1.0f;
    int boosts = 0;
    void Boost() { ++boosts; }
    // `enabled` is not declared here, yet the tests expect it as the first field: it comes from
    // the registered Behaviour base.
    static void Reflect(engine::TypeDecl& d) {
        d.Field("power", &Charger::power);
        d.Operation("Boost", &Charger::Boost);
    }
};

// Declares only its own field; the registry brings `enabled` and `power`.
class Overcharger : public Charger {
public:
    int extra = 0;
    static void Reflect(engine::TypeDecl& d) { d.Field("extra", &Overcharger::extra); }
};

// The virtual destructor and the data member give this class storage of its own, which pushes a
// second base away from offset zero.
class Glowing {
public:
    virtual ~Glowing() = default;
    double glow = 0.5;
};

// The behaviour part does not start the object: base fields must still land on the right members.
class GlowingCharger : public Glowing, public Charger {
public:
    std::string colour = "red";
    static void Reflect(engine::TypeDecl& d) { d.Field("colour", &GlowingCharger::colour); }
};

Names FieldNames(const engine::TypeInfo& type) {
    Names names;
    for (const auto& f : type.fields) names.push_back(f.name);
    return names;
}

Names OperationNames(const engine::TypeInfo& type) {
    Names names;
    for (const auto& op : type.operations) names.push_back(op.name);
    return names;
}

// Charger goes in before the two types derived from it, the order that
// EveryBaseIsRegisteredBeforeTheTypesDerivedFromIt checks.
void RegisterEverything() {
    auto& types = engine::TypeRegistry::Get();
    game::RegisterGameTypes();
    probes::Register();
    types.Add<scenetest::Recorder>("Recorder");
    types.Add<Charger>("RegistryTestCharger");
    types.Add<Overcharger>("RegistryTestOvercharger");
    types.Add<GlowingCharger>("RegistryTestGlowingCharger");
}

TEST(TypeRegistryTest, EveryRegisteredTypeStartsWithItsBasesFieldsDeclaredOnce) {
    RegisterEverything();
    const engine::TypeInfo* behaviour = engine::TypeRegistry::Get().Of<engine::Behaviour>();
    ASSERT_NE(behaviour, nullptr);
    int behaviours = 0;
    for (const auto& type : engine::TypeRegistry::Get().Types()) {
        SCOPED_TRACE(type->name);
        // Without a prototype there is no object to hand to isInstance, so such types are left
        // out.
        if (!type->prototype) continue;
        const Names fields = FieldNames(*type);
        // A set drops repeats: {enabled, power, enabled} would give 2 against 3.
        EXPECT_EQ(std::set<std::string>(fields.begin(), fields.end()).size(), fields.size()) << "a field declared twice";
        if (behaviour->isInstance(*type->prototype)) {
            ++behaviours;
            ASSERT_FALSE(fields.empty());
            EXPECT_EQ(fields.front(), "enabled") << "the behaviour base's field comes first";
        }
        const engine::TypeInfo* base = type->base;
        if (!base || !base->prototype) continue;
        const Names baseFields = FieldNames(*base);
        // Has to stop the test on failure, because std::equal below reads as many names from
        // `fields` as the base has.
        ASSERT_LE(baseFields.size(), fields.size());
        EXPECT_TRUE(std::equal(baseFields.begin(), baseFields.end(), fields.begin())) << "after " << base->name;
        for (const std::string& op : OperationNames(*base))
            EXPECT_NE(std::ranges::count(OperationNames(*type), op), 0) << base->name << "." << op;
    }
    // Keeps the loop from passing just because it met hardly any behaviours.
    EXPECT_GT(behaviours, 5);
}

TEST(TypeRegistryTest, EveryBaseIsRegisteredBeforeTheTypesDerivedFromIt) {
    RegisterEverything();
    const auto& types = engine::TypeRegistry::Get().Types();
    for (std::size_t earlier = 0; earlier < types.size(); ++earlier) {
        if (!types[earlier]->prototype) continue;
        // Looks only at later types: if one of them accepts an earlier type's prototype, the
        // derived type went in before its base.
        for (std::size_t later = earlier + 1; later < types.size(); ++later)
            EXPECT_FALSE(types[later]->isInstance(*types[earlier]->prototype))
                << types[earlier]->name << " is registered before its base " << types[later]->name;
    }
}

TEST(TypeRegistryTest, BaseFieldsAndOperationsReachTheRightMembers) {
    RegisterEverything();
    struct Case {
        const char* type;
        Names fields;
    } cases[] = {
        {"RegistryTestCharger", {"enabled", "power"}},
        {"RegistryTestOvercharger", {"enabled", "power", "extra"}},
        {"RegistryTestGlowingCharger", {"enabled", "power", "colour"}},
    };
    scenetest::Log().clear();
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(FieldNames(*type), c.fields);
        EXPECT_EQ(OperationNames(*type), Names{"Boost"});

        engine::GameObject& go = world.CreateGameObject(c.type);
        // Created from the TypeInfo rather than a C++ type; the dynamic_cast then finds the
        // Charger part wherever it lies in the object.
        engine::Component& component = *go.AddComponent(*type);
        auto& charger = dynamic_cast<Charger&>(component);
        charger.SetEnabled(false);
        // AddressIn gets the Component pointer, so it must allow for the base's offset. Reading
        // `enabled` after SetEnabled, and `power` after a raw write of 7, checks both directions.
        EXPECT_FALSE(*static_cast<const bool*>(type->FindField("enabled")->AddressIn(&component)));
        *static_cast<float*>(type->FindField("power")->AddressIn(&component)) = 7.0f;
        EXPECT_EQ(charger.power, 7.0f);
        // One component offers Boost, hence 1; the counter shows that it ran once and on this
        // object.
        EXPECT_EQ(go.CallOperation("Boost"), 1);
        EXPECT_EQ(charger.boosts, 1);
    }
}

} // namespace
