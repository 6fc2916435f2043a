#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

// Power, bounty, scores and tiers grow without bound. A plain conversion past the int range is
// undefined and in practice wraps round to a negative number, which the progress store would
// then keep for good; these stop at the range's ends instead.

// `v` truncated toward zero, held within the int range; not a number gives 0.
inline int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

// a + b, held within the int range.
inline int SaturatingAdd(int a, int b) { return SaturatingInt(static_cast<double>(a) + static_cast<double>(b)); }

} // namespace game
