/*
 * A countdown in Update leads to a population count and, if there is room, to one CreateOrk call,
 * which clones the chosen template and hands it a random path. CheckData states the same setup
 * rules for loaded data that CreateOrk tests again at run time, so a change to one usually belongs
 * in the other.
 */
#include "game/enemies/LaneSpawner.h"

#include "engine/camera/BezierPath.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/PathOrk.h"

namespace game {

void LaneSpawner::Reflect(engine::TypeDecl& d) {
    d.Field("Path", &LaneSpawner::Path);
    d.Field("Peon", &LaneSpawner::Peon);
    d.Field("selectPeon", &LaneSpawner::selectPeon);
    d.Field("maxPeons", &LaneSpawner::maxPeons);
    d.Field("timerSet", &LaneSpawner::timerSet);
    d.Field("timer", &LaneSpawner::timer);
    d.Operation("CreateOrk", &LaneSpawner::CreateOrk);
    d.Check(&LaneSpawner::CheckData);
}

void LaneSpawner::CheckData(const LaneSpawner& s, engine::DataCheck& check) {
    check.Expect(!s.Path.empty(), "Path", "at least one starting path");
    // Handled first because the range message below computes size() - 1, which would wrap round
    // for an empty list.
    if (s.Peon.empty()) {
        check.Expect(false, "Peon", "at least one runner template");
        return;
    }
    const bool inPeon = s.selectPeon >= 0 && static_cast<std::size_t>(s.selectPeon) < s.Peon.size();
    check.Expect(inPeon, "selectPeon",
                 "an index into Peon, 0 to " + std::to_string(s.Peon.size() - 1) + ", not " + std::to_string(s.selectPeon));
    if (!inPeon) return;
    const auto& peon = s.Peon[static_cast<std::size_t>(s.selectPeon)];
    check.ExpectAt(peon && peon->GetComponent<PathOrk>(), "Peon", static_cast<std::size_t>(s.selectPeon),
                   "a runner template with a PathOrk on its root");
}

void LaneSpawner::Update() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    // Restarted before the count, so a full stage costs a whole interval rather than a retry next
    // frame.
    timer = timerSet;
    // At most one runner per interval: with a limit of 5, four enemies allow one more and five
    // allow none.
    if (static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Enemy").size()) < maxPeons) CreateOrk();
}

void LaneSpawner::CreateOrk() {
    const bool inPeon = selectPeon >= 0 && static_cast<std::size_t>(selectPeon) < Peon.size();
    // The index test must stay first, as it guards the element access at the end.
    if (!inPeon || Path.empty() || !Peon[static_cast<std::size_t>(selectPeon)]) {
        // Files are checked for it; a spawner made in code may still lack its runner or its paths.
        if (!toldBadSetup_) engine::Debug::LogError("lane spawner '" + gameObject().name() + "' has no runner template or no path: it spawns nothing");
        toldBadSetup_ = true;
        return;
    }
    engine::GameObject& runner = engine::Instantiate(*Peon[static_cast<std::size_t>(selectPeon)]);
    // The upper bound has to be exclusive for this to stay in range: three paths give 0, 1 or 2.
    const auto& path = Path[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Path.size())))];
    if (const engine::Handle<PathOrk> mover = runner.GetComponent<PathOrk>()) mover->PathSet(path);
}

} // namespace game
