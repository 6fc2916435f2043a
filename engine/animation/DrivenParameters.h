#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A parameter that a behaviour sets on an animator by name ("Move", an int).
struct DrivenParameter {
    std::string name;
    AnimatorController::ParamType type;
};

// What is wrong with `animator` for a behaviour that sets `parameters` on it: "" when its
// controller has each of them, of its type (or it plays none, so nothing is set).
std::string MissingParameters(const Animator& animator, const std::vector<DrivenParameter>& parameters);

// Declares in a behaviour's Reflect a field holding an animator, with the parameters the behaviour
// sets on it by name: a file whose animator there plays a controller that lacks one of them is
// refused at load (and by --check), at that field, instead of each call being ignored in play.
template <class C>
FieldInfo& AnimatorField(TypeDecl& d, const std::string& name, Handle<Animator> C::*member, std::vector<DrivenParameter> parameters) {
    FieldInfo& field = d.Field(name, member);
    d.template CheckWith<C>(std::function<void(const C&, DataCheck&)>([=](const C& self, DataCheck& check) {
        if (const Animator* animator = (self.*member).Get()) {
            const std::string missing = MissingParameters(*animator, parameters);
            check.Expect(missing.empty(), name, missing);
        }
    }));
    return field;
}

// The same for a behaviour that drives the animator on its own object (found there in play).
template <class C>
void DrivesOwnAnimator(TypeDecl& d, std::vector<DrivenParameter> parameters) {
    d.template CheckWith<C>(std::function<void(const C&, DataCheck&)>([parameters = std::move(parameters)](const C& self, DataCheck& check) {
        if (const Animator* animator = self.gameObject().template GetComponent<Animator>().Get()) {
            const std::string missing = MissingParameters(*animator, parameters);
            check.Expect(missing.empty(), "", missing);
        }
    }));
}

} // namespace engine
