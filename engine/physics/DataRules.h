#pragma once
#include <cstdio>
#include <string>

#include "engine/math/Vector3.h"

// What the physics and navigation components expect of their numbers in data, as the loader's
// type rules take them (TypeDecl::Check): "" when the value holds, else what was expected.
namespace engine::physics {

inline std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
inline std::string AtLeast(float value, float lowest) {
    return value >= lowest ? "" : "a number of at least " + Number(lowest) + " expected, not " + Number(value);
}
inline std::string Within(float value, float lowest, float highest) {
    return value >= lowest && value <= highest
               ? ""
               : "a number from " + Number(lowest) + " to " + Number(highest) + " expected, not " + Number(value);
}
inline std::string NoneNegative(const Vector3& v) {
    return v.x >= 0 && v.y >= 0 && v.z >= 0
               ? ""
               : "no negative part expected, not [" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
}

} // namespace engine::physics
