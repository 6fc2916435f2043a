/*
 * Finds out, over many objects, which events of each animator controller no object can take. Add
 * fills uses_, keyed by controller name, one object at a time; Check reads it after the last Add,
 * since a later user may still answer an event. Both number the events clip by clip with one
 * running index, so the flat lists answered and faults line up only while the two loops keep the
 * same order.
 */
#include "engine/animation/ControllerUse.h"

#include "engine/scene/GameObject.h"

namespace engine {

void ControllerUse::Add(const GameObject& object, const std::string& file) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* animator = dynamic_cast<const Animator*>(&object.componentAt(i));
        if (!animator || !animator->controller) continue;
        Use& use = uses_[animator->controller.name()];
        // True only for the first animator seen with this controller. That pass makes one slot per
        // event; later users index the slots without growing the lists.
        const bool first = !use.controller;
        use.controller = animator->controller.shared();
        use.where.insert("'" + object.name() + "' in " + file);
        // Each event is bound here, as the animator would bind it: the objects of a checked file go
        // with it.
        std::size_t k = 0;
        for (const AnimationClip& clip : use.controller->clips)
            for (const AnimationClip::Event& event : clip.events) {
                if (first) {
                    use.answered.push_back(false);
                    use.faults.emplace_back();
                }
                BoundEvent bound = BindEvent(object, event);
                const bool answers = bound.bound();
                if (!answers && first) use.faults[k] = std::move(bound.fault);
                // One user that answers is enough; a later one that does not cannot undo it.
                use.answered[k] = use.answered[k] || answers;
                ++k;
            }
    }
}

bool ControllerUse::Check(std::vector<std::string>& problems) const {
    const std::size_t before = problems.size();
    for (const auto& [name, use] : uses_) {
        const AnimatorController& controller = *use.controller;
        std::string users;
        for (const std::string& where : use.where) users += (users.empty() ? "" : ", ") + where;
        std::size_t k = 0;
        for (std::size_t c = 0; c < controller.clips.size(); ++c)
            for (std::size_t e = 0; e < controller.clips[c].events.size(); ++e, ++k) {
                if (use.answered[k]) continue;
                const EventFault& fault = use.faults[k];
                const std::string at = EventPath(controller, c, e) + "." + fault.field + ": ";
                if (std::string(fault.field) == "operation")
                    problems.push_back(at + "an operation declared on an object that plays controller '" + name +
                                       "' expected; none of them declares '" + controller.clips[c].events[e].operation + "' (" + users + ")");
                else
                    problems.push_back(at + fault.expected + " on every object that plays controller '" + name + "' (" + users + ")");
            }
    }
    // Measured against the count on entry, so problems the caller had already collected do not
    // fail this check.
    return problems.size() == before;
}

} // namespace engine
