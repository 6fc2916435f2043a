// Vector2, Vector3, rotations and colours: short lists of numbers.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"
#include "engine/scene/kinds/Numbers.h"

namespace engine {

namespace {

// The order of `values` is the order in the file, so callers must list components just as the
// matching Read takes them.
void PrintFloats(std::initializer_list<float> values, ValuePrinter& out) {
    out.BeginList();
    for (float v : values) out.Float(v);
    out.EndList();
}

class Vector2s final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        // Left uninitialised on purpose: it is used only after ReadFloats succeeds. The two 2s are
        // the least and greatest count accepted, so exactly two numbers must be given.
        float v[2];
        std::size_t n = 0;
        if (kinds::ReadFloats(in, v, 2, 2, n, at, reader)) *static_cast<Vector2*>(value) = {v[0], v[1]};
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto& v = *static_cast<const Vector2*>(value);
        PrintFloats({v.x, v.y}, out);
    }
};

class Vector3s final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        float v[3];
        std::size_t n = 0;
        // The vector is assigned whole and only on success, so a bad list never leaves it half
        // changed.
        if (kinds::ReadFloats(in, v, 3, 3, n, at, reader)) *static_cast<Vector3*>(value) = {v[0], v[1], v[2]};
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto& v = *static_cast<const Vector3*>(value);
        PrintFloats({v.x, v.y, v.z}, out);
    }
};

// In data Euler degrees [x, y, z] or a quaternion [x, y, z, w]; printed as the quaternion, which
// reads back exactly.
class Rotations final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        // Read into a local first, so that a rotation that fails to read leaves the field as it
        // was.
        Quaternion q;
        if (kinds::ReadRotation(in, q, at, reader)) *static_cast<Quaternion*>(value) = q;
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto& q = *static_cast<const Quaternion*>(value);
        // Four numbers are written every time, with w last: a list of three would be read back as
        // Euler degrees.
        PrintFloats({q.x, q.y, q.z, q.w}, out);
    }
};

// [r, g, b] or [r, g, b, a], channels 0-1; alpha defaults to opaque.
class Colors final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        // The 1 is the alpha used when only three channels are given: [0.5, 0, 0] becomes (0.5, 0,
        // 0, 1).
        float v[4] = {0, 0, 0, 1};
        std::size_t n = 0;
        if (!kinds::ReadFloats(in, v, 3, 4, n, at, reader)) return;
        // Checks all four channels, including a preset alpha, which passes. Both 0 and 1 are
        // allowed, while 1.2 is reported.
        for (float c : v)
            if (c < 0.0f || c > 1.0f) {
                reader.Problem(at, "colour channels from 0 to 1 expected");
                // Stops at the first bad channel, so a colour gives one range problem at most and
                // the field keeps its old value.
                return;
            }
        *static_cast<Color*>(value) = Color(v[0], v[1], v[2], v[3]);
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto& c = *static_cast<const Color*>(value);
        PrintFloats({c.r, c.g, c.b, c.a}, out);
    }
};

} // namespace

const ValueKind& Vector2Values() {
    // One shared instance, created on first use; the kinds keep no state between calls.
    static const Vector2s kind;
    return kind;
}
const ValueKind& Vector3Values() {
    static const Vector3s kind;
    return kind;
}
const ValueKind& RotationValues() {
    static const Rotations kind;
    return kind;
}
const ValueKind& ColorValues() {
    static const Colors kind;
    return kind;
}

} // namespace engine
