#pragma once

namespace game {

// The start-up components of the outside services (analytics, social network, frame rate).
void RegisterServiceTypes();

} // namespace game
