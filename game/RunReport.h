#pragma once

namespace engine {
class App;
}

namespace game {

// The game's part of the run report: the progress values, the hero as the run left it, stages
// won, deaths and the hub's events by kind.
void AddRunReport(engine::App& app);

} // namespace game
