#include "game/course/Checkpoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IHero.h"
#include "game/player/Player.h"
#include "game/player/SpawnPoint.h"
#include "game/services/ManagerAudio.h"

namespace game {

void Checkpoint::Reflect(engine::TypeDecl& d) {
    d.Field("myTrigger", &Checkpoint::myTrigger);
    d.Field("myLight", &Checkpoint::myLight).Optional();
    d.Field("mySFX", &Checkpoint::mySFX).Optional();
    d.Field("reached", &Checkpoint::reached);
    d.Check(&Checkpoint::CheckData);
}

// The hero hands a trigger volume to the course element on the volume's own object: a solid
// collider, or one elsewhere, would never be passed.
void Checkpoint::CheckData(const Checkpoint& c, engine::DataCheck& check) {
    if (!c.myTrigger) return;  // resolved later, from a template; a missing one is the loader's to report
    check.Expect(c.myTrigger->isTrigger && &c.myTrigger->gameObject() == &c.gameObject(), "myTrigger",
                 "a trigger collider on the checkpoint's own object, for the hero to pass through");
}

void Checkpoint::Check(Player& player) {
    // A body flying on after a fatal hit must not carry the respawn forward.
    if (reached || !player.HasHealth() || !player.pointSpawn) return;
    reached = true;
    engine::Transform& spawn = player.pointSpawn->transform();
    spawn.SetPosition(transform().position());
    spawn.SetRotation(transform().rotation());
    HeroCheckpoint = engine::Handle<engine::GameObject>(&gameObject());
    if (myLight) myLight->SetActive(true);
    if (mySFX) ManagerAudio::Play(mySFX, 1.0f);
}

} // namespace game
