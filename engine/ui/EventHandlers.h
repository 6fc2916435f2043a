#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

// One pointer (a finger, or the mouse as finger 0) as the event system sends it to handlers.
// Positions and movements are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;               // the touch's finger id
    Vector2 position;                // now
    Vector2 delta;                   // since the last event of this pointer
    Vector2 pressPosition;           // where it went down
    Handle<GameObject> pointerEnter; // topmost raycast target under it now, or null
    Handle<GameObject> pointerPress; // the object that took the press (its click handler)
    Handle<GameObject> pointerDrag;  // the object that handles its drag
    bool dragging = false;           // a begin-drag has been sent and no end-drag yet
    bool eligibleForClick = false;   // still counts as a tap (no drag has begun)
};

// Components implement the handlers for the events they take. The event system sends each event
// to every component on one object that implements its handler: the first object, from the one
// under the pointer up through its ancestors, that has one. All calls come from the input phase,
// before Update, on the frame loop.
//
// Order for one pointer: down, then initialize-potential-drag (to the drag handler found at the
// press); once it has moved beyond the drag threshold: begin-drag, then drag every frame it moves;
// at release: up, click (only when released over the object that took the press and no drag
// began), end-drag (when one began). A drag begins where the pointer crosses the threshold: the
// dragged thing moves from there, without a jump.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace engine
