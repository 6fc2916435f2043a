/*
 * Turns numbers of a scene file into floats, short float lists and rotations, reporting what does
 * not fit at its path in the file. ReadRotation builds on ReadFloats, which builds on ReadFloat,
 * so the range check sits in one place. A false result means the problem has been reported
 * already, and callers just return.
 */
#include "engine/scene/kinds/Numbers.h"

#include <cmath>
#include <limits>
#include <string>

namespace engine::kinds {

bool ReadFloat(const json::Document::Value& in, float& out, const json::Path& at, ValueReader& reader) {
    if (!in.is_number()) {
        reader.Problem(at, std::string("a number expected, not ") + in.type_name());
        return false;
    }
    const double d = in.get_double();
    // Checked as a double, before the cast: 1e39 is a valid double but beyond the largest float,
    // about 3.4e38, and casting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        reader.Problem(at, "a number within the range of a float expected");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadFloats(const json::Document::Value& in, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                const json::Path& at, ValueReader& reader) {
    if (!in.is_array() || in.size() < minCount || in.size() > maxCount) {
        const std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " + std::to_string(maxCount);
        reader.Problem(at, "a list of " + want + " numbers expected");
        return false;
    }
    count = in.size();
    bool ok = true;
    // ReadFloat stands left of && so that it still runs after an earlier failure, and each bad
    // number gets its own problem.
    for (std::size_t i = 0; i < count; ++i) ok = ReadFloat(in[i], out[i], at.At(i), reader) && ok;
    return ok;
}

bool ReadRotation(const json::Document::Value& in, Quaternion& out, const json::Path& at, ValueReader& reader) {
    // Four slots, the maxCount passed below; raising one needs the other.
    float v[4];
    std::size_t n = 0;
    if (!ReadFloats(in, v, 3, 4, n, at, reader)) return false;
    if (n == 3) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }
    // Normalised in double: each part fits a float, but the sum of their squares may not, and a
    // float length would then turn the rotation into zeros.
    const double x = v[0], y = v[1], z = v[2], w = v[3];
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    // Dividing by a length near zero would give infinities or NaN.
    if (length < 1e-6) {
        reader.Problem(at, "a quaternion of non-zero length expected");
        return false;
    }
    // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
    out = Quaternion(static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
                     static_cast<float>(w / length));
    return true;
}

} // namespace engine::kinds
