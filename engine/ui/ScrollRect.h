#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// A scroll view: dragging moves its content's anchoredPosition inside the viewport, along the
// axes that are on. Released, the content coasts (inertia) and, when it is beyond the viewport's
// edge, springs back (Elastic) or never gets there (Clamped). The four drag handlers are virtual
// so that a scroll view can hand drags to the ones around it and still run the base behaviour.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;   // what moves; a child of the viewport
    Handle<RectTransform> viewport;  // what it moves in; optional: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // speed kept after one second of coasting
    Vector2 velocity;                // canvas units per second, while coasting
    // A drag that begins mostly along an axis this view does not scroll goes to the drag handlers
    // of every ancestor instead (nearest first), from begin to end: a vertical list inside a
    // horizontal one. A diagonal drag (equal movement along both) stays here.
    bool passDragsToParent = false;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    static void Reflect(TypeDecl& d);

    bool dragging() const { return dragging_; }

private:
    template <class H, class F>
    void ToAncestors(F call);
    // How far the content must move to be back inside the viewport, in the viewport's units.
    Vector2 Offset(const Vector2& contentPosition) const;
    RectTransform* ViewRect() const;
    float CanvasScale() const;

    bool dragging_ = false;
    bool routing_ = false;
    Vector2 pointerStart_;    // screen pixels
    Vector2 contentStart_;
    Vector2 previousPosition_;
};

} // namespace engine
