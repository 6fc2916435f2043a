#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"

namespace game {

class Castle;
class Healthbar;

// Turns the bounty won in stages since the last visit into tier progress when the kingdom opens:
// the saved progress is restored, the whole visit worked out at once (the tier and fill its
// count ends with) and saved in one transaction with the bounty added to Score and the pending
// bounty cleared. After `timerDelay` seconds, while `progressCheck` holds, the count shows the way
// there in `timer` slices (one a frame, whole numbers that add up to the bounty exactly), raising
// a tier (a castle update, a sound and an analytics event, which follows the opening's save)
// whenever the fill reaches the next tier's cost, at most one a frame; then ButtonAdventure shows.
// A game that ends during the count has lost nothing: the store already holds its end.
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

    // For the run report: tier-ups in this run, and the titles shown, in the order first shown.
    static constexpr StateView<&KingdomCounts::tierUps> tierUps{};
    static constexpr StateView<&KingdomCounts::titlesShown> titlesShown{};

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnDestroy() override;

private:
    // The transfer in whole numbers. The same steps work out the outcome saved at the opening
    // and move the count shown frame by frame, so the two always agree.
    struct Count {
        int bounty = 0;        // the visit's whole bounty
        float slices = 300.0f; // the frames it is spread over (`timer`)
        int done = 0;          // slices moved so far
        int tier = 0;
        long long fill = 0;    // toward the next tier
        // The bounty moved after `k` slices: k slices' worth rounded down, all of it at the last.
        long long Moved(int k) const;
        bool Over() const { return Moved(done) >= bounty; }
        // Moves the next slice into the fill; the amount moved. After each, the tier rule
        // (Macros::TierUp) raises at most one tier.
        long long Slice();
    };

    void TransferSlice();
    void TierUp();
    void RefreshRunningLabels();
    void EndTransfer();
    void Finished();
    void ShowTier();
    void ShowTotal();

    Count count_;    // the count shown
    Count outcome_;  // where it ends, as saved at the opening
};

} // namespace game
