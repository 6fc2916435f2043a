#pragma once
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/scene/ValueKind.h"

// What the number-based kinds share: a float of the file, a short list of them, a rotation.
namespace engine::kinds {

// Finite and within float range; else a problem and false.
bool ReadFloat(const json::Document::Value& in, float& out, const json::Path& at, ValueReader& reader);
// A list of minCount to maxCount numbers into out; `count` says how many there were.
bool ReadFloats(const json::Document::Value& in, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                const json::Path& at, ValueReader& reader);
// [x, y, z] Euler degrees or [x, y, z, w], normalised; false (with a problem) for a zero quaternion.
bool ReadRotation(const json::Document::Value& in, Quaternion& out, const json::Path& at, ValueReader& reader);

} // namespace engine::kinds
