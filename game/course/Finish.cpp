#include "game/course/Finish.h"

#include "engine/camera/OrbitCamera.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IHero.h"
#include "game/core/Macros.h"
#include "game/stage/Manager.h"

namespace game {

void Finish::Reflect(engine::TypeDecl& d) {
    // A finish made from a template is told its stage's manager by the scene that places it.
    d.Field("theManager", &Finish::theManager).Optional();
    d.Field("myCamera", &Finish::myCamera);
    d.Operation("Finale", &Finish::Finale);
}

void Finish::Finale(float multi) {
    Macros::ScoreMultiplier = multi;
    if (theManager) theManager->Finish();
    else engine::Debug::LogWarning("Finish on '" + gameObject().name() + "': no stage manager to end the stage");
    myCamera->gameObject().SetActive(true);
    if (const auto hero = FindHero()) myCamera->lookAt = &hero->transform();
}

} // namespace game
