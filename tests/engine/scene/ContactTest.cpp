/*
 * Tests how queued contact events reach the behaviours of a world: when in the frame, in what
 * order, and to whom. A fake physics system stands in for the simulation and runs a hook inside
 * its step, where the tests queue events between sensors known by label. The world delivers them
 * later in the same frame, recorders log each callback, and the log is compared with the lines
 * expected. Events queued outside the physics step wait for the next delivery.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

using engine::ContactKind;
using Lines = std::vector<std::string>;
using scenetest::Recorder;

// A collider with no shape: the tests queue its contacts by hand, as the physics step would.
class Sensor : public engine::Collider {
public:
    static void Reflect(engine::TypeDecl&) {}
    void DescribeShape(engine::physics::ShapeDesc&) const override {}
};

// One queued event: `self`'s object hears about `other`.
struct Event {
    ContactKind kind;
    std::string self, other;
};

// Queues the events of the current frame during the physics step.
class FakePhysics : public engine::FrameSystem {
public:
    // Runs inside the physics step; when empty, the step only logs itself.
    std::function<void(float)> step;
    void PhysicsStep(float dt) override {
        scenetest::Log().push_back("physics");
        if (step) step(dt);
    }
    void NavigationStep(float) override { scenetest::Log().push_back("navigation"); }
};

class ContactTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto& types = engine::TypeRegistry::Get();
        // The abstract base is registered ahead of the sensor derived from it.
        types.AddAbstract<engine::Collider>("Collider");
        types.Add<Sensor>("ContactTestSensor");
    }

    // A root with a recorder and a sensor, both named `label`.
    Recorder& Body(const std::string& label) {
        Recorder& r = Make(label);
        // Kept as a handle, which tests false once the sensor is destroyed, so a stale label can
        // be noticed.
        sensors[label] = r.gameObject().AddComponent<Sensor>();
        return r;
    }
    void Queue(const std::vector<Event>& events) {
        for (const Event& e : events) {
            // A label without a body throws here, so a typing error in a table fails loudly.
            const auto self = sensors.at(e.self), other = sensors.at(e.other);
            // A sensor already destroyed cannot be passed by reference, so its events are left
            // out.
            if (self && other) world->QueueContact(e.kind, *self, *other);
        }
    }
    // Steps one frame with `events` queued by the physics step; returns the contact callbacks
    // and OnDestroys heard.
    Lines Frame(const std::vector<Event>& events) {
        physics.step = [&](float) { Queue(events); };
        Step();
        // The hook holds a reference to the caller's events, which may be gone after this call, so
        // it must not outlive the step.
        physics.step = nullptr;
        Lines heard;
        for (const std::string& line : scenetest::TakeLog())
            if (line.find(":OnTrigger") != std::string::npos || line.find(":OnCollision") != std::string::npos ||
                line.find(":OnDestroy") != std::string::npos)
                heard.push_back(line);
        return heard;
    }

    FakePhysics physics;
    std::map<std::string, engine::Handle<Sensor>> sensors;
};

TEST_F(ContactTest, ContactsArriveAfterPhysicsAndNavigationAndBeforeUpdate) {
    world->AddSystem(&physics);
    Body("a");
    Body("b");
    // Lets the first-frame callbacks pass, so that the next log holds one ordinary frame.
    Step();
    scenetest::TakeLog();
    physics.step = [&](float) {
        Queue({{ContactKind::TriggerEnter, "a", "b"}, {ContactKind::TriggerEnter, "b", "a"}});
        EXPECT_EQ(scenetest::Log().back(), "physics") << "queued, not delivered, inside the step";
    };
    Step();
    EXPECT_EQ(scenetest::TakeLog(), (Lines{"physics", "navigation", "a:OnTriggerEnter(b)", "b:OnTriggerEnter(a)", "a:Update",
                                           "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    world->RemoveSystem(&physics);
}

TEST_F(ContactTest, DeliveryKeepsTheContractWhateverTheQueueHolds) {
    using K = ContactKind;
    struct Case {
        const char* name;
        // May be null, and runs once before the first of the frames.
        std::function<void()> setUp;  // after the bodies a, b and c exist and started
        std::vector<std::vector<Event>> frames;    // queued in each frame
        std::vector<Lines> heard;                  // in each frame
    };
    // The expected order follows one rule: an exit from a touch of an earlier frame moves to the
    // front, and the rest keep their queue order. So enter c, exit b, enter b, with b touched
    // before, is heard as exit b, enter c, enter b. An exit whose enter came in the same frame
    // stays behind that enter. Repeats of one event are dropped, but a trigger and a collision of
    // the same pair count as different events.
    const std::vector<Case> cases = {
        {"each side hears its own event, in queue order", nullptr,
         {{{K::CollisionEnter, "a", "b"}, {K::CollisionEnter, "b", "a"}}, {{K::CollisionExit, "b", "a"}, {K::CollisionExit, "a", "b"}}},
         {{"a:OnCollisionEnter(b)", "b:OnCollisionEnter(a)"}, {"b:OnCollisionExit(a)", "a:OnCollisionExit(b)"}}},
        {"moving from one trigger into the next: the exit comes first", nullptr,
         {{{K::TriggerEnter, "a", "b"}}, {{K::TriggerEnter, "a", "c"}, {K::TriggerExit, "a", "b"}}},
         {{"a:OnTriggerEnter(b)"}, {"a:OnTriggerExit(b)", "a:OnTriggerEnter(c)"}}},
        {"a touch shorter than a frame: enter, then its exit", nullptr,
         {{{K::TriggerEnter, "a", "c"}}, {{K::TriggerExit, "a", "c"}, {K::TriggerEnter, "a", "b"}, {K::TriggerExit, "a", "b"}}},
         {{"a:OnTriggerEnter(c)"}, {"a:OnTriggerExit(c)", "a:OnTriggerEnter(b)", "a:OnTriggerExit(b)"}}},
        {"left and touched again within a frame: exit, then enter", nullptr,
         {{{K::TriggerEnter, "a", "b"}}, {{K::TriggerEnter, "a", "c"}, {K::TriggerExit, "a", "b"}, {K::TriggerEnter, "a", "b"}}},
         {{"a:OnTriggerEnter(b)"}, {"a:OnTriggerExit(b)", "a:OnTriggerEnter(c)", "a:OnTriggerEnter(b)"}}},
        {"an event queued twice (two shapes) is heard once", nullptr,
         {{{K::TriggerEnter, "a", "b"}, {K::TriggerEnter, "a", "b"}}, {{K::TriggerExit, "a", "b"}, {K::TriggerExit, "a", "b"}}},
         {{"a:OnTriggerEnter(b)"}, {"a:OnTriggerExit(b)"}}},
        {"a trigger and a collision of one pair are apart", nullptr,
         {{{K::TriggerEnter, "a", "b"}, {K::CollisionEnter, "a", "b"}}},
         {{"a:OnTriggerEnter(b)", "a:OnCollisionEnter(b)"}}},
        {"a disabled behaviour and an inactive object hear nothing",
         [this] {
             // Root objects are in creation order: 0 is a, 1 is b and 2 is c. With a's recorder
             // disabled and b inactive, only c hears, and it may still hear about a, whose object
             // is active.
             world->RootObjects()[0]->GetComponent<Recorder>()->SetEnabled(false);
             world->RootObjects()[1]->SetActive(false);
         },
         {{{K::TriggerEnter, "a", "c"}, {K::TriggerEnter, "b", "c"}, {K::TriggerEnter, "c", "a"}}},
         {{"c:OnTriggerEnter(a)"}}},
        {"a destroy inside a callback: the target still hears this frame, nothing after its OnDestroy",
         [this] {
             world->RootObjects()[0]->GetComponent<Recorder>()->onMoment = [this](const std::string& m) {
                 if (m != "OnTriggerEnter(b)") return;
                 // The destroy takes effect at the end of the frame, so b still gets its own
                 // enter, next in the queue, and then its OnDestroy. Both exits name b, so the
                 // second frame is silent for a as well.
                 engine::Destroy(world->RootObjects()[1]);
                 // Queued now, delivered next frame, when b has gone.
                 Queue({{ContactKind::TriggerExit, "b", "a"}, {ContactKind::TriggerExit, "a", "b"}});
             };
         },
         {{{K::TriggerEnter, "a", "b"}, {K::TriggerEnter, "b", "a"}}, {}},
         {{"a:OnTriggerEnter(b)", "b:OnTriggerEnter(a)", "b:OnDestroy"}, {}}},
        {"events of a collider that went before delivery are skipped, its object's behaviours stay",
         [this] {
             // Queued straight into the world, before any frame runs. Destroying b's sensor voids
             // the two events that name it on either side and leaves c's enter with a. Only the
             // component goes, so no OnDestroy of b's recorder is expected.
             Queue({{K::TriggerEnter, "a", "b"}, {K::TriggerEnter, "b", "c"}, {K::TriggerEnter, "c", "a"}});
             engine::Destroy(sensors.at("b"));
             world->RunDestruction();
         },
         {{}},
         {{"c:OnTriggerEnter(a)"}}},
        {"a throwing callback is disabled and the rest still hear",
         [this] {
             // The recorder logs before it calls this hook, so a's first enter is heard although
             // it throws. Its second is not, as a is disabled by then, while b still gets its own.
             world->RootObjects()[0]->GetComponent<Recorder>()->onMoment = [](const std::string& m) {
                 if (m.starts_with("OnTriggerEnter")) throw std::runtime_error("boom");
             };
         },
         {{{K::TriggerEnter, "a", "b"}, {K::TriggerEnter, "a", "c"}, {K::TriggerEnter, "b", "a"}}},
         {{"a:OnTriggerEnter(b)", "b:OnTriggerEnter(a)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        sensors.clear();
        world->AddSystem(&physics);
        for (const char* label : {"a", "b", "c"}) Body(label);
        // The bodies have to be started before setUp changes them.
        Step();
        if (c.setUp) c.setUp();
        // Comes after setUp, so that lines logged by its destroys and switches do not count as
        // heard in the first frame.
        scenetest::TakeLog();
        // Both tables are read with one index, so a case needs an entry in heard for each of its
        // frames, even an empty one.
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) EXPECT_EQ(Frame(c.frames[frame]), c.heard[frame]) << "frame " << frame;
        CheckLifecycle();
    }
}

} // namespace
