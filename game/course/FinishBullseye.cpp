/*
 * Scores a hero by where they stand on a ringed target. The horizontal distance of each point from
 * the first marks a ring's inner edge, and the ring that holds the hero picks the clip to play and
 * the multiplier passed to the finale. The load check and Check apply the same size rule, because
 * one zone index reads both lists. Check uses the Finish that Awake looked up, so it relies on
 * that lookup having succeeded.
 */
#include "game/course/FinishBullseye.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Finish.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

namespace {

// Height is left out, so a hero above the target scores as if standing on it.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

void FinishBullseye::Reflect(engine::TypeDecl& d) {
    d.Field("SFX", &FinishBullseye::SFX);
    d.Field("Point", &FinishBullseye::Point);
    d.Field("multi", &FinishBullseye::multi);
    d.Field("theFinale", &FinishBullseye::theFinale).Optional();
    d.Check(&FinishBullseye::CheckData);
}

// Extra clips or multipliers pass; Check doesn't reach them, since a zone index stops at the last
// point.
void FinishBullseye::CheckData(const FinishBullseye& b, engine::DataCheck& check) {
    const std::size_t zones = b.Point.size();
    check.Expect(zones >= 1, "Point", "at least one point, the centre of the target");
    check.Expect(b.SFX.size() >= zones, "SFX", "a clip for each of the " + std::to_string(zones) + " zones");
    check.Expect(b.multi.size() >= zones, "multi", "a multiplier for each of the " + std::to_string(zones) + " zones");
}

void FinishBullseye::Awake() {
    theFinale = GetComponent<Finish>();
    if (!theFinale) engine::Destroy(this);
}

// With points 0, 2 and 5 m from the centre, a hero at 3 m stops the walk at the 5 m point and gets
// zone 1. At exactly 2 m the zone is also 1, and at 7 m no point is farther, so it stays 2.
int FinishBullseye::Zone(const std::vector<engine::Vector3>& points, const engine::Vector3& hero) {
    if (points.empty()) return 0;
    const engine::Vector3& centre = points.front();
    const float d = FlatDistance(hero, centre);
    // Exactly on the centre is zone 0 even if other points coincide with it; the walk below would
    // run past those.
    if (d <= 0.0f) return 0;
    const int last = static_cast<int>(points.size()) - 1;
    int zone = last;
    for (int i = 0; i <= last; ++i) {
        if (FlatDistance(points[static_cast<std::size_t>(i)], centre) > d) {
            zone = i - 1;
            break;
        }
    }
    return std::clamp(zone, 0, last);
}

void FinishBullseye::Check(Player& player) {
    // Lists made in code skip the load check; one that falls short must not index past its end.
    if (Point.empty() || SFX.size() < Point.size() || multi.size() < Point.size()) {
        engine::Debug::LogWarning("FinishBullseye on '" + gameObject().name() +
                                  "': needs a centre point and a clip and multiplier per zone; the finish is skipped");
        return;
    }
    std::vector<engine::Vector3> points;
    points.reserve(Point.size());
    // An unset point takes this object's position instead of being dropped, which keeps index k in
    // line with SFX[k] and multi[k].
    for (const auto& p : Point) points.push_back(p ? p->position() : transform().position());
    const auto zone = static_cast<std::size_t>(Zone(points, player.transform().position()));
    ManagerAudio::Play(SFX[zone], 1.0f);
    theFinale->Finale(multi[zone]);
}

} // namespace game
