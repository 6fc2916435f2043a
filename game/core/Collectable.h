#pragma once

namespace game {

class Player;

// A pickup that the hero's pickup sensor takes: it pays the hero (an orb its payload, a light rune
// its bonus), then is collected. Collected once: the sensor pays only while Collected() is false,
// and a second Collect does nothing (two colliders, or two entries in one physics step, must not
// pay twice).
class Collectable {
public:
    virtual ~Collectable() = default;

    // What taking it gives `hero`; the sensor calls it once, before Collect.
    virtual void PayTo(Player& hero) = 0;
    // After the payment: only the first call acts (OnCollect).
    void Collect() {
        if (collected_) return;
        collected_ = true;
        OnCollect();
    }
    bool Collected() const { return collected_; }

protected:
    // What being collected does to the pickup itself (its sound, its removal).
    virtual void OnCollect() = 0;

private:
    bool collected_ = false;
};

} // namespace game
