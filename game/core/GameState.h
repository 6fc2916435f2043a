#pragma once
#include <array>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class CastlePiece;
class GameEvent;
class ManagerAudio;
class PilotCourse;
class StartAnalytics;

// The progress Macros shows: what every scene reads and writes (see Macros for each value).
struct Progress {
    int Difficulty = 1;
    int Tier = 1;
    int Score = 0;
    int ScoreFill = 0;
    int ScoreBounty = 0;  // a fresh game starts from what the store holds pending
    float ScoreMultiplier = 1.0f;
    int LightStage = -1;
};

// What happened in the run, for the report (RunStats).
struct RunCounts {
    // What hurt the hero: a fall off the course, an enemy's strike or shot, a trap of the course.
    enum class Harm { Fall, Enemy, Hazard };
    static constexpr int HarmCount = 3;
    using ByHarm = std::array<int, HarmCount>;

    struct Visit {
        int scene = 0;
        double began = 0.0;       // the run's clock when the scene started, seconds
        double wonAfter = -1.0;   // seconds from the start to the finish; -1 when not won
        bool won = false;
        float power = 0.0f;       // the hero's power as it reached the finish
        float multiplier = 0.0f;  // the finish zone's
        int bounty = 0;           // what the win panel's tally adds
        int deaths = 0;
        ByHarm deathsBy{};        // the same, by what dealt the last hit
        int hurts = 0;            // hits the hero took
        double taken = 0.0;       // health those hits took
        int tierUps = 0;          // in the kingdom
        int castlePieces = -1;    // standing when the kingdom's count ended; -1 before that
    };
    int stagesWon = 0;
    int deaths = 0;
    ByHarm deathsBy{};
    Harm harm = Harm::Enemy;  // what hurt the hero last
    int playerOn = 0;
    int playerOff = 0;
    int playerStart = 0;
    std::vector<Visit> visits;
};

// What the fighting came to, for the report (CombatTally).
struct CombatCounts {
    struct Kind {
        int spawned = 0;
        int knockedOut = 0;
        int fired = 0;  // shots
    };
    std::map<std::string, Kind, std::less<>> kinds;
    double dealt = 0.0;
    double taken = 0.0;
};

// The kingdom's part of the report (EvaluateBounty, Castle).
struct KingdomCounts {
    int tierUps = 0;
    std::vector<std::string> titlesShown;
    int piecesShown = 0;
};

// The objects the game reaches without a reference: the audio manager and the analytics starter
// (both kept across scene loads), the running stage's hub and pilot course, the castle piece the
// showcase camera last turned to, and the checkpoint the running stage's hero last reached.
struct Singletons {
    engine::Handle<ManagerAudio> audioManager;
    engine::Handle<StartAnalytics> analyticsStarter;
    engine::Handle<GameEvent> hub;
    engine::Handle<PilotCourse> pilotCourse;
    engine::Handle<CastlePiece> showcasePiece;
    engine::Handle<engine::GameObject> heroCheckpoint;
};

// One game: everything that lives as long as a run and outlives its scenes. It is a service the
// running world owns, made at its first use and gone with the world, so a fresh world is a fresh
// game. Code reaches it through the static faces of the design (Macros, RunStats, CombatTally,
// ManagerAudio::instance, ...), each a StateView of one value.
struct GameState : Progress, RunCounts, CombatCounts, KingdomCounts, Singletons {
    GameState();
    // The running world's game.
    static GameState& Current();
};

template <class>
struct StateMember;
template <class Part, class T>
struct StateMember<T Part::*> {
    using Value = T;
};

// A static face over one value of the running world's GameState: it holds nothing itself, and
// reads and writes go to the current world's game. Not copyable, so `auto x = Macros::Tier`
// cannot keep a view by mistake: take the value (`int x = Macros::Tier`) or get().
template <auto Field>
class StateView {
public:
    using Value = typename StateMember<decltype(Field)>::Value;

    constexpr StateView() = default;
    StateView(const StateView&) = delete;
    StateView& operator=(const StateView&) = delete;

    Value& get() const { return GameState::Current().*Field; }
    operator Value&() const { return get(); }
    const StateView& operator=(const Value& value) const {
        get() = value;
        return *this;
    }
    // Handles: the null test and their target.
    explicit operator bool() const { return static_cast<bool>(get()); }
    auto* Get() const
        requires requires(Value& v) { v.Get(); }
    {
        return get().Get();
    }
    Value& operator->() const
        requires requires(Value& v) { v.operator->(); }
    {
        return get();
    }
    decltype(auto) operator*() const
        requires requires(Value& v) { *v; }
    {
        return *get();
    }
    template <class U>
    bool operator==(const U& other) const {
        return get() == other;
    }
    // Counters.
    const StateView& operator++() const
        requires std::is_arithmetic_v<Value>
    {
        ++get();
        return *this;
    }
    const StateView& operator+=(const Value& amount) const
        requires std::is_arithmetic_v<Value>
    {
        get() += amount;
        return *this;
    }
};

} // namespace game
