#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"

namespace engine {

class GameObject;

// Which objects use each animator controller, gathered from files one by one (--check): an event
// is called on the object of the animator that plays it, so an event whose operation no object
// using its controller declares can never be answered. A controller may stand on a bare model
// (a rig that tools copy) as well as on the objects that answer its events.
class ControllerUse {
public:
    // `object`, when it has an animator with a controller; `file` says where it stands.
    void Add(const GameObject& object, const std::string& file);
    // One problem line per event of a controller seen that none of its users can take, at the
    // event's place in the controller's file. True when there is none.
    bool Check(std::vector<std::string>& problems) const;

private:
    struct Use {
        AnimatorControllerPtr controller;
        std::vector<bool> answered;        // per event, clip by clip: whether some user takes it
        std::vector<EventFault> faults;    // per event: why the first user did not
        std::set<std::string> where;       // "'HeroModel' in templates/Hero.json", each once
    };
    std::map<std::string, Use> uses_;  // by controller name
};

} // namespace engine
