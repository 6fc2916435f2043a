#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/DrivenParameters.h"
#include "engine/animation/ChainIK.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/CombatTally.h"
#include "game/core/GameEvent.h"
#include "game/core/IEventCheck.h"
#include "game/player/CheckerAir.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/SpawnPoint.h"
#include "game/player/Sword.h"
#include "game/player/Wand.h"
#include "game/services/ManagerAudio.h"
#include "game/stage/CanvasWorld.h"
#include "game/stage/GameCanvas.h"
#include "game/stage/Healthbar.h"
#include "game/stage/Manager.h"

namespace game {

namespace {
constexpr float AttackCycle = 0.5f;   // seconds of swinging per engage and per renewal
constexpr float MultiTime = 15.0f;    // seconds of a weapon multiplier
constexpr float VeilAfterKill = 5.0f; // seconds the veil lasts after the latest kill
constexpr float FastRun = 2.0f;       // run speed factor of the speed power-up
constexpr float AirControl = 0.1f;    // share of the run acceleration that steers the hero in the air
constexpr float AimFollow = 20.0f;    // share of the way to the camera's rotation the aiming pivot turns, per second
} // namespace

void Player::Reflect(engine::TypeDecl& d) {
    // The stage's own objects (manager, HUD widgets, spawn point) are set by the scene that places
    // the hero; the hero template leaves them open, so each is tested where it is used.
    d.Field("myManager", &Player::myManager).Optional();
    using enum engine::AnimatorController::ParamType;
    engine::AnimatorField(d, "myAnimator", &Player::myAnimator,
                          {{"Move", Int}, {"Air", Bool}, {"Attack", Bool}, {"Hurt", Trigger}, {"Finish", Trigger}});
    d.Field("playerAnimator", &Player::playerAnimator);
    d.Field("myController", &Player::myController);
    d.Field("ConstraintRArm", &Player::ConstraintRArm);
    d.Field("myCamera", &Player::myCamera);
    d.Field("myCenter", &Player::myCenter);
    d.Field("mySword", &Player::mySword);
    d.Field("myWand", &Player::myWand);
    d.Field("myFeet", &Player::myFeet);
    d.Field("Angler", &Player::Angler);
    d.Field("collisionA", &Player::collisionA);
    d.Field("healthBar", &Player::healthBar).Optional();
    d.Field("gameCanvas", &Player::gameCanvas).Optional();
    d.Field("worldCanvas", &Player::worldCanvas).Optional();
    d.Field("sfxClip", &Player::sfxClip);
    d.Field("myCameraBody", &Player::myCameraBody);
    d.Field("pointSpawn", &Player::pointSpawn).Optional();
    d.Field("textPower", &Player::textPower).Optional();
    d.Field("textMulti", &Player::textMulti).Optional();
    d.Field("TriggerObject", &Player::TriggerObject).Optional();
    d.Field("targetMelee", &Player::targetMelee).Optional();
    d.Field("myVelocity", &Player::myVelocity);
    d.Field("mySpeed", &Player::mySpeed);
    d.Field("friction", &Player::friction);
    d.Field("frictionSolid", &Player::frictionSolid);
    d.Field("frictionAerial", &Player::frictionAerial);
    d.Field("speedMulti", &Player::speedMulti);
    d.Field("aimSmoothH", &Player::aimSmoothH);
    d.Field("aimSmoothV", &Player::aimSmoothV);
    d.Field("gravity", &Player::gravity);
    d.Field("onFloorLast", &Player::onFloorLast);
    d.Field("onFloor", &Player::onFloor);
    d.Field("radiusCheck", &Player::radiusCheck);
    d.Field("maskFloor", &Player::maskFloor);
    d.Field("Finished", &Player::Finished);
    d.Field("hitMulti", &Player::hitMulti);
    d.Field("Moving", &Player::Moving);
    d.Field("JumpForce", &Player::JumpForce);
    d.Field("grounded", &Player::grounded);
    d.Field("teleported", &Player::teleported);
    d.Field("timerAttack", &Player::timerAttack);
    d.Field("AegisProtection", &Player::AegisProtection);
    d.Field("ShadowVeil", &Player::ShadowVeil);
    d.Field("timerMelee", &Player::timerMelee);
    d.Field("timerRange", &Player::timerRange);
    d.Field("timerRegen", &Player::timerRegen);
    d.Field("timerSpeed", &Player::timerSpeed);
    d.Field("timerShadow", &Player::timerShadow);
    d.Field("timerMeleeSet", &Player::timerMeleeSet);
    d.Field("timerRangeSet", &Player::timerRangeSet);
    d.Field("timerRegenSet", &Player::timerRegenSet);
    d.Field("timerSpeedSet", &Player::timerSpeedSet);
    d.Field("timerShadowSet", &Player::timerShadowSet);
    d.Field("myTeam", &Player::myTeam);
    d.Field("power", &Player::power);
    d.Field("health", &Player::health);
    d.Field("healthMax", &Player::healthMax);
    d.Check<Player>([](const Player& p, engine::DataCheck& check) {
        check.Expect(p.sfxClip.size() >= 3, "sfxClip", "3 clips: [0] hurt, [1] turned back by a sigil, [2] aegis spent");
    });

    d.Operation("Spawn", &Player::Spawn);
    d.Operation("AddPower", &Player::AddPower);
    d.Operation("UpdateUI", &Player::UpdateUI);
    d.Operation("AddHealth", &Player::AddHealth);
    d.Operation("AegisVail", &Player::AegisVail);
    d.Operation("SetMultiMelee", &Player::SetMultiMelee);
    d.Operation("SetMultiRange", &Player::SetMultiRange);
    d.Operation("TimerRegen", &Player::TimerRegen);
    d.Operation("TimerSpeed", &Player::TimerSpeed);
    d.Operation("Obfuscate", &Player::Obfuscate);
    d.Operation("OnKill", &Player::OnKill);
    d.Operation("ActJump", &Player::ActJump);
    d.Operation("Finish", &Player::Finish);
    d.Operation("LoseControll", &Player::LoseControll);
}

// ---- spawn, health, power ----------------------------------------------------------------------

void Player::Start() {
    FindHud();
    radiusCheck = myFeet->localScale().x;
    SetArmWeight(0.0f);
    Spawn();
}

void Player::Spawn() {
    // The mover is off while the hero is placed, so the placement is not swept through the stage.
    myController->SetEnabled(false);
    won_ = false;
    targetMelee = nullptr;
    Finished = Moving = false;
    onFloorLast = true;
    onFloor = grounded = false;
    myVelocity = engine::Vector3::zero;
    myAnimator->SetInteger("Move", 0);
    if (pointSpawn) {
        transform().SetPosition(pointSpawn->transform().position());
        myCameraBody->panAxis.SetHeading(engine::Mathf::Repeat(pointSpawn->transform().eulerAngles().y, 360.0f));
    }
    myController->SetEnabled(true);
    if (!AegisProtection) power = 0.0f;
    AegisProtection = ShadowVeil = false;
    speedMulti = 1.0f;
    health = healthMax;
    timerRegen = timerSpeed = timerMelee = timerRange = timerShadow = 0.0f;
    SetMulti(1.0f);
    mySword->SetMulti(1.0f);
    myWand->SetMulti(1.0f);
    ShowSpawn();
    RaisePlayerOn();
}

void Player::Hurt(float amount, const engine::Vector3& push) {
    // A hero that has won the stage waits for the next one: nothing may kill it on the bullseye.
    if (health <= 0.0f || won_) return;
    CombatTally::Taken(amount);
    health -= amount;
    if (health <= 0.0f) {
        Finished = true;
        Moving = false;
        if (myManager) myManager->Death();
        RaisePlayerOff();
    }
    myVelocity = push;
    SetArmWeight(0.0f);
    myAnimator->SetTrigger("Hurt");
    UpdateHealthBar();
    PlayClip(0, ManagerAudio::VariedPitch());
}

void Player::AddPower(float pw) {
    if (!grounded) SetMulti(hitMulti + 1.0f);
    const float gain = hitMulti * pw;
    power += gain;
    PopGain(gain);
    UpdateUI();
}

void Player::SetMulti(float multi) {
    hitMulti = multi;
    ShowMulti();
}

// The result stays within 0 and healthMax: 95 plus 10 with a maximum of 100 gives 100. The death
// steps belong to Hurt and are not run from here.
void Player::AddHealth(float amount) {
    health = std::max(std::min(health + amount, healthMax), 0.0f);
    UpdateHealthBar();
}

void Player::AegisVail() {
    AegisProtection = true;
    ShowIcon(IconAegis, true);
}

// Tells the caller whether the hero gets through, and spends the aegis to do so. Ask once per
// encounter: a second call returns false. Spending it also gives up the power it would have kept
// at the next Spawn.
bool Player::AegisPass() {
    if (AegisProtection) {
        AegisProtection = false;
        ShowIcon(IconAegis, false);
        PlayClip(2, 1.0f);
        return true;
    }
    PlayClip(1, 1.0f);
    return false;
}

void Player::SetMultiMelee(float amount) {
    if (amount <= 0.0f) return ShowIcon(IconMelee, false);
    StartPowerUp(IconMelee, MultiTime);
    mySword->SetMulti(amount);
}

void Player::SetMultiRange(float amount) {
    if (amount <= 0.0f) return ShowIcon(IconRange, false);
    StartPowerUp(IconRange, MultiTime);
    myWand->SetMulti(amount);
}

void Player::TimerRegen(float amount) { StartPowerUp(IconRegen, amount); }

void Player::TimerSpeed(float amount) {
    StartPowerUp(IconSpeed, amount);
    speedMulti = FastRun;
}

// Veils the hero for as long as it makes no kill. Taking another veil during the countdown stops
// the count, and the wait for a kill begins again.
void Player::Obfuscate() {
    ShadowVeil = true;
    timerShadow = 0.0f;  // the veil waits for the first kill before it counts down
    RaisePlayerOff();
    ShowIcon(IconShadow, true);
}

// Each kill restarts the count, so kills less than five seconds apart keep the veil up.
void Player::OnKill() {
    if (ShadowVeil) timerShadowSet = timerShadow = VeilAfterKill;
}

void Player::PushBack(const engine::Vector3& force) { myVelocity += force; }

// ---- the frame --------------------------------------------------------------------------------

void Player::Update() {
    const float dt = engine::Time::deltaTime();
    ReleaseTeleportLock();
    // Has to come before GroundAnimation, which compares the onFloor read here with the previous
    // one. Touches follow the move, so a new run or a camera turn affects steering from the next
    // frame.
    Locomotion(dt);
    Touches();
    GroundAnimation();
    AttackCountdown(dt);
    PowerUpCountdowns(dt);
}

void Player::Locomotion(float dt) {
    // 1-2. Ground report and landing.
    onFloor = myController->isGrounded();
    if (onFloor && myVelocity.y < 0.0f) {
        if (!grounded) {
            grounded = true;
            SetMulti(1.0f);
        }
        myVelocity.y = dt * gravity;
        friction = frictionSolid;
    } else {
        if (grounded) grounded = GroundCheck();
        friction = frictionAerial;
    }
    // 3. Steering: once per frame, not scaled by dt (the stage runs at a fixed 60 fps).
    if (Moving) {
        const engine::Vector3 f = myCamera->forward();
        const engine::Vector3 d = engine::Vector3(myVelocity.x + f.x, f.y, myVelocity.z + f.z).Normalized();
        float k = mySpeed * speedMulti;
        if (!grounded) k *= AirControl;
        const float m = engine::Vector3(myVelocity.x + k * d.x, k * d.y, myVelocity.z + k * d.z).magnitude();
        myVelocity.x = d.x * m * friction;
        myVelocity.z = d.z * m * friction;
    } else if (onFloor) {
        myVelocity.x = myVelocity.z = 0.0f;
    }
    // 4-5. Gravity, then the move.
    myVelocity.y += dt * gravity;
    myController->Move(myVelocity * dt);
}

void Player::Touches() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (engine::EventSystem::IsPointerOverGameObject(touch.fingerId)) return;
    switch (touch.phase) {
    case engine::TouchPhase::Began: OnMove(true); break;
    case engine::TouchPhase::Moved: {
        // Measured against the screen, not in its pixels: the same swerve of a thumb turns the
        // hero as far on a small window as on a large phone.
        const engine::Vector2 drag = engine::Screen::ToReference(touch.deltaPosition);
        myCameraBody->panAxis.Add(drag.x * aimSmoothH);
        myCameraBody->tiltAxis.Add(-drag.y * aimSmoothV);
        break;
    }
    default: break;  // lifting the finger does not stop the run
    }
}

