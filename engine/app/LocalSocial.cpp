/*
 * Keeps the start state and passes cover and uncover calls to the game's callback.
 */
#include "engine/app/LocalSocial.h"

namespace engine {

void LocalSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    ++inits_;
    initialized_ = !failInit;
    // Stored before completion is announced, so HideGame already works inside that callback.
    onHideGame_ = std::move(onHideGame);
    if (onInitComplete) onInitComplete();
}

void LocalSocial::HideGame() {
    if (onHideGame_) onHideGame_(false);
}

void LocalSocial::ShowGame() {
    if (onHideGame_) onHideGame_(true);
}

} // namespace engine
