#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class IHero;

// The score tally of the win panel. Before its first frame it turns the hero's power times the
// finish zone's multiplier into bounty and adds it to ScoreBounty at once, saved; then it counts the
// bounty up on screen over timerSet seconds while the hero's power label counts down, and reports
// the stage's bounty to analytics when the count-up ends. Every conversion to int and the sum
// saturate at the int range, so a huge power cannot wrap the bounty negative.
class TextScore : public engine::Behaviour {
public:
    engine::Handle<IHero> thePlayer;      // found by the tag "Player" before the first frame
    engine::Handle<engine::Text> myText;      // "Bounty: {0}"
    engine::Handle<engine::Text> multiText;   // "x{0}"
    int scoreCurrent = 0;                // pending bounty before this stage
    int scoreFinal = 0;                  // pending bounty after this stage
    int scorePlayer = 0;                 // the hero's power at the start, truncated
    int scoreCount = 0;                  // the bounty shown
    float timer = 0.0f;                  // count-up time left, seconds
    float timerSet = 4.0f;               // count-up duration, seconds
    float timerDelay = 0.0f;             // pause before the count-up, seconds

    // How the bounty reads, here and in the kingdom.
    static constexpr const char* BountyLabel = "Bounty: {0}";

    void UpdateUI();

    // What a stage won with `power` earns: ScoreMultiplier x the power truncated, in single
    // precision, truncated toward zero; saturated.
    static int StageBounty(float power);
    // The same for scorePlayer.
    int StageBounty() const;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
};

} // namespace game