// Acts only in the frame where the floor report changes, so the landing sound is played once per
// landing.
void Player::GroundAnimation() {
    if (onFloorLast == onFloor) return;
    onFloorLast = onFloor;
    myAnimator->SetBool("Air", !onFloor);
    if (!onFloor) return;
    // Lets an obstacle touched before the landing set off an air jump again.
    collisionA->BlockNull();
    PlayRelay(0);
}

// The target is looked at only when the time runs out, so after losing it the hero swings on for
// up to half a second.
void Player::AttackCountdown(float dt) {
    if (timerAttack <= 0.0f) return;
    timerAttack -= dt;
    if (timerAttack > 0.0f) return;
    // A destroyed target tests as null, so its end stops the swinging even without a trigger exit.
    if (targetMelee) timerAttack = AttackCycle;
    else myAnimator->SetBool("Attack", false);
}

// The power-ups that count down, in the order a frame runs them: while a countdown runs it loses
// the frame's time (regeneration heals as it passes each whole second), and at 0 the power-up
// ends and its icon goes; its cooldown bar shows what is left. The shadow veil counts only once a
// kill has started it.
const Player::PowerUp Player::PowerUps[] = {
    {IconMelee, &Player::timerMelee, &Player::timerMeleeSet, nullptr, nullptr, [](Player& p) { p.mySword->SetMulti(1.0f); }},
    {IconRange, &Player::timerRange, &Player::timerRangeSet, nullptr, nullptr, [](Player& p) { p.myWand->SetMulti(1.0f); }},
    {IconRegen, &Player::timerRegen, &Player::timerRegenSet, nullptr, &Player::RegenTick, nullptr},
    {IconSpeed, &Player::timerSpeed, &Player::timerSpeedSet, nullptr, nullptr, [](Player& p) { p.speedMulti = 1.0f; }},
    {IconShadow, &Player::timerShadow, &Player::timerShadowSet, &Player::ShadowVeil, nullptr,
     [](Player& p) {
         p.ShadowVeil = false;
         p.RaisePlayerOn();
     }},
};

