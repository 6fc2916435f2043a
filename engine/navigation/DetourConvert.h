#pragma once
// The one place where engine vectors become Recast's and Detour's float triples and back. Both
// use our axes as they are (y up), so the numbers pass unchanged. Only navigation sources
// include this.
#include "engine/math/Vector3.h"

namespace engine::navigation {

struct Triple {
    float v[3];
    explicit Triple(const Vector3& p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
};
inline Vector3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace engine::navigation
