#pragma once
#include <functional>

#include "engine/app/SocialNetwork.h"

namespace engine {

// The social service of this build: no network, only the state a real one keeps. It starts at
// once (or fails, when told to), counts the launches reported to it, and can be told to cover the
// game and uncover it again, as a real service's screens would (for tests and tools).
class LocalSocial final : public SocialService {
public:
    bool failInit = false;  // the next Init fails, as a service without network would

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override { ++activations_; }

    // What the service's own screens do: the game hears onHideGame(false), then (true).
    void HideGame();
    void ShowGame();

    int inits() const { return inits_; }
    int activations() const { return activations_; }

private:
    bool initialized_ = false;
    int inits_ = 0;
    int activations_ = 0;
    std::function<void(bool)> onHideGame_;
};

} // namespace engine