void Player::PowerUpCountdowns(float dt) {
    for (const PowerUp& up : PowerUps) {
        float& timer = this->*up.timer;
        if (!(timer > 0.0f) || (up.onlyWhile && !(this->*up.onlyWhile))) continue;
        const float before = timer;
        timer -= dt;
        if (up.tick) up.tick(*this, before);
        if (timer <= 0.0f) {
            if (up.end) up.end(*this);
            ShowIcon(up.icon, false);
        }
        IconCooldown(up.icon, timer, this->*up.timerSet);
    }
}

void Player::StartPowerUp(int icon, float seconds) {
    for (const PowerUp& up : PowerUps)
        if (up.icon == icon) this->*up.timerSet = this->*up.timer = seconds;
    ShowIcon(icon, true);
}

void Player::RegenTick(Player& p, float before) {
    // A dead hero stays dead until it respawns: a tick must not lift it back above 0.
    if (p.timerRegen < std::floor(before) && p.health > 0.0f) {
        p.health = std::min(p.health + 1.0f, p.healthMax);
        p.UpdateHealthBar();
    }
}

void Player::LateUpdate() {
    if (Finished) return;
    const float dt = engine::Time::deltaTime();
    // Body facing: one smooth-damp step from a standing start toward the level camera heading.
    const engine::Vector3 f = myCamera->forward();
    engine::Transform& center = myCenter->transform();
    engine::Vector3 velocity;
    const engine::Vector3 facing =
        engine::Vector3::SmoothDamp(center.forward(), {f.x, 0.0f, f.z}, velocity, dt, engine::Mathf::Infinity, dt);
    center.LookAt(center.position() + facing);
    // Aiming pivot.
    Angler->SetRotation(engine::Quaternion::Slerp(Angler->rotation(), myCamera->rotation(), std::min(AimFollow * dt, 1.0f)));
}

