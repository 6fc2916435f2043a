#pragma once
#include "engine/ui/ScrollRect.h"

namespace game {

// A scroll view inside another one: a drag that begins mostly along the axis this view does not
// scroll (a sideways swipe on a vertical list) belongs to the scroll views around it, from its
// begin to its end; a diagonal one (as much across as along) stays here. Leave the base's
// passDragsToParent off: this type does the routing.
class DoubleScroll : public engine::ScrollRect {
public:
    bool routeToParent = false;  // the drag in progress belongs to the ancestors

    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeDecl& d);

private:
    // Calls `call` on every handler of kind H from the parent up to the root, nearest first, and
    // on one object in the order of its components.
    template <class H, class F>
    void ToAncestors(F call) const;
};

} // namespace game
