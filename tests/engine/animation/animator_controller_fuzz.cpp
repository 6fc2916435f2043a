// libFuzzer target for animator controllers: any bytes are refused, or read as a controller that
// an animator plays for a second of frames, through every parameter set and its events called,
// without fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

// What events reach: a few operations of each argument kind.
class FuzzRelay : public engine::Behaviour {
public:
    void Ping() {}
    void Count(int) {}
    void Flag(bool) {}
    void Scale(float) {}
    void Say(std::string) {}
    // Together the operations take no argument, an int, a bool, a float and a string, so an
    // event's argument text is tried against each kind.
    static void Reflect(engine::TypeDecl& d) {
        d.Operation("Ping", &FuzzRelay::Ping);
        d.Operation("Count", &FuzzRelay::Count);
        d.Operation("Flag", &FuzzRelay::Flag);
        d.Operation("Scale", &FuzzRelay::Scale);
        d.Operation("Say", &FuzzRelay::Say);
    }
};

// Returns a value only so that it can initialise a static below.
bool SetUp() {
    engine::Debug::SetConsole(false);
    engine::RegisterAnimationTypes();
    engine::TypeRegistry::Get().Add<FuzzRelay>("FuzzRelay");
    return true;
}

// Aborting makes libFuzzer treat the input as a crash and keep it.
void Fail(const std::string& what) {
    std::fprintf(stderr, "animator_controller_fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function's static is initialised once, so the types are registered a single time however
    // many inputs follow.
    static const bool ready = SetUp();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto controller = engine::AnimatorController::LoadText(text, "c.json", "Fuzz", problems);
    if (!controller) {
        // A refusal must say why.
        if (problems.empty()) Fail("refused without a problem");
        return 0;
    }
    // World and system are new for each input, so a result depends on that input alone.
    engine::World world;
    engine::AnimationSystem system(world);
    auto& rig = world.CreateGameObject("Rig");
    rig.AddComponent<FuzzRelay>();
    // A child and a grandchild give track paths something to move.
    auto& body = world.CreateGameObject("Body", &rig.transform());
    world.CreateGameObject("ArmR", &body.transform());
    engine::Animator* animator = rig.AddComponent<engine::Animator>().Get();
    animator->controller = {controller, "Fuzz"};
    animator->Rebind();
    using Type = engine::AnimatorController::ParamType;
    // Ints cycle through 0, 1 and 2, bools flip each frame, and triggers are set on every seventh
    // frame.
    for (int frame = 0; frame < 60; ++frame) {
        for (const auto& p : controller->parameters) {
            if (p.type == Type::Int) animator->SetInteger(p.name, frame % 3);
            else if (p.type == Type::Bool) animator->SetBool(p.name, frame % 2 == 0);
            else if (frame % 7 == 0) animator->SetTrigger(p.name);
        }
        // Every tenth frame is a long one, which can pass several events or loops at once: 54
        // short frames and 6 of 0.5 s make 3.9 s of play.
        system.Step(frame % 10 == 9 ? 0.5f : 1.0f / 60.0f);
    }
    return 0;
}