// ---- movement commands --------------------------------------------------------------------------

bool Player::GroundCheck() const { return engine::Physics::CheckSphere(myFeet->position(), radiusCheck, maskFloor); }

// Only the change to Moving raises PlayerStart, so further touches during a run do not announce it
// again. Finished blocks the start until Spawn clears it.
void Player::OnMove(bool press) {
    if (Finished || !press) return;
    if (!Moving) {
        Moving = true;
        if (GameEvent::current) GameEvent::current->PlayerStart();
    }
    myAnimator->SetInteger("Move", 1);
}

// With airjump false, as Checker asks, the jump needs a grounded hero that is not rising. With
// true, as CheckerAir asks, it is taken in any state.
void Player::ActJump(bool airjump) {
    if (!airjump && (myVelocity.y > 0.0f || !grounded)) return;
    PlayRelay(0);
    PlayRelay(1);
    // Cleared at once, so another ledge contact cannot jump again and a pickup taken before the
    // next Update already counts as airborne.
    onFloor = grounded = false;
    // Set, not added, so a jump out of a fall starts as fast as one from standing.
    myVelocity.y = JumpForce;
}

// The level direction of travel, which can differ from the body's facing, since that follows the
// camera.
engine::Vector3 Player::MyForward() const { return engine::Vector3(myVelocity.x, 0.0f, myVelocity.z).Normalized(); }

