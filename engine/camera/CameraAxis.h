#pragma once

namespace engine {

class StructDecl;

// One input axis of a virtual camera: a value kept within [min, max], either wrapped round
// (a heading in degrees over 0-360) or clamped (a tilt, an orbit height 0-1). Game code turns a
// camera by changing its axes.
struct CameraAxis {
    float value = 0.0f;
    float min = 0.0f;
    float max = 360.0f;
    bool wrap = true;

    // Sets the value, wrapped into [min, max) or clamped to [min, max].
    void Set(float v);
    void Add(float delta) { Set(value + delta); }
    // Sets a heading in degrees: a wrapping axis as Set does; a clamped one (a pan kept to a range
    // about a course's way, e.g. -45..45) takes the turn of it, +-360, nearest its range first,
    // so 350 is -10 there, not 45.
    void SetHeading(float degrees);
    // The value as the rules keep it (data may give one outside the range).
    float Value() const;

    static void Reflect(StructDecl& d);
};

} // namespace engine
