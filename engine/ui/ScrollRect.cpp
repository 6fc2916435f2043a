/*
 * Turns pointer drags into movement of the content's anchoredPosition and carries it on after
 * release. OnBeginDrag records where pointer and content stand, or settles that the whole drag
 * belongs to the ancestors; OnDrag places the content from those starting points. LateUpdate
 * measures velocity while dragging_ is set, then spends it in coasting or springing back. Both
 * rely on Offset, which says how far a proposed position must move to bring the content back to
 * the view's edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// How far a drag past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result grows towards viewSize without reaching it: in a view of 1000, 100 past the edge
    // gives about 52 and 1000 gives about 355.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

} // namespace

void ScrollRect::Reflect(TypeDecl& d) {
    d.Field("content", &ScrollRect::content).Optional();
    d.Field("viewport", &ScrollRect::viewport).Optional();
    d.Field("horizontal", &ScrollRect::horizontal);
    d.Field("vertical", &ScrollRect::vertical);
    d.Field("movementType", &ScrollRect::movementType,
            {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    d.Field("elasticity", &ScrollRect::elasticity);
    d.Field("inertia", &ScrollRect::inertia);
    d.Field("decelerationRate", &ScrollRect::decelerationRate);
    d.Field("passDragsToParent", &ScrollRect::passDragsToParent);
}

// Starts at the parent, so this view does not call its own handler, and calls every matching
// component on each ancestor.
template <class H, class F>
void ScrollRect::ToAncestors(F call) {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i)
            if (auto* h = dynamic_cast<H*>(&go.componentAt(i))) call(*h);
    }
}

RectTransform* ScrollRect::ViewRect() const {
    if (viewport) return viewport.Get();
    return GetComponent<RectTransform>().Get();
}

float ScrollRect::CanvasScale() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const Handle<Canvas> c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
    return 1.0f;
}

Vector2 ScrollRect::Offset(const Vector2& contentPosition) const {
    const RectTransform* view = ViewRect();
    if (!view || !content || movementType == MovementType::Unrestricted) return Vector2::zero;
    const Vector2 viewSize = view->size();
    // Edges are measured from the view's pivot: with pivot 0.5, a width of 400 spans -200 to 200.
    const Vector2 viewMin = -Vector2::Scale(view->pivot, viewSize);
    const RectTransform& c = *content;
    const RectPlacement placed = PlaceRect(viewMin, viewSize, c.anchorMin, c.anchorMax, c.pivot, contentPosition, c.sizeDelta);
    Vector2 lo = placed.position - Vector2::Scale(c.pivot, placed.size);
    Vector2 hi = lo + placed.size;
    Vector2 offset;
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        // Content smaller than the view counts as the view's size, grown about its pivot.
        const float excess = viewSize[i] - placed.size[i];
        if (excess > 0.0f) {
            lo[i] -= excess * c.pivot[i];
            hi[i] += excess * (1.0f - c.pivot[i]);
        }
        // A negative toMin is a gap at the lower edge, a positive toMax one at the upper: in a
        // view from -200 to 200, content starting at -170 gives -30. Gaps within 0.001 are
        // ignored.
        const float toMin = viewMin[i] - lo[i];
        const float toMax = viewMin[i] + viewSize[i] - hi[i];
        if (toMin < -0.001f) offset[i] = toMin;
        else if (toMax > 0.001f) offset[i] = toMax;
    }
    return offset;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (passDragsToParent)
        ToAncestors<IInitializePotentialDragHandler>([&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (passDragsToParent) {
        const float dx = std::fabs(data.delta.x), dy = std::fabs(data.delta.y);
        // Decided once here and kept in routing_ until OnEndDrag. With both axes off, any drag
        // with unequal movement goes to the ancestors.
        routing_ = (!horizontal && dx > dy) || (!vertical && dx < dy);
        if (routing_) {
            ToAncestors<IBeginDragHandler>([&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            return;
        }
    }
    if (!isActiveAndEnabled() || !content) return;
    pointerStart_ = data.position;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (routing_) {
        ToAncestors<IDragHandler>([&](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    // Measured from the drag's start rather than added up event by event, so the rubber effect
    // does not build on itself. 300 pixels at a scale of 1.5 are 200 units.
    const Vector2 pointerDelta = (data.position - pointerStart_) / CanvasScale();
    Vector2 position = contentStart_ + pointerDelta;
    const Vector2 offset = Offset(position);
    // This puts the content at the edge; Elastic then lets it out again, but only by the softened
    // overshoot.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const RectTransform* view = ViewRect();
        const Vector2 viewSize = view ? view->size() : Vector2::zero;
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f) position[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (routing_) ToAncestors<IEndDragHandler>([&](IEndDragHandler& h) { h.OnEndDrag(data); });
    routing_ = false;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const Vector2 current = content->anchoredPosition;
    if (dragging_) {
        // At 60 frames a second this moves velocity a sixth of the way to the latest speed, so
        // holding still before release lets it fade.
        if (inertia) velocity = Vector2::Lerp(velocity, (current - previousPosition_) / dt, dt * 10.0f);
        previousPosition_ = current;
        return;
    }
    const Vector2 offset = Offset(current);
    Vector2 position = current;
    for (int i = 0; i < 2; ++i) {
        if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
            float speed = velocity[i];
            position[i] = Mathf::SmoothDamp(current[i], current[i] + offset[i], speed, elasticity, Mathf::Infinity, dt);
            velocity[i] = std::fabs(speed) < 1.0f ? 0.0f : speed;
        } else if (inertia) {
            // Raising to the power dt makes the loss independent of frame rate: at 0.135, a speed
            // of 1000 is 135 after one second and about 18 after two.
            velocity[i] *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity[i]) < 1.0f) velocity[i] = 0.0f;
            position[i] += velocity[i] * dt;
        } else {
            velocity[i] = 0.0f;
        }
    }
    // Checked after the coasting step, so content that passed the edge is back on it before the
    // position is stored.
    if (movementType == MovementType::Clamped) position += Offset(position);
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    content->anchoredPosition = position;
    previousPosition_ = position;
}

} // namespace engine
