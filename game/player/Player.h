#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "game/core/IHero.h"

namespace engine {
class Animator;
class ChainIK;
class CharacterMover;
class FollowCamera;
class Text;
} // namespace engine

namespace game {

class CanvasWorld;
class CheckerAir;
class GameCanvas;
class Healthbar;
class Manager;
class PlayerAnimator;
class SpawnPoint;
class Sword;
class Wand;

// The hero (the object tagged "Player"): the one owner of its state — spawn, health and death,
// power with the air combo, the six power-ups with their countdowns and HUD icons — and of its
// movement: the run that the first touch starts, steering by drag through the follow camera,
// friction and gravity, landing, automatic jumps (asked for by its sensors), teleports, the
// finish, and the hand-over of trigger volumes to course elements.
//
// Units: metres, seconds, degrees; velocities in metres per second. Friction and the run
// acceleration are per-frame factors (the stage runs at 60 frames per second).
//
// While the hero is dead (health at or below 0) it hands no trigger to course elements, and its
// pickup sensor ignores what it touches: a body flying on after a fatal hit must not win, collect
// or spend anything for the hero that respawns.
class Player : public engine::Behaviour, public IHero {
public:
    // HUD icon slots of the power-ups (GameCanvas::UpdateIcon).
    enum Icon { IconMelee = 0, IconRange = 1, IconSpeed = 2, IconRegen = 3, IconShadow = 4, IconAegis = 5 };

    engine::Handle<Manager> myManager;                 // told of the hero's death
    engine::Handle<engine::Animator> myAnimator;       // "Move" int, "Air" bool, "Attack" bool, "Hurt" and "Finish" triggers
    engine::Handle<PlayerAnimator> playerAnimator;     // sound relay on the model: [0] land and jump, [1] jump
    engine::Handle<engine::CharacterMover> myController;  // moves the hero and reports ground below
    engine::Handle<engine::ChainIK> ConstraintRArm;    // right-arm IK; weight 0 at start, on engage, on hurt
    engine::Handle<engine::Transform> myCamera;        // the view camera: its forward is the heading
    engine::Handle<engine::GameObject> myCenter;       // body pivot turned toward the heading
    engine::Handle<Sword> mySword;                     // its multi follows the melee power-up
    engine::Handle<Wand> myWand;                       // its multi follows the ranged power-up
    engine::Handle<engine::Transform> myFeet;          // centre of the ground-check sphere; scale x its radius
    engine::Handle<engine::Transform> Angler;          // aiming pivot turned toward the camera's rotation
    engine::Handle<CheckerAir> collisionA;             // obstacle sensor, re-armed on landing
    engine::Handle<Healthbar> healthBar;               // screen health bar
    engine::Handle<GameCanvas> gameCanvas;             // HUD; replaced at start by the object tagged "GameCanvas"
    engine::Handle<CanvasWorld> worldCanvas;           // pop-ups; replaced at start by the object tagged "WorldCanvas"
    std::vector<engine::AssetRef<engine::AudioClip>> sfxClip;  // [0] hurt, [1] turned back by a sigil, [2] aegis spent
    engine::Handle<engine::FollowCamera> myCameraBody; // follow camera whose pan and tilt the drag turns
    engine::Handle<SpawnPoint> pointSpawn;             // spawn position and heading
    engine::Handle<engine::Text> textPower;            // shows power, whole
    engine::Handle<engine::Text> textMulti;            // shows the air-combo multiplier ("x2"), empty at 1
    engine::Handle<engine::GameObject> TriggerObject;  // the trigger volume entered last
    engine::Handle<engine::GameObject> targetMelee;    // current melee target
    engine::Vector3 myVelocity;                        // m/s
    float mySpeed = 0.0f;        // run acceleration per frame
    float friction = 0.9f;       // friction factor of the current frame
    float frictionSolid = 0.9f;  // on the ground
    float frictionAerial = 0.99f;  // in the air
    float speedMulti = 1.0f;     // 2 while the speed power-up runs
    float aimSmoothH = 0.4f;     // pan degrees per pixel of horizontal drag (1/1080 of the screen's width)
    float aimSmoothV = 0.1f;     // tilt degrees per pixel of vertical drag (1/1920 of its height)
    float gravity = -9.81f;      // m/s²
    bool onFloorLast = false;    // ground contact as the ground animation last saw it
    bool onFloor = false;        // ground contact the mover reported this frame
    float radiusCheck = 1.2f;    // ground-check sphere radius; taken from myFeet at start
    engine::LayerMask maskFloor; // layers that count as ground
    bool Finished = false;       // takes no more commands: dead, finished or control lost
    float hitMulti = 1.0f;       // air-combo multiplier of power gains, >= 1
    bool Moving = false;         // running
    float JumpForce = 10.0f;     // upward speed of a jump, m/s
    bool grounded = false;       // standing (landing logic); false: little air control, gains raise the combo
    bool teleported = false;     // teleported and not yet out of the trigger entered last
    float timerAttack = 0.0f;    // melee swing countdown, s
    bool AegisProtection = false;
    bool ShadowVeil = false;
    float timerMelee = 0.0f, timerRange = 0.0f, timerRegen = 0.0f, timerSpeed = 0.0f, timerShadow = 0.0f;  // s
    float timerMeleeSet = 0.0f, timerRangeSet = 0.0f, timerRegenSet = 0.0f, timerSpeedSet = 0.0f, timerShadowSet = 0.0f;
    int myTeam = -1;
    float power = 0.0f;          // collected power; gates and the tally write it, then call UpdateUI
    float health = 0.0f;
    float healthMax = 3.0f;

