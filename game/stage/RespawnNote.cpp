/*
 * Picks the card's line once, in Start, from HeroCheckpoint; a checkpoint reached later does not
 * change a line already written.
 */
#include "game/stage/RespawnNote.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/IHero.h"

namespace game {

void RespawnNote::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &RespawnNote::Text);
    d.Field("atStart", &RespawnNote::atStart);
    d.Field("atCheckpoint", &RespawnNote::atCheckpoint);
}

void RespawnNote::Start() { Text->text = HeroCheckpoint ? atCheckpoint : atStart; }

} // namespace game