// Refuses to act while the lock is held, so arriving on another pad does not send the hero
// straight on. The lock opens when the hero leaves the trigger it landed in, or through
// ReleaseTeleportLock if it landed in none.
void Player::Teleport(const engine::Vector3& pos) {
    if (teleported) return;
    teleported = true;
    myController->SetEnabled(false);
    transform().SetPosition(pos);
    myController->SetEnabled(true);
    // Switching the mover off ends its contacts without an exit: the pad it came from is left for
    // good, and only a trigger it lands in holds the lock (see ReleaseTeleportLock).
    TriggerObject = nullptr;
    teleportFrame_ = engine::Time::frameCount();
}

void Player::ReleaseTeleportLock() {
    // The step after the arrival has delivered the triggers the hero landed in; in none, nothing
    // would ever release the lock, and the next pad would be refused.
    if (teleported && !TriggerObject && engine::Time::frameCount() > teleportFrame_) teleported = false;
}

void Player::Finish() {
    won_ = true;
    Finished = true;
    Moving = false;
    myAnimator->SetInteger("Move", 0);
    myAnimator->SetTrigger("Finish");
    RaisePlayerOff();
}

// Ends the run without the finish pose or PlayerOff. The velocity stays, so a hero in the air
// flies on.
void Player::LoseControll() {
    Finished = true;
    Moving = false;
}

// A null target is only stored, and AttackCountdown then ends the swing. A new target restarts the
// cycle at its full length.
void Player::ActMelee(const engine::Handle<engine::GameObject>& target) {
    targetMelee = target;
    if (!targetMelee) return;
    timerAttack = AttackCycle;
    myAnimator->SetBool("Attack", true);
    // Weight 0 takes the IK off the arm and leaves the swing to the animation.
    SetArmWeight(0.0f);
}

void Player::OnTriggerEnter(engine::Collider& other) {
    // A dead hero's body may fly on through gates, finish zones and platforms: it acts on none.
    if (health <= 0.0f) return;
    engine::GameObject& object = other.gameObject();
    // Stored before Check: if Check teleports the hero, Teleport clears it, and storing it
    // afterwards would bring back the trigger just left and hold the lock.
    TriggerObject = &object;
    if (auto element = object.GetComponent<IEventCheck>()) element->Check(*this);
}

void Player::OnTriggerExit(engine::Collider& other) {
    // Where triggers overlap, only the one entered last counts; leaving an older one must not open
    // the teleport lock.
    if (TriggerObject != &other.gameObject()) return;
    TriggerObject = nullptr;
    teleported = false;
}

// ---- what the HUD shows -------------------------------------------------------------------------

void Player::FindHud() {
    if (auto canvas = engine::GameObject::FindWithTag("GameCanvas"))
        if (auto found = canvas->GetComponent<GameCanvas>()) gameCanvas = found;
    if (auto canvas = engine::GameObject::FindWithTag("WorldCanvas"))
        if (auto found = canvas->GetComponent<CanvasWorld>()) worldCanvas = found;
}

void Player::ShowSpawn() {
    for (int icon = IconMelee; icon <= IconAegis; ++icon) ShowIcon(icon, false);
    UpdateUI();
    UpdateHealthBar();
    if (gameCanvas) gameCanvas->SetButtonGBTK(true);
}

void Player::UpdateUI() {
    if (textPower) textPower->text = engine::ToFixed(power, 0);
}

void Player::ShowMulti() const {
    if (textMulti) textMulti->text = hitMulti > 1.0f ? engine::FormatText("x{0}", hitMulti) : std::string();
}

void Player::PopGain(float gain) const {
    if (worldCanvas) worldCanvas->Popup(engine::FormatText("+{0}", gain));
}

void Player::ShowIcon(int icon, bool show) const {
    if (gameCanvas) gameCanvas->UpdateIcon(icon, show);
}

void Player::IconCooldown(int icon, float remaining, float total) const {
    // The test on total guards the division; 5 seconds left of 20 gives 0.25.
    if (gameCanvas && total > 0.0f) gameCanvas->UpdateIconCD(icon, std::max(remaining, 0.0f) / total);
}

void Player::UpdateHealthBar() const {
    if (healthBar) healthBar->UpdateBar(health, healthMax);
}

// ---- helpers ------------------------------------------------------------------------------------

void Player::RaisePlayerOn() const {
    if (GameEvent::current) GameEvent::current->PlayerOn();
}

void Player::RaisePlayerOff() const {
    if (GameEvent::current) GameEvent::current->PlayerOff();
}

void Player::SetArmWeight(float weight) const { ConstraintRArm->SetWeight(weight); }

void Player::PlayRelay(int index) const { playerAnimator->PlaySFX(index); }

void Player::PlayClip(std::size_t index, float pitch) const {
    if (index < sfxClip.size()) ManagerAudio::Play(sfxClip[index], pitch);
}

} // namespace game
