/*
 * Settles at the start of a drag whether this view or its ancestors get it, and keeps the rest of
 * that drag on the same route. OnBeginDrag compares the motion on the two axes and stores the
 * answer in routeToParent, which OnDrag and OnEndDrag follow.
 */
#include "game/kingdom/DoubleScroll.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void DoubleScroll::Reflect(engine::TypeDecl& d) {
    d.Field("routeToParent", &DoubleScroll::routeToParent);
}

template <class H, class F>
void DoubleScroll::ToAncestors(F call) const {
    // Starting at the parent keeps this view's own handlers out of the walk.
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i)
            if (auto* handler = dynamic_cast<H*>(&go.componentAt(i))) call(*handler);
    }
}

void DoubleScroll::OnInitializePotentialDrag(engine::PointerEventData& data) {
    // Sent both ways, since the drag's direction is not known yet and either side may end up with
    // it.
    ToAncestors<engine::IInitializePotentialDragHandler>([&](auto& h) { h.OnInitializePotentialDrag(data); });
    ScrollRect::OnInitializePotentialDrag(data);
}

void DoubleScroll::OnBeginDrag(engine::PointerEventData& data) {
    const float dx = std::fabs(data.delta.x), dy = std::fabs(data.delta.y);
    // On a view that scrolls only vertically, a delta of (9, 4) goes to the ancestors while (4, 9)
    // and (5, 5) stay. With both axes enabled nothing is routed away.
    if ((!horizontal && dx > dy) || (!vertical && dx < dy)) {
        routeToParent = true;
        ToAncestors<engine::IBeginDragHandler>([&](auto& h) { h.OnBeginDrag(data); });
        return;
    }
    routeToParent = false;
    ScrollRect::OnBeginDrag(data);
}

void DoubleScroll::OnDrag(engine::PointerEventData& data) {
    if (routeToParent) ToAncestors<engine::IDragHandler>([&](auto& h) { h.OnDrag(data); });
    else ScrollRect::OnDrag(data);
}

void DoubleScroll::OnEndDrag(engine::PointerEventData& data) {
    if (routeToParent) ToAncestors<engine::IEndDragHandler>([&](auto& h) { h.OnEndDrag(data); });
    else ScrollRect::OnEndDrag(data);
    // Cleared last, because the end event itself must still follow the route.
    routeToParent = false;
}

} // namespace game
