#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Castle;

// The castle's ground before its first piece stands: the castle to come, drawn in light, and the
// line that says wins build it. They show while no piece stands and go as the first one rises.
class CastleSite : public engine::Behaviour {
public:
    engine::Handle<Castle> myCastle;
    std::vector<engine::Handle<engine::GameObject>> showBefore;  // shown until the first piece stands

    // Whether the castle's first piece stands.
    bool Begun() const;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    void Show();
};

} // namespace game
