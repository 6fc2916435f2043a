/*
 * Compares the parameters a behaviour sets with those its animator's controller declares, and
 * words the difference as one problem text.
 */
#include "engine/animation/DrivenParameters.h"

namespace engine {

std::string MissingParameters(const Animator& animator, const std::vector<DrivenParameter>& parameters) {
    const AnimatorController* controller = animator.controller.get();
    if (!controller) return "";
    // Indexed by the value of ParamType, so the order must follow the enum.
    static const char* typeNames[] = {"int", "bool", "trigger"};
    std::string missing;
    for (const DrivenParameter& p : parameters) {
        const int index = controller->FindParameter(p.name);
        // A parameter of another type counts as missing: 'Move' declared as a bool but set as an
        // int adds "int 'Move'".
        if (index >= 0 && controller->parameters[static_cast<std::size_t>(index)].type == p.type) continue;
        missing += std::string(missing.empty() ? "" : ", ") + typeNames[static_cast<int>(p.type)] + " '" + p.name + "'";
    }
    if (missing.empty()) return "";
    return "an animator whose controller has the parameters set here expected; controller '" + controller->name() + "' (" +
           controller->file + ") has no " + missing;
}

} // namespace engine
