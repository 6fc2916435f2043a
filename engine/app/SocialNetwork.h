#pragma once
#include <functional>

namespace engine {

// A social-network service: started once per process, told of each launch of the app, and able to
// cover the game with its own screens. The app provides one per world (LocalSocial). Its
// callbacks come on the frame loop's thread.
class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the service; `onInitComplete` when that is done (IsInitialized() then says whether it
    // worked); `onHideGame(isGameShown)` each time its screens hide (false) or show again (true)
    // the game, from then on.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
    // Records one launch of the app.
    virtual void ActivateApp() = 0;
};

// Game code's face of the current world's social service. Without one installed (tests, tools),
// IsInitialized() is false, Init logs once and calls nothing back, ActivateApp does nothing.
class SocialNetwork {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    static void ActivateApp();
    // The current world's service; nullptr when none is installed.
    static SocialService* Service();
};

} // namespace engine
