#pragma once
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. The left mouse button is a finger too (touch 0).
struct Touch {
    int fingerId = 0;          // stable while the finger is down; the lowest free number from 0
    Vector2 position;          // screen pixels, origin bottom-left
    Vector2 deltaPosition;     // pixels moved since the last frame
    float deltaTime = 0.0f;    // seconds since the last change
    TouchPhase phase = TouchPhase::Began;
};

// The frame's touches and pointer axes, for game code. Read in Update and later; fixed for the
// whole frame at its input phase. Headless, touches come from an --input script or from code
// (InputSystem).
class Input {
public:
    // Fingers down this frame, plus those that ended or were cancelled in it.
    static int touchCount();
    // Touch 0 is the oldest. An index outside 0..touchCount()-1 is logged and gives a cancelled
    // touch at the origin.
    static Touch GetTouch(int index);
    // "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels times 0.1 (the mouse's,
    // or touch 0's when the mouse did not move). Any other name is logged once and gives 0.
    static float GetAxis(std::string_view name);
    // Button 0 is the left mouse button (or touch 0); others are never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The pointer's last position, screen pixels.
    static Vector2 mousePosition();
};

} // namespace engine
