#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class Castle;
class Healthbar;

// Turns the bounty won in stages since the last visit into tier progress when the kingdom opens:
// the saved progress is restored and the whole bounty added to Score and saved at once; after
// `timerDelay` seconds, while `progressCheck` holds, `timer` equal slices (one a frame) move it
// into the bar, raising a tier (with a save, a castle update, a sound and an analytics event)
// whenever the fill reaches the next tier's cost; the final fill is saved and ButtonAdventure
// shown. A tier-up saves the fill it carries into the new tier, so a game that ends mid-transfer
// keeps everything up to its last tier-up.
class EvaluateBounty : public engine::Behaviour {
public:
    std::vector<engine::AssetRef<engine::AudioClip>> SFX;  // 0: tier-up; 1: evaluation finished
    engine::Handle<engine::GameObject> ButtonAdventure;    // shown when the evaluation ends
    engine::Handle<Castle> theCastle;                      // raised at each tier-up
    engine::Handle<Healthbar> barProgress;                 // the fill toward the next tier
    engine::Handle<engine::Text> textProgress;             // "{fill} / {cost}"
    engine::Handle<engine::Text> textTitle;                // the current band's title
    engine::Handle<engine::Text> textTotal;                // "Glory: {total}"
    engine::Handle<engine::Text> textBounty;               // "Bounty: {left}"; hidden once none is left
    engine::Handle<engine::Text> textTier;                 // "tier {band}."
    engine::Handle<engine::Text> textSubTier;              // the tier's last digit
    std::vector<std::string> titleName;  // entry n: the title of tiers 10n..10n+9; the last serves above
    float scoreBounty = 0.0f;   // bounty still to transfer
    float scoreTotal = 0.0f;    // the total shown after "Glory: "
    float amount = 0.0f;        // bounty transferred per frame
    float progress = 0.0f;      // fill toward the next tier
    float progressMin = 0.0f;   // cost of the current tier (shown nowhere)
    float progressMax = 0.0f;   // cost of the next tier
    float timer = 300.0f;       // frames over which the whole bounty moves; above 0
    float timerDelay = 1.0f;    // seconds before the transfer starts
    bool progressCheck = false; // the transfer runs only while true (the scene sets it)

    // Every label and the bar from the current values.
    void UpdateUI();

    // For the run report: tier-ups in this process, and the titles shown, in the order first shown.
    static inline int tierUps = 0;
    static inline std::vector<std::string> titlesShown;

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TransferSlice();
    void TierUp();
    void RefreshRunningLabels();
    void EndTransfer();
    void Finished();
    void ShowTier();
    void ShowTotal();
};

} // namespace game
