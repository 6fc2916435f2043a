#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
class RectTransform;
}

namespace game {

// The slim bar on the HUD that shows how far the finish is: the share of the way from where the
// hero stood when the stage began to the finish target (the object tagged "Finish") that the hero
// has come, by flat distance. A stage without a hero or a finish hides the bar.
class CourseProgress : public engine::Behaviour {
public:
    static constexpr const char* FinishTag = "Finish";

    engine::Handle<engine::Image> myBar;             // the fill (a Filled image: its fillAmount shows the share)
    engine::Handle<engine::RectTransform> myMarker;  // the hero's mark, moved along the bar; may be empty
    float share = 0.0f;                              // of the way come, 0..1

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::GameObject> hero_;
    engine::Vector3 start_, finish_;
    float length_ = 0.0f;  // flat metres from the start to the finish
};

} // namespace game
