#include "game/core/GameState.h"

#include <algorithm>

#include "engine/scene/OwnedService.h"
#include "engine/storage/Prefs.h"
#include "game/core/Macros.h"

namespace game {

// Bounty won in stages waits in the store until the kingdom has evaluated it, so a game that
// ended before its next visit hands it on. A negative value only comes from an edited store.
GameState::GameState() { ScoreBounty = std::max(0, engine::Prefs::GetInt(Macros::kScoreBountyKey)); }

GameState& GameState::Current() { return engine::OwnedService<GameState>(); }

} // namespace game