    // IActor: back to the spawn point with full health and no power (kept once by the aegis);
    // power-ups end; raises OnPlayerOn last. Before the first frame and by the stage manager.
    void Spawn() override;
    // IDamageable.
    bool HasHealth() const override { return health > 0.0f; }
    // Ignored while dead and once the stage is won (Finish), until the next spawn. A fatal hit
    // tells the manager and raises OnPlayerOff once per life. The push replaces the velocity.
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }
    // IHero.
    float Power() const override { return power; }
    void SetPower(float p) override { power = p; }

    // Gain `pw` power times the air combo; in the air the combo first rises by one. Pops "+gain".
    void AddPower(float pw);
    // Rewrites the power label from `power` (whole number).
    void UpdateUI() override;
    // Health + amount, kept within 0..healthMax. Never kills.
    void AddHealth(float amount);
    void AegisVail();
    // Spends the aegis: true when it was held (a sigil lets the hero through).
    bool AegisPass();
    // Power-ups, from the pickup sensor. Melee and ranged run 15 s; an amount <= 0 only hides the icon.
    void SetMultiMelee(float amount);
    void SetMultiRange(float amount);
    void TimerRegen(float amount);  // seconds of +1 health per whole second
    void TimerSpeed(float amount);  // seconds of double run speed
    // The shadow veil: enemies lose the hero until 5 s after the first kill (each kill restarts it).
    void Obfuscate();
    // An enemy was knocked out.
    void OnKill();
    // Adds `force` (m/s) to the velocity.
    void PushBack(const engine::Vector3& force);

    // A ledge jump (airjump false) only while grounded and not rising; an air jump always.
    void ActJump(bool airjump);
    // Horizontal heading: the velocity's x and z, unit length; zero when standing.
    engine::Vector3 MyForward() const;
    // Once per trigger visit: to `pos`, velocity kept. Refused until the hero has left the trigger
    // it lands in (none: from the next frame on).
    void Teleport(const engine::Vector3& pos);
    // The stage is won: stop, finish animation, OnPlayerOff.
    void Finish() override;
    // Stop taking commands without finishing.
    void LoseControll();
    // Engage (or, with none, release) a melee target: swings in half-second cycles while it lasts.
    void ActMelee(const engine::Handle<engine::GameObject>& target);

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // A power-up that counts down; PowerUpCountdowns runs them in the order of PowerUps.
    struct PowerUp {
        int icon;
        float Player::*timer;                 // the running countdown, s
        float Player::*timerSet;              // what it was last loaded with, s
        bool Player::*onlyWhile;              // counts only while this holds too; null: always
        void (*tick)(Player&, float before);  // after each frame's count; null: nothing
        void (*end)(Player&);                 // at 0, before its icon goes; null: only the icon goes
    };
    static const PowerUp PowerUps[5];

    void SetMulti(float multi);
    bool GroundCheck() const;
    void OnMove(bool press);
    void Locomotion(float dt);
    void Touches();
    void GroundAnimation();
    void AttackCountdown(float dt);
    void PowerUpCountdowns(float dt);
    // Loads the countdown of the power-up shown by `icon` with `seconds` and shows the icon.
    void StartPowerUp(int icon, float seconds);
    static void RegenTick(Player& p, float before);
    // What the HUD shows of the hero; every write to the HUD goes through these. The HUD and the
    // world canvas are found by tag before the first frame.
    void FindHud();
    void ShowSpawn();        // icons hidden, power, health and the back button
    void ShowMulti() const;  // the air-combo label
    void PopGain(float gain) const;
    void ShowIcon(int icon, bool show) const;
    void IconCooldown(int icon, float remaining, float total) const;
    void UpdateHealthBar() const;
    void RaisePlayerOn() const;
    void RaisePlayerOff() const;
    void SetArmWeight(float weight) const;
    void PlayRelay(int index) const;
    // sfxClip[index] through the audio manager (the loader makes sure the list holds 3).
    void PlayClip(std::size_t index, float pitch) const;
    void ReleaseTeleportLock();

    std::int64_t teleportFrame_ = 0;  // the frame of the last teleport
    bool won_ = false;                // Finish has run since the spawn
};

} // namespace game
