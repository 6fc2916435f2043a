#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// Starts the analytics service once per run and sends the game's progression events. The first
// starter made lives for the whole run; later copies remove themselves at creation.
class StartAnalytics : public engine::Behaviour {
public:
    // The live starter, or none (a scene opened on its own, a test).
    static constexpr StateView<&Singletons::analyticsStarter> instance{};

    // "Reached {lv} Level!": a tier reached in the kingdom.
    void OnLevelUp(int lv);
    // "Aquired {amount} bounty!": the bounty of a won stage.
    void OnScoring(float amount);

    // OnLevelUp / OnScoring on `instance`, for the game's callers: without a starter the event is
    // logged as not sent, and play goes on.
    static void ReportLevelUp(int lv);
    static void ReportScoring(float amount);

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Start() override;

private:
    static void Send(const std::string& progression);
};

} // namespace game
